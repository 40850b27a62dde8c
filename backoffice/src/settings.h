#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <variant>

// The server's settings: command-line options win over environment variables, which win
// over the defaults. The password is read from the environment only, so that it never shows
// in a process list.
struct Settings
{
    quint16 port = 8765;
    QString databasePath;  // default: korvell-backoffice.sqlite in the user's data folder
    qint64 tokenLifetimeSeconds = 8 * 3600;
    QString username = QStringLiteral("caisse");
    QString password = QStringLiteral("demo1234");
    bool reset = false;
    // The version the install server announces; empty: the client version built alongside,
    // and no installer is served.
    QString announcedVersion;
    // The installer served with the announced version (a package built by scripts/package);
    // empty: none is served.
    QString installerPath;

    // What to print instead of starting: the help text, or why the arguments are wrong.
    struct Message
    {
        QString text;
        int exitCode = 0;
    };

    static std::variant<Settings, Message> read(const QStringList &arguments,
                                                const QProcessEnvironment &environment);
};
