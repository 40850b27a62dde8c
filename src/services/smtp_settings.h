#pragma once

#include <QString>
#include <QUrl>

#include <optional>

class Env;

// The mail server the invoices are sent through, from the .env file: SMTP_URL
// ("smtp://host:587", or "smtps://host:465" for TLS from the start), SMTP_FROM (the sender's
// address), and SMTP_USER / SMTP_PASSWORD when the server asks for a login. The password is
// kept only to be handed to the server; nothing prints it.
struct SmtpSettings {
    static inline const QString urlKey = QStringLiteral("SMTP_URL");
    static inline const QString userKey = QStringLiteral("SMTP_USER");
    static inline const QString passwordKey = QStringLiteral("SMTP_PASSWORD");
    static inline const QString fromKey = QStringLiteral("SMTP_FROM");
    // Why sending is not possible when fromEnv() gives nothing.
    static inline const QString missingText =
        QStringLiteral("Envoi par e-mail non configuré : renseignez SMTP_URL (smtp://serveur:587) et SMTP_FROM, "
                       "et SMTP_USER et SMTP_PASSWORD si le serveur demande une connexion, dans le fichier .env");

    QUrl url;
    QString user;
    QString password;
    QString from;

    // Absent unless the file names a server (smtp or smtps, with a host) and a valid sender.
    static std::optional<SmtpSettings> fromEnv(const Env& env);

    // The connection must be encrypted (STARTTLS, or smtps) for any server but this machine;
    // on this machine STARTTLS is used whenever the server offers it.
    bool requiresTls() const;
};
