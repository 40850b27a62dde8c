#include "api_error.h"
#include "back_office_services.h"
#include "route_table.h"

#include <QJsonObject>

// Login, and the install server's last-version answer (the client checks it on its login screen).
void addSessionRoutes(RouteTable &routes, const BackOfficeServices &services)
{
    routes.addPublic(RouteTable::Method::Post, QStringLiteral("/api/user/login/cashier"),
                     [&services](const RouteTable::Request &request) {
                         const QJsonObject body = request.jsonBody().toObject();
                         if (!body["username"].isString() || !body["password"].isString())
                             throw ApiError::badRequest(QStringLiteral("Identifiant et mot de passe obligatoires"));
                         const auto token = services.authenticator.login(body["username"].toString(),
                                                                         body["password"].toString());
                         if (!token)
                             throw ApiError(ApiError::Status::Unauthorized,
                                            QStringLiteral("Identifiant ou mot de passe incorrect"));
                         return RouteTable::json(QJsonObject{{"token", *token}});
                     });

    routes.addPublic(RouteTable::Method::Get, QStringLiteral("/install/last-version"),
                     [](const RouteTable::Request &) {
                         return QHttpServerResponse(QByteArrayLiteral("text/plain"),
                                                    QByteArrayLiteral(KORVELL_CLIENT_VERSION));
                     });
    routes.addPublic(RouteTable::Method::Get, QStringLiteral("/install/cash-register"),
                     [](const RouteTable::Request &) -> QHttpServerResponse {
                         throw ApiError::notFound(
                             QStringLiteral("Aucun installateur sur le serveur de démonstration"));
                     });
}
