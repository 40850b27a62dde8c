#include "back_office_fixture.h"

#include "seed_data.h"

#include <QJsonDocument>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

QJsonObject HttpAnswer::object() const
{
    return QJsonDocument::fromJson(body).object();
}

QJsonArray HttpAnswer::array() const
{
    return QJsonDocument::fromJson(body).array();
}

BackOfficeFixture::BackOfficeFixture(qint64 tokenLifetimeSeconds, ConnectionTimeouts timeouts)
{
    m_database = std::make_unique<Database>(m_directory.filePath(QStringLiteral("backoffice.sqlite")));
    SeedData::load(*m_database, now);
    m_server = std::make_unique<BackOfficeServer>(*m_database, [this] { return now; }, tokenLifetimeSeconds);
    m_server->services().authenticator.setUser(username, password, QStringLiteral("EMP001"),
                                               QStringLiteral("Camille Martin"));
    m_port = m_server->listen(0, timeouts);
    if (m_port == 0)
        qFatal("Le back-office de test n'a pas pu écouter");
}

BackOfficeFixture::~BackOfficeFixture() = default;

void BackOfficeFixture::addCashier(const QString &name, const QString &secret)
{
    m_server->services().authenticator.setUser(name, secret, QStringLiteral("EMP002"), QStringLiteral("Léa Girard"));
}

void BackOfficeFixture::logIn()
{
    token = login(username, password).object()["token"].toString();
}

HttpAnswer BackOfficeFixture::login(const QString &user, const QString &secret)
{
    const QJsonObject body{{"username", user}, {"password", secret}};
    return send("POST", QStringLiteral("/api/user/login/cashier"), QJsonDocument(body).toJson(), QByteArray());
}

HttpAnswer BackOfficeFixture::get(const QString &pathAndQuery)
{
    return send("GET", pathAndQuery, QByteArray(), bearer());
}

HttpAnswer BackOfficeFixture::post(const QString &path, const QJsonValue &body)
{
    const QByteArray bytes = body.isUndefined() ? QByteArray()
                             : body.isArray()   ? QJsonDocument(body.toArray()).toJson()
                                                : QJsonDocument(body.toObject()).toJson();
    return send("POST", path, bytes, bearer());
}

HttpAnswer BackOfficeFixture::put(const QString &path, const QJsonValue &body)
{
    const QByteArray bytes = body.isArray() ? QJsonDocument(body.toArray()).toJson()
                                            : QJsonDocument(body.toObject()).toJson();
    return send("PUT", path, bytes, bearer());
}

HttpAnswer BackOfficeFixture::send(const QByteArray &verb, const QString &pathAndQuery, const QByteArray &body,
                                   const QByteArray &authorization,
                                   const QList<std::pair<QByteArray, QByteArray>> &headers)
{
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(pathAndQuery)));
    request.setRawHeader("Content-Type", "application/json; charset=utf-8");
    request.setRawHeader("Accept", "application/json");
    if (!authorization.isNull())
        request.setRawHeader("Authorization", authorization);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    QNetworkReply *reply = m_network.sendCustomRequest(request, verb, body);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!reply->isFinished() && !finished.wait(10000))
        qFatal("Pas de réponse du back-office de test");
    HttpAnswer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                      reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), reply->readAll()};
    reply->deleteLater();
    return answer;
}
