/*
 * Registers three public routes: a throttled login that answers with a session token, and the
 * announced client version with its installer. The handlers keep nothing of their own; they read
 * shared state through a captured reference, so `services` must outlive the route table. Refusals
 * leave a handler as a thrown ApiError, and a plain return is the success answer.
 */
#include "api_error.h"
#include "back_office_services.h"
#include "route_table.h"

#include <QJsonObject>

// Login, and the install server's two answers (the client checks for a newer version on its
// login screen).
void addSessionRoutes(RouteTable &routes, BackOfficeServices &services)
{
    routes.addPublic(RouteTable::Method::Post, QStringLiteral("/api/user/login/cashier"),
                     [&services](const RouteTable::Request &request) {
                         const QJsonObject body = request.jsonBody().toObject();
                         // A missing key, a number or a body that isn't an object all end here,
                         // since toObject() then gives an empty object and isString() is false.
                         if (!body["username"].isString() || !body["password"].isString())
                             throw ApiError::badRequest(QStringLiteral("Identifiant et mot de passe obligatoires"));
                         const QString username = body["username"].toString();
                         const QHostAddress address = request.http.remoteAddress();
                         // Asked before the password is checked, so during a wait even the right
                         // password gets TooManyRequests and no new failure is counted.
                         if (const qint64 wait = services.loginThrottle.secondsToWait(username, address))
                             throw ApiError(ApiError::Status::TooManyRequests,
                                            QStringLiteral("Trop d'essais de connexion manqués : réessayez dans %1 s")
                                                .arg(wait));
                         const auto token = services.authenticator.login(username, body["password"].toString());
                         if (!token) {
                             // Must be recorded before the throw, or the throttle would never
                             // learn of the miss. The message doesn't say which of the two values
                             // was wrong.
                             services.loginThrottle.failed(username, address);
                             throw ApiError(ApiError::Status::Unauthorized,
                                            QStringLiteral("Identifiant ou mot de passe incorrect"));
                         }
                         services.loginThrottle.succeeded(username, address);
                         return RouteTable::json(QJsonObject{{"token", *token}});
                     });

    routes.addPublic(RouteTable::Method::Get, QStringLiteral("/install/last-version"),
                     [&services](const RouteTable::Request &) {
                         // Read at each request, so a release announced after registration is
                         // still seen.
                         const QByteArray version = services.announcedRelease
                                                        ? services.announcedRelease->toUtf8()
                                                        : QByteArrayLiteral(KORVELL_CLIENT_VERSION);
                         return QHttpServerResponse(QByteArrayLiteral("text/plain"), version);
                     });
    routes.addPublic(RouteTable::Method::Get, QStringLiteral("/install/cash-register"),
                     [&services](const RouteTable::Request &) -> QHttpServerResponse {
                         // A version can be announced without an installer; the version route then
                         // still answers while this one gives not found.
                         if (services.announcedInstaller.isEmpty())
                             throw ApiError::notFound(
                                 QStringLiteral("Aucun installateur sur le serveur de démonstration"));
                         return QHttpServerResponse(QByteArrayLiteral("application/octet-stream"),
                                                    services.announcedInstaller);
                     });
}
