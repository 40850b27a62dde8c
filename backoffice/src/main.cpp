/*
 * Starts the back office from its settings: either a message is printed and the process ends, or
 * the database is opened, filled with demonstration data when needed, and served until the event
 * loop ends. The order matters: the data is in place before the server is built on it, and the
 * user and the announced release are set before the port opens, so no request meets a
 * half-prepared server. A standard exception thrown once the settings are read ends as one line on
 * stderr and exit code 1.
 */
#include "back_office_server.h"
#include "database.h"
#include "seed_data.h"
#include "settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

#include <stdexcept>
#include <variant>

namespace {

// The installer's bytes, read once at start so that a wrong path stops the server at once;
// none without a path.
QByteArray installer(const QString &path)
{
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Installateur illisible : %1").arg(path).toStdString());
    return file.readAll();
}

} // namespace

int main(int argc, char *argv[])
{
    // Fonts for the invoice PDFs need a GUI application, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("korvell-backoffice"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    const auto read = Settings::read(QGuiApplication::arguments(), QProcessEnvironment::systemEnvironment());
    // A message means there is nothing to serve: with code 0 it goes to stdout, otherwise to
    // stderr, and the code becomes the process's own.
    if (const auto *message = std::get_if<Settings::Message>(&read)) {
        (message->exitCode == 0 ? out : err) << message->text << Qt::endl;
        return message->exitCode;
    }
    const Settings settings = std::get<Settings>(read);

    try {
        QDir().mkpath(QFileInfo(settings.databasePath).absolutePath());
        const Database database(settings.databasePath);
        // Without a reset, a database that already has its schema keeps its data across restarts.
        if (settings.reset || !database.hasSchema()) {
            SeedData::load(database, QDateTime::currentDateTime());
            out << "Données de démonstration chargées dans " << settings.databasePath << Qt::endl;
        }

        BackOfficeServer server(database, systemClock(), settings.tokenLifetimeSeconds);
        server.services().authenticator.setUser(settings.username, settings.password, QStringLiteral("EMP001"),
                                                QStringLiteral("Camille Martin"));
        if (!settings.announcedVersion.isEmpty())
            server.announceRelease(settings.announcedVersion, installer(settings.installerPath));
        const quint16 port = server.listen(settings.port);
        // Zero means that nothing is listening; otherwise the port printed below is the one
        // returned, not the one asked for.
        if (port == 0) {
            err << "Impossible d'écouter sur 127.0.0.1:" << settings.port << Qt::endl;
            return 1;
        }
        out << "Back-office Korvell prêt sur http://127.0.0.1:" << port << " (base " << settings.databasePath
            << ")" << Qt::endl;
        return QGuiApplication::exec();
    } catch (const std::exception &failure) {
        err << failure.what() << Qt::endl;
        return 1;
    }
}
