/*
 * Turns cash desk requests and orders into pending invoices, and pending invoices into invoices. A
 * request body is first read and checked in full by readOrderRequest, which writes nothing; only
 * then does a transaction store the header, the number and the lines. Numbers are built from the
 * row's own id, so each document is inserted first and numbered by a second statement. Each
 * conversion writes the new document's id back on its source, and that link is what makes a
 * repeated call return the same document and closes an invoiced one to changes.
 */
#include "sales_service.h"

#include "api_error.h"
#include "database.h"
#include "dates.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QHash>
#include <QPair>

#include <cmath>

namespace {

// Accepts 3 and 3.0, refuses 3.5, "3" and a missing member. Below 1e15 a double holds every whole
// number exactly, so the toInteger() calls that follow lose nothing.
bool isInteger(const QJsonValue &value)
{
    return value.isDouble() && std::trunc(value.toDouble()) == value.toDouble()
           && std::fabs(value.toDouble()) < 1e15;
}

// A line stays below 10^11 euros, so that the totals of any invoice fit in 64-bit cents.
constexpr double largestUnitPrice = 1e6;
// At both limits a line is 1,000,000 × 100,000 = 10^11 euros, or 10^13 cents, while a signed
// 64-bit integer reaches about 9.2 × 10^18.
constexpr qint64 largestQuantity = 100000;
// Measured by QString::size(), in UTF-16 units, so an emoji outside the basic plane counts for
// two.
constexpr qsizetype longestComment = 2000;

// A line with a negative quantity only cancels lines above it of the same article at the same
// price (the cash desk's delete lines): no article's quantity at a price may fall below zero,
// so that no document is worth less than nothing and no payment of it becomes a refund.
void refuseUncancelledNegatives(const QList<NewLine> &lines)
{
    // Running quantity per article and price. For one article at 2.50, lines of +3, -2, -2 give 3,
    // 1, -1 and the third is refused. Order matters: -3 placed above its +3 is refused as well.
    QHash<QPair<qint64, double>, qint64> quantityAtPrice;
    int position = 0;
    for (const NewLine &line : lines) {
        ++position;
        // A pair seen for the first time starts at 0, which operator[] inserts.
        qint64 &quantity = quantityAtPrice[{line.article.id, line.unitPrice}];
        quantity += line.quantity;
        if (quantity < 0)
            throw ApiError::badRequest(
                QStringLiteral("Ligne %1 : quantité négative sans ligne à annuler au-dessus (même article, même prix)")
                    .arg(position));
    }
}

}  // namespace

// Keeps a reference to the database, which must outlive the service; the repositories and the line
// writer work on that same database.
SalesService::SalesService(const Database &database, Clock clock)
    : m_database(database), m_clock(std::move(clock)), m_clients(database), m_catalogue(database),
      m_lines(database)
{
}

// Checks run in order and the first failure throws, so a caller that gets a result has a known
// client, at least one line, and limits respected on each. It only reads the database, which lets
// callers run it before opening their transaction.
SalesService::OrderRequest SalesService::readOrderRequest(const QJsonValue &body) const
{
    if (!body.isObject())
        throw ApiError::badRequest(QStringLiteral("Le corps de la requête doit être un objet JSON"));
    const QJsonObject order = body.toObject();
    // A missing member is not a number either, so this one test covers absent, null and mistyped
    // ids.
    if (!isInteger(order["client_id"]))
        throw ApiError::badRequest(QStringLiteral("Le client (client_id) est obligatoire"));

    OrderRequest request;
    request.clientId = order["client_id"].toInteger();
    const auto client = m_clients.facts(request.clientId);
    if (!client)
        throw ApiError::notFound(QStringLiteral("Client %1 introuvable").arg(request.clientId));

    if (!order["items"].isArray())
        throw ApiError::badRequest(QStringLiteral("La liste des articles (items) est obligatoire"));
    int position = 0;
    for (const QJsonValue &itemValue : order["items"].toArray()) {
        // Counted from 1, as the user sees the lines.
        ++position;
        // An entry that is not an object becomes an empty one, and the next test refuses it for
        // its missing members.
        const QJsonObject item = itemValue.toObject();
        if (!isInteger(item["articleId"]) || !isInteger(item["quantity"]) || !item["articleUnitPrice"].isDouble())
            throw ApiError::badRequest(
                QStringLiteral("Ligne %1 : articleId, quantity (entiers) et articleUnitPrice (nombre) sont obligatoires")
                    .arg(position));
        // The limits apply to absolute values because a cancelling line has a negative quantity:
        // -100000 passes, -100001 does not. A negative price is refused separately below.
        if (std::fabs(item["articleUnitPrice"].toDouble()) > largestUnitPrice
            || std::llabs(item["quantity"].toInteger()) > largestQuantity)
            throw ApiError::badRequest(
                QStringLiteral("Ligne %1 : prix unitaire (%2 € au plus) ou quantité (%3 au plus) hors limites")
                    .arg(position)
                    .arg(qint64(largestUnitPrice))
                    .arg(largestQuantity));
        if (item["articleUnitPrice"].toDouble() < 0)
            throw ApiError::badRequest(QStringLiteral("Ligne %1 : prix unitaire négatif").arg(position));
        // Looked up after the checks on form, so a malformed line costs no query.
        const auto article = m_catalogue.articleFacts(item["articleId"].toInteger());
        if (!article)
            throw ApiError::notFound(
                QStringLiteral("Ligne %1 : article %2 introuvable").arg(position).arg(item["articleId"].toInteger()));
        // The price kept is the one sent by the cash desk, not the one in the catalogue.
        request.lines.append({*article, item["quantity"].toInteger(), item["articleUnitPrice"].toDouble()});
    }
    if (request.lines.isEmpty())
        throw ApiError::badRequest(QStringLiteral("Veuillez sélectionner au moins un article"));
    // Runs on the finished list, since a line is judged against those above it.
    refuseUncancelledNegatives(request.lines);

    // Absent and null both mean no comment and become an empty text.
    if (!order["comment"].isNull() && !order["comment"].isUndefined() && !order["comment"].isString())
        throw ApiError::badRequest(QStringLiteral("Le commentaire doit être un texte"));
    request.comment = order["comment"].toString();
    if (request.comment.size() > longestComment)
        throw ApiError::badRequest(QStringLiteral("Le commentaire dépasse %1 caractères").arg(longestComment));

    // A missing or non-text due date reads as empty and falls back on the client's terms: 30
    // payment days from 15 January give 14 February.
    const QString dueDate = order["due_date"].toString().trimmed();
    if (dueDate.isEmpty()) {
        request.dueDate = dates::frenchDate(m_clock().date().addDays(client->paymentDays));
    } else if (const auto parsed = dates::parseFrenchDate(dueDate)) {
        // Written again from the parsed date, so typed and computed due dates are stored in one
        // format.
        request.dueDate = dates::frenchDate(*parsed);
    } else {
        throw ApiError::badRequest(
            QStringLiteral("Date d'échéance invalide : %1 (attendu jj/mm/aaaa)").arg(ApiError::quoted(dueDate)));
    }
    return request;
}

