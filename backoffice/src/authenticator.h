#pragma once

#include "clock.h"

#include <QByteArray>
#include <QString>

#include <optional>

class Database;

struct SessionUser
{
    qint64 id = 0;
    QString employeeCode;
    QString employeeName;
};

// Cashier logins and session tokens. Passwords are kept as salted PBKDF2 digests and tokens
// as SHA-256 digests, so the database never holds a secret in the clear.
class Authenticator
{
public:
    enum class TokenState { Valid, Missing, Unknown, Expired };

    struct TokenCheck
    {
        TokenState state = TokenState::Missing;
        SessionUser user;
    };

    Authenticator(const Database &database, Clock clock, qint64 tokenLifetimeSeconds);

    // Creates the user or replaces its password (with a fresh salt).
    void setUser(const QString &username, const QString &password, const QString &employeeCode,
                 const QString &employeeName) const;

    // A new session token, or absent when the user name or the password does not match.
    std::optional<QString> login(const QString &username, const QString &password) const;

    // Reads an "Authorization: Bearer <token>" header value.
    TokenCheck check(const QByteArray &authorizationHeader) const;

private:
    static QByteArray digest(const QString &password, const QByteArray &salt);

    const Database &m_database;
    Clock m_clock;
    qint64 m_tokenLifetimeSeconds;
};
