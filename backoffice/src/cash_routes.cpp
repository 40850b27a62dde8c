/*
 * Each handler hands the request to a service and turns the result into JSON; a refusal travels as
 * an ApiError thrown from the handler. The lambdas hold `services` by reference, so it must
 * outlive the routes.
 */
#include "api_error.h"
#include "back_office_services.h"
#include "route_table.h"

// Payments, the cash register and the day's costs.
void addCashRoutes(RouteTable &routes, const BackOfficeServices &services)
{
    using Method = RouteTable::Method;
    using Request = RouteTable::Request;
    using Status = QHttpServerResponse::StatusCode;

    routes.add(Method::Post, QStringLiteral("/api/payment"), [&services](const Request &request) {
        // pay returns the id of the payment, which is then read back for the answer; the
        // dereference relies on that id being found.
        const qint64 id = services.payments.pay(request.jsonBody());
        return RouteTable::json(*services.payments.payment(id), Status::Created);
    });

    routes.add(Method::Get, QStringLiteral("/api/cash-register/<arg>"), [&services](const Request &request) {
        const auto record = services.cashRegister.cashRegister(request.id(), request.user);
        if (!record)
            throw ApiError::notFound(QStringLiteral("Caisse %1 introuvable").arg(request.argument));
        return RouteTable::json(*record);
    });
    routes.add(Method::Get, QStringLiteral("/api/cash-register-lines/current"), [&services](const Request &) {
        return RouteTable::json(services.cashRegister.todayCostLines());
    });

    routes.add(Method::Get, QStringLiteral("/api/costs"),
               [&services](const Request &) { return RouteTable::json(services.cashRegister.costCatalogue()); });
    routes.add(Method::Put, QStringLiteral("/api/costs"), [&services](const Request &request) {
        // The answer is read back from the database, so it shows the completed lines, without the
        // blank rows.
        services.cashRegister.replaceTodayCosts(request.jsonBody());
        return RouteTable::json(services.cashRegister.todayCostLines());
    });
}
