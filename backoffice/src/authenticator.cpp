/*
 * Turns a user name and password into a random session token, and that token back into a user on
 * later requests. setUser stores a salt and a PBKDF2 digest; login recomputes that digest from the
 * stored salt, then writes a session row holding the token's hash and expiry. check hashes the
 * token it receives to find that row. Expiry is written and tested against the same clock, in
 * milliseconds since the epoch.
 */
#include "authenticator.h"

#include "database.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace {

// Neither value is stored with a user's row, so changing one makes the existing password digests
// stop matching until setUser runs again for that user.
constexpr int pbkdf2Iterations = 20000;
constexpr int digestLength = 32;

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return bytes;
}

// Without a salt the same token gives the same text each time, which is what lets check find the
// session by equality.
QString tokenDigest(const QByteArray &token)
{
    return QString::fromLatin1(QCryptographicHash::hash(token, QCryptographicHash::Sha256).toHex());
}

bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    // Compares every byte so that the time taken tells nothing about where they differ.
    if (a.size() != b.size())
        return false;
    char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= char(a[i] ^ b[i]);
    return difference == 0;
}

}  // namespace

Authenticator::Authenticator(const Database &database, Clock clock, qint64 tokenLifetimeSeconds)
    : m_database(database), m_clock(std::move(clock)), m_tokenLifetimeSeconds(tokenLifetimeSeconds)
{
}

QByteArray Authenticator::digest(const QString &password, const QByteArray &salt)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              pbkdf2Iterations, digestLength);
}

void Authenticator::setUser(const QString &username, const QString &password,
                            const QString &employeeCode, const QString &employeeName) const
{
    const QByteArray salt = randomBytes(16);
    m_database.run(QStringLiteral(
                       "INSERT INTO users (username, salt, password_hash, employee_code, employee_name)"
                       " VALUES (?, ?, ?, ?, ?) ON CONFLICT (username) DO UPDATE SET"
                       " salt = excluded.salt, password_hash = excluded.password_hash,"
                       " employee_code = excluded.employee_code, employee_name = excluded.employee_name"),
                   {username, salt, digest(password, salt), employeeCode, employeeName});
}

std::optional<QString> Authenticator::login(const QString &username, const QString &password) const
{
    QSqlQuery user = m_database.run(
        QStringLiteral("SELECT id, salt, password_hash FROM users WHERE username = ?"), {username});
    if (!user.next()) {
        digest(password, randomBytes(16));  // same work as a known user: no timing hint
        return std::nullopt;
    }
    if (!sameBytes(digest(password, user.value(1).toByteArray()), user.value(2).toByteArray()))
        return std::nullopt;

    const QDateTime now = m_clock();
    // 32 random bytes become 64 hex characters; it is this text, not the raw bytes, that is
    // hashed, since check receives the text.
    const QByteArray token = randomBytes(32).toHex();
    // Rows stay for a day past their expiry, so that in this time check can answer Expired rather
    // than Unknown. The purge runs only on a successful login.
    m_database.run(QStringLiteral("DELETE FROM sessions WHERE expires_at < ?"),
                   {now.addDays(-1).toMSecsSinceEpoch()});
    m_database.run(QStringLiteral("INSERT INTO sessions (token_hash, user_id, expires_at) VALUES (?, ?, ?)"),
                   {tokenDigest(token), user.value(0),
                    now.addSecs(m_tokenLifetimeSeconds).toMSecsSinceEpoch()});
    return QString::fromLatin1(token);
}

Authenticator::TokenCheck Authenticator::check(const QByteArray &authorizationHeader) const
{
    static const QByteArray scheme = "Bearer ";
    const QByteArray token = authorizationHeader.startsWith(scheme)
                                 ? authorizationHeader.mid(scheme.size()).trimmed()
                                 : QByteArray();
    // A header with another scheme, or with nothing after it, counts as Missing.
    if (token.isEmpty())
        return {TokenState::Missing, {}};

    QSqlQuery session = m_database.run(
        QStringLiteral("SELECT s.expires_at, u.id, u.employee_code, u.employee_name FROM sessions s"
                       " JOIN users u ON u.id = s.user_id WHERE s.token_hash = ?"),
        {tokenDigest(token)});
    if (!session.next())
        return {TokenState::Unknown, {}};
    // A session is already expired at the very millisecond of expires_at.
    if (m_clock().toMSecsSinceEpoch() >= session.value(0).toLongLong())
        return {TokenState::Expired, {}};
    return {TokenState::Valid,
            {session.value(1).toLongLong(), session.value(2).toString(), session.value(3).toString()}};
}
