#pragma once

#include "authenticator.h"
#include "idempotency_store.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QJsonValue>

#include <functional>

// Registers the API's routes on the HTTP server. Every handler runs behind one guard: the
// bearer token is checked (except on public routes), an ApiError becomes its status with a
// "detail" member, and any other failure a 500 answer, so no request can bring the server down.
// A POST or PUT that carries an "Idempotency-Key" already carried out gets its first answer again.
class RouteTable
{
public:
    using Method = QHttpServerRequest::Method;

    struct Request
    {
        const QHttpServerRequest &http;
        QString argument;  // the <arg> segment of the path, when the route has one
        SessionUser user;  // the cashier, on routes that need a session

        // The argument as a record id; an argument that is not one names nothing (404).
        qint64 id() const;
        // The body as JSON; a body that is not JSON is refused (400).
        QJsonValue jsonBody() const;
    };
    using Handler = std::function<QHttpServerResponse(const Request &)>;

    RouteTable(QHttpServer &server, const Authenticator &authenticator, IdempotencyStore &replays);

    void add(Method method, const QString &path, Handler handler);
    void addPublic(Method method, const QString &path, Handler handler);

    static QHttpServerResponse json(const QJsonValue &value,
                                    QHttpServerResponse::StatusCode status = QHttpServerResponse::StatusCode::Ok);
    static QHttpServerResponse error(QHttpServerResponse::StatusCode status, const QString &detail);

private:
    void addRoute(Method method, const QString &path, bool needsSession, Handler handler);
    // Runs the handler behind the guard; without an authenticator the route is public, without
    // a store its requests are never replayed.
    static QHttpServerResponse guarded(const QHttpServerRequest &request, const QString &argument,
                                       const Authenticator *authenticator, IdempotencyStore *replays,
                                       const Handler &handler);
    // The handler's answer, or the first answer of the action when the request repeats one.
    static QHttpServerResponse once(const Request &request, IdempotencyStore *replays, const Handler &handler);

    QHttpServer &m_server;
    const Authenticator &m_authenticator;
    IdempotencyStore &m_replays;
};
