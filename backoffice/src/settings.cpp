/*
 * Builds the server's settings from the arguments and the environment, or a Message with the text
 * to print and an exit code. Values are settled one after another, and the first bad one ends the
 * reading, so a Message reports one problem at a time. Nothing is printed, opened or created here:
 * acting on the result is left to the caller.
 */
#include "settings.h"

#include <QCommandLineParser>
#include <QDir>
#include <QStandardPaths>

std::variant<Settings, Settings::Message> Settings::read(const QStringList &arguments, const QProcessEnvironment &environment)
{
    Settings settings;
    // The fallback applies only when the variable is absent. One set to an empty string yields "",
    // which the port and lifetime conversions then refuse.
    const auto fromEnvironment = [&environment](const char *name, const QString &fallback) {
        return environment.value(QString::fromLatin1(name), fallback);
    };

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Back-office de démonstration de Korvell (127.0.0.1 uniquement)."));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Affiche cette aide."));
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Port d'écoute (KORVELL_BACKOFFICE_PORT, 8765 par défaut)."),
                                  QStringLiteral("port"));
    const QCommandLineOption database(QStringLiteral("database"),
                                      QStringLiteral("Fichier SQLite (KORVELL_BACKOFFICE_DATABASE)."),
                                      QStringLiteral("fichier"));
    const QCommandLineOption lifetime(QStringLiteral("token-lifetime"),
                                      QStringLiteral("Durée de vie d'une session en secondes"
                                                     " (KORVELL_BACKOFFICE_TOKEN_LIFETIME, 28800 par défaut)."),
                                      QStringLiteral("secondes"));
    const QCommandLineOption user(QStringLiteral("user"),
                                  QStringLiteral("Identifiant de démonstration (KORVELL_BACKOFFICE_USER,"
                                                 " « caisse » par défaut). Le mot de passe se donne par"
                                                 " KORVELL_BACKOFFICE_PASSWORD."),
                                  QStringLiteral("identifiant"));
    const QCommandLineOption reset(QStringLiteral("reset"),
                                   QStringLiteral("Remet les données de démonstration à leur état initial."));
    const QCommandLineOption announce(QStringLiteral("announce-version"),
                                      QStringLiteral("Version annoncée par le serveur d'installation"
                                                     " (KORVELL_BACKOFFICE_ANNOUNCED_VERSION)."),
                                      QStringLiteral("version"));
    const QCommandLineOption installer(QStringLiteral("installer"),
                                       QStringLiteral("Installateur servi avec la version annoncée, tel quel : le"
                                                      " paquet Debian de scripts/package"
                                                      " (KORVELL_BACKOFFICE_INSTALLER)."),
                                       QStringLiteral("fichier"));
    parser.addOptions({help, port, database, lifetime, user, reset, announce, installer});
    // parse() only reports failure, whereas process() would print and exit by itself. It takes the
    // first argument to be the program name and skips it. An unknown option beside --help still
    // gives exit code 2.
    if (!parser.parse(arguments))
        return Message{parser.errorText() + QLatin1Char('\n') + parser.helpText(), 2};
    // Answered before any value is checked, so `--help --port abc` shows the help with exit code
    // 0.
    if (parser.isSet(help))
        return Message{parser.helpText(), 0};

    bool ok = false;
    const QString portText = parser.isSet(port) ? parser.value(port)
                                                : fromEnvironment("KORVELL_BACKOFFICE_PORT", QStringLiteral("8765"));
    const uint portValue = portText.toUInt(&ok);
    // The range is checked while the value is still wide: 65536 narrowed to quint16 would become
    // 0. Text such as "abc" or "-1" already fails in toUInt(); 0 is accepted.
    if (!ok || portValue > 65535)
        return Message{QStringLiteral("Port invalide : %1").arg(portText), 2};
    settings.port = quint16(portValue);

    const QString lifetimeText = parser.isSet(lifetime)
                                     ? parser.value(lifetime)
                                     : fromEnvironment("KORVELL_BACKOFFICE_TOKEN_LIFETIME", QStringLiteral("28800"));
    // Overwrites the member's initial value in every case, so the "28800" above must stay equal to
    // the header's 8 * 3600; the port's "8765" is bound in the same way. Zero passes, negatives
    // don't.
    settings.tokenLifetimeSeconds = lifetimeText.toLongLong(&ok);
    if (!ok || settings.tokenLifetimeSeconds < 0)
        return Message{QStringLiteral("Durée de session invalide : %1").arg(lifetimeText), 2};

    // On a typical Linux desktop this gives ~/.local/share/korvell/korvell-backoffice.sqlite. Only
    // the path is computed; the folder may not exist yet.
    const QString defaultDatabase = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                                        .filePath(QStringLiteral("korvell/korvell-backoffice.sqlite"));
    settings.databasePath = parser.isSet(database) ? parser.value(database)
                                                   : fromEnvironment("KORVELL_BACKOFFICE_DATABASE", defaultDatabase);
    // The member's initial value serves as its own fallback, so the default user and password are
    // written in the header alone.
    settings.username = parser.isSet(user) ? parser.value(user)
                                           : fromEnvironment("KORVELL_BACKOFFICE_USER", settings.username);
    settings.password = fromEnvironment("KORVELL_BACKOFFICE_PASSWORD", settings.password);
    // Reached by `--user ""` or by a variable that is set but empty, as neither falls back to the
    // default.
    if (settings.username.isEmpty() || settings.password.isEmpty())
        return Message{QStringLiteral("L'identifiant et le mot de passe de démonstration ne peuvent pas être vides"), 2};
    settings.reset = parser.isSet(reset);
    // An empty option value still counts as set, so it can cancel a version announced through the
    // environment.
    settings.announcedVersion = parser.isSet(announce) ? parser.value(announce)
                                                       : fromEnvironment("KORVELL_BACKOFFICE_ANNOUNCED_VERSION", QString());
    // Kept as a path; whether the file exists or can be read isn't checked here.
    settings.installerPath = parser.isSet(installer) ? parser.value(installer)
                                                     : fromEnvironment("KORVELL_BACKOFFICE_INSTALLER", QString());
    // The install server sends the version as the whole plain-text body, so it has to stay on one
    // line.
    if (settings.announcedVersion.contains(QLatin1Char('\n')))
        return Message{QStringLiteral("Version annoncée invalide : %1").arg(settings.announcedVersion), 2};
    return settings;
}
