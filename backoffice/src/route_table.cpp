/*
 * Registers the routes and wraps their handlers in the same steps: session check, replay of a
 * repeated write, exceptions turned into JSON answers, and a log line. A request goes from the
 * function registered by addRoute to guarded, then once, then the handler, which reads its
 * argument and body through Request. An ApiError keeps its own status on the way back, while other
 * standard exceptions become a 500. The registered functions hold plain pointers to the
 * authenticator and the replay store, so both must live as long as the routes can be called.
 */
#include "route_table.h"

#include "api_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QMetaEnum>
#include <QTextStream>

#include <algorithm>

namespace {

using Status = QHttpServerResponse::StatusCode;

// No request of the cash desk comes near it; a larger body is refused before it is read.
constexpr qsizetype largestBody = 1024 * 1024;

// Carries a "message" beside the "detail" that the answers built by error have alone.
QHttpServerResponse unauthorized(const char *message, const QString &detail)
{
    return RouteTable::json(QJsonObject{{"message", message}, {"detail", detail}}, Status::Unauthorized);
}

QByteArray methodName(const QHttpServerRequest &request)
{
    // The enum's key is written like "Post", hence the upper case.
    return QByteArray(QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(request.method()))).toUpper();
}

void logLine(const QHttpServerRequest &request, Status status)
{
    // Method and path only: bodies (passwords) and headers (tokens) are never written.
    static QTextStream out(stdout);
    out << methodName(request) << ' ' << request.url().path() << ' ' << int(status) << Qt::endl;
}

}  // namespace