qint64 SalesService::createPending(const QJsonValue &body) const
{
    // Done before the transaction, so a refused body has inserted nothing.
    const OrderRequest request = readOrderRequest(body);
    qint64 pendingId = 0;
    m_database.inTransaction([&] {
        // Read once, so the document and its lines carry the same time.
        const QString now = dates::timestamp(m_clock());
        QSqlQuery insert = m_database.run(
            QStringLiteral("INSERT INTO invoices_pending (client_id, created_at, comment, due_date,"
                           " total_without_tax, total_vat, without_tax_1, without_tax_2, without_tax_3,"
                           " without_tax_4, vat_1, vat_2, vat_3, vat_4)"
                           " VALUES (?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"),
            {request.clientId, now, request.comment, request.dueDate});
        pendingId = insert.lastInsertId().toLongLong();
        // The number needs the id, known only after the insert. Id 42 gives FP-000042; an id of
        // more than six digits is written in full.
        m_database.run(QStringLiteral("UPDATE invoices_pending SET number = ? WHERE id = ?"),
                       {QStringLiteral("FP-%1").arg(pendingId, 6, 10, QLatin1Char('0')), pendingId});
        // Uses the client's rebates as they stand now, when the document is saved.
        m_lines.replace(DocumentKind::Pending, pendingId, request.lines,
                        m_clients.rebateRates(request.clientId), now);
    });
    return pendingId;
}

// Changes the client, comment, due date and lines, and leaves the number and creation time alone.
// The document's state is tested before the body, so an invoiced document answers with a conflict
// even when the body is invalid.
void SalesService::updatePending(qint64 pendingId, const QJsonValue &body) const
{
    QSqlQuery existing = m_database.run(
        QStringLiteral("SELECT invoice_id, number FROM invoices_pending WHERE id = ?"), {pendingId});
    if (!existing.next())
        throw ApiError::notFound(QStringLiteral("Facture en attente %1 introuvable").arg(pendingId));
    // invoice_id stays null until invoiceFromPendingInTransaction fills it.
    if (!existing.value(0).isNull())
        throw ApiError(ApiError::Status::Conflict,
                       QStringLiteral("La facture en attente %1 est déjà facturée : elle ne peut plus changer")
                           .arg(existing.value(1).toString()));
    const OrderRequest request = readOrderRequest(body);
    m_database.inTransaction([&] {
        m_database.run(QStringLiteral("UPDATE invoices_pending SET client_id = ?, comment = ?, due_date = ?"
                                      " WHERE id = ?"),
                       {request.clientId, request.comment, request.dueDate, pendingId});
        // The rebates are those of the client in the new body, who may differ from the previous
        // one.
        m_lines.replace(DocumentKind::Pending, pendingId, request.lines,
                        m_clients.rebateRates(request.clientId), dates::timestamp(m_clock()));
    });
}

