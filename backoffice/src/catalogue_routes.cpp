/*
 * Registers the read-only HTTP routes through which the catalogue and the clients are consulted. A
 * handler takes the path argument or the q parameter from the request, passes it to the client or
 * catalogue service and turns the result into JSON. A lookup by id or scan code that finds nothing
 * throws ApiError::notFound with a French message. The handlers keep a reference to the services,
 * so these must outlive the route table.
 */
#include "api_error.h"
#include "back_office_services.h"
#include "route_table.h"

#include <QUrlQuery>

namespace {

QString searchText(const QHttpServerRequest &request)
{
    // Full decoding turns a value such as %C3%A9 back into é. QUrlQuery leaves a plus sign as it
    // is, and a missing q gives an empty text rather than an error.
    return request.query().queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
}

}  // namespace

// Clients, articles, VAT rates and payment methods.
void addCatalogueRoutes(RouteTable &routes, const BackOfficeServices &services)
{
    using Method = RouteTable::Method;
    using Request = RouteTable::Request;

    routes.add(Method::Get, QStringLiteral("/api/clients"), [&services](const Request &request) {
        return RouteTable::json(services.clients.search(searchText(request.http)));
    });
    routes.add(Method::Get, QStringLiteral("/api/clients/<arg>"), [&services](const Request &request) {
        const auto client = services.clients.find(request.id());
        if (!client)
            throw ApiError::notFound(QStringLiteral("Client %1 introuvable").arg(request.argument));
        return RouteTable::json(*client);
    });

    routes.add(Method::Get, QStringLiteral("/api/articles"), [&services](const Request &request) {
        return RouteTable::json(services.catalogue.searchArticles(searchText(request.http)));
    });
    routes.add(Method::Get, QStringLiteral("/api/articles/<arg>"), [&services](const Request &request) {
        const auto article = services.catalogue.article(request.id());
        if (!article)
            throw ApiError::notFound(QStringLiteral("Article %1 introuvable").arg(request.argument));
        return RouteTable::json(*article);
    });
    // The code goes on as text, not through id(), so leading zeros are kept: 0312 does not become
    // 312.
    routes.add(Method::Get, QStringLiteral("/api/articles/scan/<arg>"), [&services](const Request &request) {
        const auto article = services.catalogue.articleByScanCode(request.argument);
        if (!article)
            throw ApiError::notFound(QStringLiteral("Aucun article pour le code %1").arg(ApiError::quoted(request.argument)));
        return RouteTable::json(*article);
    });

    routes.add(Method::Get, QStringLiteral("/api/vats"),
               [&services](const Request &) { return RouteTable::json(services.catalogue.vats()); });
    routes.add(Method::Get, QStringLiteral("/api/payment-method"),
               [&services](const Request &) { return RouteTable::json(services.catalogue.paymentMethods()); });
}