qint64 RouteTable::Request::id() const
{
    // Digits only: the number reader would also take blanks around them, a sign or a NUL.
    const bool digits = !argument.isEmpty() && argument.size() <= 18
                        && std::all_of(argument.begin(), argument.end(),
                                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    if (!digits)
        throw ApiError::notFound(QStringLiteral("Identifiant inconnu : %1").arg(ApiError::quoted(argument)));
    // At most 18 digits means at most 999,999,999,999,999,999, below the 64-bit limit of about
    // 9.22e18, so the conversion cannot overflow. Leading zeros are accepted: "007" gives 7.
    return argument.toLongLong();
}

QJsonValue RouteTable::Request::jsonBody() const
{
    // Compared before parsing, so an oversized body costs no JSON work; exactly 1,048,576 bytes
    // still pass.
    if (http.body().size() > largestBody)
        throw ApiError::badRequest(QStringLiteral("Corps de requête trop volumineux (%1 octets au plus)").arg(largestBody));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(http.body(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw ApiError::badRequest(QStringLiteral("Corps de requête JSON invalide : %1").arg(parseError.errorString()));
    // An array is passed on as it is: a handler that needs an object must check for it, as
    // PaymentService::pay does.
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

RouteTable::RouteTable(QHttpServer &server, const Authenticator &authenticator, IdempotencyStore &replays)
    : m_server(server), m_authenticator(authenticator), m_replays(replays)
{
    // Unmatched requests do not go through guarded, so this handler writes its own log line and
    // builds its own answer.
    m_server.setMissingHandler([](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        logLine(request, Status::NotFound);
        error(Status::NotFound, QStringLiteral("Ressource introuvable : %1").arg(ApiError::quoted(request.url().path())))
            .write(std::move(responder));
    });
}

QHttpServerResponse RouteTable::json(const QJsonValue &value, QHttpServerResponse::StatusCode status)
{
    // Only arrays and objects can be written: a text, a number or null would come out as an empty
    // object.
    const QJsonDocument document = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    return QHttpServerResponse(QByteArrayLiteral("application/json"), document.toJson(QJsonDocument::Compact),
                               status);
}

QHttpServerResponse RouteTable::error(QHttpServerResponse::StatusCode status, const QString &detail)
{
    return json(QJsonObject{{"detail", detail}}, status);
}

void RouteTable::add(Method method, const QString &path, Handler handler)
{
    addRoute(method, path, true, std::move(handler));
}

void RouteTable::addPublic(Method method, const QString &path, Handler handler)
{
    addRoute(method, path, false, std::move(handler));
}

void RouteTable::addRoute(Method method, const QString &path, bool needsSession, Handler handler)
{
    // The handlers outlive this table: they hold the authenticator, not the table.
    const Authenticator *authenticator = needsSession ? &m_authenticator : nullptr;
    // Replay is for writes within a session: a GET can simply be run again, and a public route has
    // no user id to file the key under.
    IdempotencyStore *replays = needsSession && method != Method::Get ? &m_replays : nullptr;
    // The server passes one parameter per placeholder, so the function's signature must match the
    // path. A path may hold one placeholder at most; without one, the argument is empty.
    if (path.contains(QLatin1String("<arg>"))) {
        m_server.route(path, method,
                       [authenticator, replays, handler](const QString &argument, const QHttpServerRequest &request) {
                           return guarded(request, argument, authenticator, replays, handler);
                       });
    } else {
        m_server.route(path, method, [authenticator, replays, handler](const QHttpServerRequest &request) {
            return guarded(request, QString(), authenticator, replays, handler);
        });
    }
}

// Runs the handler, or gives back the kept answer when a client sends the same write again, for
// instance after losing the first reply. A payment sent twice with one key is thus recorded once.
QHttpServerResponse RouteTable::once(const Request &request, IdempotencyStore *replays, const Handler &handler)
{
    const QByteArray key = request.http.value(QByteArrayLiteral("Idempotency-Key"));
    // Without a key the handler runs each time, even for an identical body.
    if (!replays || key.isEmpty())
        return handler(request);
    IdempotencyStore::checkKey(key);
    // The same key with another method, path or body is another request.
    const QByteArray sent = methodName(request.http) + ' ' + request.http.url().path().toUtf8() + '\n' +
                            request.http.body();
    // Keys are filed per user, so two users who happen to choose the same one do not receive each
    // other's answers.
    if (const auto kept = replays->replay(request.user.id, key, sent))
        return QHttpServerResponse(kept->mimeType, kept->body, kept->status);
    QHttpServerResponse answer = handler(request);
    const int status = int(answer.statusCode());
    // Only successes are kept. After a refusal or an internal error nothing is remembered, so the
    // same key can be sent again and the handler really runs.
    if (status >= 200 && status < 300)
        replays->remember(request.user.id, key, sent, {answer.statusCode(), answer.mimeType(), answer.data()});
    return answer;
}

QHttpServerResponse RouteTable::guarded(const QHttpServerRequest &request, const QString &argument,
                                        const Authenticator *authenticator, IdempotencyStore *replays,
                                        const Handler &handler)
{
    // The inner function is called on the spot, so that its early returns, the 401 answers
    // included, still reach the log line below.
    QHttpServerResponse answer = [&]() -> QHttpServerResponse {
        try {
            // On a public route there is no authenticator and the user keeps its default values,
            // so such a handler must not rely on it.
            SessionUser user;
            if (authenticator) {
                const auto check = authenticator->check(request.value(QByteArrayLiteral("Authorization")));
                switch (check.state) {
                case Authenticator::TokenState::Valid: user = check.user; break;
                case Authenticator::TokenState::Expired:
                    return unauthorized("Token : Expired token", QStringLiteral("Session expirée : reconnectez-vous"));
                case Authenticator::TokenState::Unknown:
                    return unauthorized("Token : Invalid token", QStringLiteral("Session inconnue : reconnectez-vous"));
                case Authenticator::TokenState::Missing:
                    return unauthorized("Token : Missing token", QStringLiteral("Authentification requise"));
                }
            }
            return once(Request{request, argument, user}, replays, handler);
        } catch (const ApiError &refusal) {
            return error(refusal.status(), refusal.detail());
        } catch (const std::exception &failure) {
            // The cause goes to stderr only; the client gets a general text, because the exception
            // may carry internal details.
            QTextStream(stderr) << "Erreur interne : " << failure.what() << Qt::endl;
            return error(Status::InternalServerError, QStringLiteral("Erreur interne du serveur"));
        }
    }();
    logLine(request, answer.statusCode());
    return answer;
}
