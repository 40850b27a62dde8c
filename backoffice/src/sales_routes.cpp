/*
 * Maps the sales URLs to the services and turns their results into JSON or PDF answers. Handlers
 * that change something call the sales service first, get back an id, and read the document again
 * through the documents service, so the client sees what was stored. Failures are thrown as
 * ApiError and left to the route guard. The handlers keep only a reference to the services, which
 * must therefore live as long as the routes do.
 */
#include "api_error.h"
#include "back_office_services.h"
#include "invoice_pdf.h"
#include "route_table.h"
#include "search_text.h"

#include <QJsonArray>
#include <QUrlQuery>

namespace {

// Tells an unknown client (404) from a known one with nothing to list, which gets an empty array.
qint64 knownClient(const BackOfficeServices &services, const RouteTable::Request &request)
{
    const qint64 id = request.id();
    if (!services.clients.facts(id))
        throw ApiError::notFound(QStringLiteral("Client %1 introuvable").arg(request.argument));
    return id;
}

// Also serves as the read-back after a write, when the id comes from the sales service instead of
// the path.
QJsonObject pendingOrThrow(const BackOfficeServices &services, qint64 id)
{
    const auto pending = services.documents.pending(id);
    if (!pending)
        throw ApiError::notFound(QStringLiteral("Facture en attente %1 introuvable").arg(id));
    return *pending;
}

// The orders board: clients with their waiting orders and open pending invoices. The search
// text matches the client's code or name, or the number of one of its documents.
QJsonArray waitingWorkByClient(const BackOfficeServices &services, const QString &query)
{
    QJsonArray result;
    for (const qint64 clientId : services.documents.clientsWithWaitingWork()) {
        auto client = services.clients.find(clientId);
        // An id without a client record is left out, so one such document does not fail the whole
        // board.
        if (!client)
            continue;
        const QJsonArray orders = services.documents.waitingOrdersOf(clientId);
        const QJsonArray pendings = services.documents.openPendingsOf(clientId);
        // Code, name and document numbers are joined into one text, so a query may mix them: a
        // word from the name plus part of an invoice number finds the client. A key that a
        // document lacks adds only an empty string.
        QStringList searched{(*client)["code"].toString(), (*client)["name"].toString()};
        for (const QJsonArray &documents : {orders, pendings}) {
            for (const QJsonValue &document : documents)
                searched << document["number"].toString() << document["invoice_number"].toString();
        }
        // An empty query keeps every client; matches() would say the same, but only after folding
        // all the text.
        if (!query.trimmed().isEmpty() && !search_text::matches(query, {searched.join(QLatin1Char(' '))}))
            continue;
        client->insert("orders", orders);
        client->insert("invoices_pending", pendings);
        result.append(*client);
    }
    return result;
}

}  // namespace

// Orders, pending invoices and invoices.
void addSalesRoutes(RouteTable &routes, const BackOfficeServices &services)
{
    using Method = RouteTable::Method;
    using Request = RouteTable::Request;
    using Status = QHttpServerResponse::StatusCode;

    routes.add(Method::Get, QStringLiteral("/api/orders/clients"), [&services](const Request &request) {
        // A missing "q" reads as empty text, which lists the whole board.
        return RouteTable::json(waitingWorkByClient(
            services, request.http.query().queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded)));
    });
    routes.add(Method::Get, QStringLiteral("/api/orders/client/<arg>"), [&services](const Request &request) {
        return RouteTable::json(services.documents.waitingOrdersOf(knownClient(services, request)));
    });

    routes.add(Method::Get, QStringLiteral("/api/invoices-pending/<arg>"), [&services](const Request &request) {
        return RouteTable::json(pendingOrThrow(services, request.id()));
    });
    routes.add(Method::Post, QStringLiteral("/api/invoices-pending/create-from-order/<arg>"),
               [&services](const Request &request) {
                   // Answers 200 and not 201, because the order may already have its pending
                   // invoice and nothing new is made then.
                   return RouteTable::json(pendingOrThrow(services, services.sales.pendingFromOrder(request.id())));
               });
    const auto createPending = [&services](const Request &request) {
        const qint64 id = services.sales.createPending(request.jsonBody());
        return RouteTable::json(pendingOrThrow(services, id), Status::Created);
    };
    // The path is registered with and without its final slash, both with the same handler.
    routes.add(Method::Post, QStringLiteral("/api/invoices-pending/"), createPending);
    routes.add(Method::Post, QStringLiteral("/api/invoices-pending"), createPending);
    routes.add(Method::Put, QStringLiteral("/api/invoices-pending/<arg>"), [&services](const Request &request) {
        const qint64 id = request.id();
        // Throws for an unknown or already invoiced document, so the read-back below runs only
        // after a successful change.
        services.sales.updatePending(id, request.jsonBody());
        return RouteTable::json(pendingOrThrow(services, id));
    });

    routes.add(Method::Post, QStringLiteral("/api/invoice/frominvoicepending/<arg>"),
               [&services](const Request &request) {
                   const qint64 invoiceId = services.sales.invoiceFromPending(request.id());
                   // Read without a test because the id has just come from the service, as a new
                   // invoice or the one already linked.
                   return RouteTable::json(*services.documents.invoice(invoiceId));
               });
    routes.add(Method::Get, QStringLiteral("/api/invoice/unpaid/client/<arg>"), [&services](const Request &request) {
        return RouteTable::json(services.documents.unpaidInvoicesOf(knownClient(services, request)));
    });
    routes.add(Method::Get, QStringLiteral("/api/invoice/download/<arg>"), [&services](const Request &request) {
        const qint64 id = request.id();
        const auto invoice = services.documents.invoice(id);
        // Checked before rendering, since InvoicePdf::render needs the invoice itself as well as
        // its lines.
        if (!invoice)
            throw ApiError::notFound(QStringLiteral("Facture %1 introuvable").arg(id));
        QHttpServerResponse response(QByteArrayLiteral("application/pdf"),
                                     InvoicePdf::render(*invoice, services.documents.invoiceLines(id)));
        // "inline" lets the browser display the PDF; the file name, such as FA2024-000042.pdf, is
        // used if the user saves it.
        response.addHeader(QByteArrayLiteral("Content-Disposition"),
                           QStringLiteral("inline; filename=\"%1.pdf\"").arg((*invoice)["number"].toString()).toUtf8());
        return response;
    });
}
