#include "app/program.h"

#include "api/back_office_url.h"
#include "app/main_app.h"
#include "core/app_error.h"
#include "core/env.h"
#include "ui_kit/theme.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTextStream>
#include <QTranslator>

namespace {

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

void setLocale() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

std::optional<Env> prepare(QApplication& application, const QString& envPath) {
    QApplication::setApplicationName(QStringLiteral("korvell"));
    QApplication::setApplicationVersion(QStringLiteral(KORVELL_VERSION));
    loadToolkitTranslations(application);
    Env env;
    try {
        env = Env::load(envPath);
        if (const std::optional<QString> warning = BackOfficeUrl::check(env.backOfficeUrl()))
            QTextStream(stderr) << *warning << Qt::endl;
    } catch (const AppError& error) {
        QTextStream(stderr) << "Démarrage impossible : " << error.toString() << Qt::endl;
        return std::nullopt;
    }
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
