/*
 * Groups the start-up steps, from the command line to the window on screen. The command line is
 * answered from the arguments alone; the default locale has to be set before prepare(), which
 * picks Qt's translation from it; showWindow() comes last. The two empty optionals mean opposite
 * things: from commandLineAnswer() the start goes on, from prepare() it must stop.
 */
#include "app/program.h"

#include "api/back_office_url.h"
#include "app/main_app.h"
#include "core/app_error.h"
#include "core/env.h"
#include "ui_kit/theme.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTextStream>
#include <QTranslator>

namespace {

// The application is the translator's parent, so the translator lives as long as the texts that
// need it. load() tries the locale's names from the most specific, such as qtbase_fr_FR, down to
// shorter ones such as qtbase_fr. A failure is only reported: the start goes on with Qt's built-in
// texts.
void loadToolkitTranslations(QApplication& application) {
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(translator);
    else
        QTextStream(stderr) << "Traductions françaises de Qt introuvables" << Qt::endl;
}

} // namespace

namespace Program {

// Arguments are compared whole, so "-hv" matches neither option. When both options are given, help
// wins because it is tested first.
std::optional<QString> commandLineAnswer(const QStringList& arguments) {
    const auto asks = [&arguments](const char* shortName, const char* longName) {
        return arguments.contains(QLatin1String(shortName)) || arguments.contains(QLatin1String(longName));
    };
    if (asks("-h", "--help"))
        return QStringLiteral("Usage : korvell [--help | --version]\n"
                              "Caisse et facturation reliées au back-office.\n\n"
                              "  -h, --help     affiche cette aide\n"
                              "  -v, --version  affiche la version\n\n"
                              "Réglages lus au démarrage : le fichier .env à côté du programme s'il\n"
                              "existe, sinon %1 (une ligne CLÉ=valeur par réglage) :\n"
                              "  APP_FACTURATION_URL         adresse du back-office (obligatoire)\n"
                              "  INSTALL_SERVER_URL          serveur des mises à jour\n"
                              "  BARCODE_SCANNER_KEY_GAP_MS  pause la plus longue entre deux touches d'un scan\n"
                              "  SMTP_URL, SMTP_FROM, SMTP_USER, SMTP_PASSWORD  envoi des factures par e-mail\n"
                              "Le fichier installé n'est lisible que par root et le groupe korvell : y ajouter\n"
                              "les comptes de la caisse (adduser <compte> korvell). Voir man korvell.\n")
            .arg(QStringLiteral(KORVELL_INSTALLED_ENV));
    // The literals are joined at compile time, so KORVELL_VERSION must be defined as a quoted
    // string.
    if (asks("-v", "--version"))
        return QStringLiteral("korvell " KORVELL_VERSION "\n");
    return std::nullopt;
}

// The installed path is returned without testing that it exists; only the file beside the program
// is looked for.
QString envPath(const QString& programFolder) {
    const QString beside = programFolder + QStringLiteral("/.env");
    return QFileInfo::exists(beside) ? beside : QStringLiteral(KORVELL_INSTALLED_ENV);
}

void setLocale() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

std::optional<Env> prepare(QApplication& application, const QString& envPath) {
    QApplication::setApplicationName(QStringLiteral("korvell"));
    QApplication::setApplicationVersion(QStringLiteral(KORVELL_VERSION));
    loadToolkitTranslations(application);
    Env env;
    try {
        env = Env::load(envPath);
        // A returned warning is printed and the start goes on; an AppError thrown here or by
        // Env::load() ends it.
        if (const std::optional<QString> warning = BackOfficeUrl::check(env.backOfficeUrl()))
            QTextStream(stderr) << *warning << Qt::endl;
    } catch (const AppError& error) {
        QTextStream(stderr) << "Démarrage impossible avec " << envPath << " : " << error.toString() << Qt::endl;
        return std::nullopt;
    }
    // Reached only once the settings are read, so a failed start leaves the theme unapplied.
    Theme::apply(application);
    return env;
}

void showWindow(MainApp& window) {
    // The screen's free area before maximising: a cash desk often runs with no window manager,
    // and then nothing maximises the window.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
}

} // namespace Program
