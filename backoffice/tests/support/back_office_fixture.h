#pragma once

#include "back_office_server.h"
#include "database.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

struct HttpAnswer
{
    int status = 0;
    QByteArray contentType;
    QByteArray body;

    QJsonObject object() const;
    QJsonArray array() const;
};

// A seeded back-office on a free loopback port, inside the test process, with a clock the
// test moves by hand, and a small HTTP client that speaks to it through real requests.
class BackOfficeFixture
{
public:
    static inline const QString username = QStringLiteral("caisse");
    static inline const QString password = QStringLiteral("mot-de-passe-de-test");

    explicit BackOfficeFixture(qint64 tokenLifetimeSeconds = 3600, ConnectionTimeouts timeouts = {});
    ~BackOfficeFixture();

    // The server's "now"; starts on a fixed Friday morning.
    QDateTime now{QDate(2024, 6, 14), QTime(10, 30)};

    // Logs in with the demo credentials and keeps the token for the next requests.
    void logIn();
    HttpAnswer login(const QString &user, const QString &password);

    HttpAnswer get(const QString &pathAndQuery);
    HttpAnswer post(const QString &path, const QJsonValue &body = QJsonValue::Undefined);
    HttpAnswer put(const QString &path, const QJsonValue &body);
    HttpAnswer send(const QByteArray &verb, const QString &pathAndQuery, const QByteArray &body,
                    const QByteArray &authorization, const QList<std::pair<QByteArray, QByteArray>> &headers = {});

    // Another cashier who may log in.
    void addCashier(const QString &name, const QString &secret);

    // See BackOfficeServer::announceRelease.
    void announceRelease(std::optional<QString> version, QByteArray installer = {})
    {
        m_server->announceRelease(std::move(version), std::move(installer));
    }

    QString token;
    quint16 port() const { return m_port; }
    const Database &database() const { return *m_database; }

private:
    QByteArray bearer() const { return "Bearer " + token.toUtf8(); }

    QTemporaryDir m_directory;
    std::unique_ptr<Database> m_database;
    std::unique_ptr<BackOfficeServer> m_server;
    QNetworkAccessManager m_network;
    quint16 m_port = 0;
};