qint64 SalesService::pendingFromOrder(qint64 orderId) const
{
    QSqlQuery order = m_database.run(
        QStringLiteral("SELECT client_id, comment, invoice_pending_id FROM orders WHERE id = ?"), {orderId});
    if (!order.next())
        throw ApiError::notFound(QStringLiteral("Commande %1 introuvable").arg(orderId));
    // The order already has its pending invoice: return that one and insert nothing.
    if (!order.value(2).isNull())
        return order.value(2).toLongLong();

    const qint64 clientId = order.value(0).toLongLong();
    const auto client = m_clients.facts(clientId);
    if (!client)
        throw ApiError::notFound(QStringLiteral("Client %1 introuvable").arg(clientId));

    qint64 pendingId = 0;
    m_database.inTransaction([&] {
        // One reading of the clock serves both dates, so the due date counts from the creation day
        // even around midnight.
        const QDateTime now = m_clock();
        QSqlQuery insert = m_database.run(
            QStringLiteral("INSERT INTO invoices_pending (client_id, created_at, comment, due_date, order_id,"
                           " total_without_tax, total_vat, without_tax_1, without_tax_2, without_tax_3,"
                           " without_tax_4, vat_1, vat_2, vat_3, vat_4)"
                           " VALUES (?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"),
            {clientId, dates::timestamp(now), order.value(1).toString(),
             dates::frenchDate(now.date().addDays(client->paymentDays)), orderId});
        pendingId = insert.lastInsertId().toLongLong();
        m_database.run(QStringLiteral("UPDATE invoices_pending SET number = ? WHERE id = ?"),
                       {QStringLiteral("FP-%1").arg(pendingId, 6, 10, QLatin1Char('0')), pendingId});
        // The order's lines are copied as they are; the client's current rebates are not read
        // here, unlike in createPending.
        m_lines.copy(DocumentKind::Order, orderId, DocumentKind::Pending, pendingId);
        // Without this link a second call would make a second pending invoice from the same order.
        m_database.run(QStringLiteral("UPDATE orders SET invoice_pending_id = ? WHERE id = ?"),
                       {pendingId, orderId});
    });
    return pendingId;
}

qint64 SalesService::invoiceFromPending(qint64 pendingId) const
{
    qint64 invoiceId = 0;
    m_database.inTransaction([&] { invoiceId = invoiceFromPendingInTransaction(pendingId); });
    return invoiceId;
}

// Opens no transaction itself. The insert, the copied lines, the final number and the link back
// belong together, so the caller must hold one around the whole call.
qint64 SalesService::invoiceFromPendingInTransaction(qint64 pendingId) const
{
    QSqlQuery pending = m_database.run(
        QStringLiteral("SELECT client_id, comment, due_date, invoice_id, number,"
                       " (SELECT COUNT(*) FROM document_lines WHERE document_kind = 'pending'"
                       " AND document_id = invoices_pending.id)"
                       " FROM invoices_pending WHERE id = ?"),
        {pendingId});
    if (!pending.next())
        throw ApiError::notFound(QStringLiteral("Facture en attente %1 introuvable").arg(pendingId));
    if (!pending.value(3).isNull())
        return pending.value(3).toLongLong();
    // Column 5 is the line count from the subquery.
    if (pending.value(5).toInt() == 0)
        throw ApiError::badRequest(
            QStringLiteral("La facture en attente %1 n'a aucune ligne").arg(pending.value(4).toString()));

    // Read once, so the two date columns and the year in the number agree.
    const QDate today = m_clock().date();
    // The final number needs the new id, so the row starts with a temporary one. It contains the
    // pending invoice's id, which keeps it distinct from that of another conversion.
    QSqlQuery insert = m_database.run(
        QStringLiteral("INSERT INTO invoices (number, client_id, date, issued_on, due_date, comment,"
                       " remaining_amount, invoice_pending_id, total_without_tax, total_vat,"
                       " without_tax_1, without_tax_2, without_tax_3, without_tax_4,"
                       " vat_1, vat_2, vat_3, vat_4)"
                       " VALUES (?, ?, ?, ?, ?, ?, 0, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"),
        {QStringLiteral("provisoire-%1").arg(pendingId), pending.value(0), dates::frenchDate(today),
         dates::isoDay(today), pending.value(2), pending.value(1), pendingId});
    const qint64 invoiceId = insert.lastInsertId().toLongLong();
    m_lines.copy(DocumentKind::Pending, pendingId, DocumentKind::Invoice, invoiceId);
    // Must follow the copy: before it, the totals are still the zeros inserted above and the
    // amount due would be zero. Id 42 in 2024 gives FA2024-000042; the counter is the row id, so
    // it does not restart each year.
    m_database.run(QStringLiteral("UPDATE invoices SET number = ?, remaining_amount = total_without_tax + total_vat"
                                  " WHERE id = ?"),
                   {QStringLiteral("FA%1-%2").arg(today.year()).arg(invoiceId, 6, 10, QLatin1Char('0')),
                    invoiceId});
    // From here on updatePending refuses this document, and a repeated call returns this invoice.
    m_database.run(QStringLiteral("UPDATE invoices_pending SET invoice_id = ? WHERE id = ?"),
                   {invoiceId, pendingId});
    return invoiceId;
}
