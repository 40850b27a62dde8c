#include "document_repository.h"

#include "database.h"
#include "dates.h"
#include "money.h"

namespace {

QJsonValue textOrNull(const QVariant &value)
{
    return value.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(value.toString());
}

QJsonValue idOrNull(const QVariant &value)
{
    return value.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(value.toLongLong());
}

QJsonArray toArray(const QList<QJsonObject> &objects)
{
    QJsonArray array;
    for (const QJsonObject &object : objects)
        array.append(object);
    return array;
}

void merge(QJsonObject &into, const QJsonObject &from)
{
    for (auto it = from.begin(); it != from.end(); ++it)
        into.insert(it.key(), it.value());
}

}  // namespace

DocumentRepository::DocumentRepository(const Database &database)
    : m_database(database), m_lines(database)
{
}

QList<QJsonObject> DocumentRepository::loadOrders(const QString &condition, const QVariantList &values) const
{
    QSqlQuery rows = m_database.run(
        QStringLiteral("SELECT d.id, d.number, d.client_id, d.created_at, d.comment, d.invoice_pending_id,"
                       " p.number, c.code, c.name, ")
            + DocumentLines::totalsColumns()
            + QStringLiteral(" FROM orders d JOIN clients c ON c.id = d.client_id"
                             " LEFT JOIN invoices_pending p ON p.id = d.invoice_pending_id ")
            + condition + QStringLiteral(" ORDER BY d.created_at DESC, d.id DESC"),
        values);
    QList<QJsonObject> orders;
    while (rows.next()) {
        const qint64 id = rows.value(0).toLongLong();
        const QString number = rows.value(1).toString();
        QJsonObject order{
            {"id", id},
            {"number", number},
            {"client_id", rows.value(2).toLongLong()},
            {"client_code", rows.value(7).toString()},
            {"client_name", rows.value(8).toString()},
            {"created_at", rows.value(3).toString()},
            {"comment", textOrNull(rows.value(4))},
            {"invoice_pending_id", idOrNull(rows.value(5))},
            {"invoice_pending_code", textOrNull(rows.value(6))},
            {"currency", "EUR"},
            {"paid", 0},
            {"lines", m_lines.json(DocumentKind::Order, id, {{"order_id", id}, {"order_number", number}})},
        };
        merge(order, DocumentLines::totalsJson(rows, 9, false));
        orders.append(order);
    }
    return orders;
}

QList<QJsonObject> DocumentRepository::loadPendings(const QString &condition, const QVariantList &values) const
{
    QSqlQuery rows = m_database.run(
        QStringLiteral("SELECT d.id, d.number, d.client_id, d.store_code, d.created_at, d.comment,"
                       " d.due_date, c.code, c.name, c.siret, c.address, c.zip_code, c.city, ")
            + DocumentLines::totalsColumns()
            + QStringLiteral(" FROM invoices_pending d JOIN clients c ON c.id = d.client_id ")
            + condition + QStringLiteral(" ORDER BY d.created_at DESC, d.id DESC"),
        values);
    QList<QJsonObject> pendings;
    while (rows.next()) {
        const qint64 id = rows.value(0).toLongLong();
        const QString number = rows.value(1).toString();
        const QDateTime createdAt = QDateTime::fromString(rows.value(4).toString(),
                                                          QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QJsonObject pending{
            {"id", id},
            {"org_id", 1},
            {"cash_register_id", 1},
            {"cash_register_number", "001"},
            {"type", "FACTURE"},
            {"invoice_number", number},
            {"date", dates::frenchDate(createdAt.date())},
            {"week", createdAt.date().weekNumber()},
            {"client_id", rows.value(2).toLongLong()},
            {"client_code", rows.value(7).toString()},
            {"client_name", rows.value(8).toString()},
            {"client_siret", rows.value(9).toString()},
            {"address", rows.value(10).toString()},
            {"zip_code", rows.value(11).toString()},
            {"city", rows.value(12).toString()},
            {"country_code", "FR"},
            {"store_code", textOrNull(rows.value(3))},
            {"comment", rows.value(5).toString()},
            {"due_date", rows.value(6).toString()},
            {"currency", "EUR"},
            {"paid", 0},
            {"created_at", rows.value(4).toString()},
            {"lines", m_lines.json(DocumentKind::Pending, id,
                                   {{"invoice_id", id}, {"invoice_number", number}, {"reference", QJsonValue::Null}})},
        };
        merge(pending, DocumentLines::totalsJson(rows, 13, true));
        pendings.append(pending);
    }
    return pendings;
}

QList<QJsonObject> DocumentRepository::loadInvoices(const QString &condition, const QVariantList &values) const
{
    QSqlQuery rows = m_database.run(
        QStringLiteral("SELECT d.id, d.number, d.client_id, d.date, d.due_date, d.comment,"
                       " d.remaining_amount, c.code, c.name, c.siret, c.address, c.zip_code, c.city, ")
            + DocumentLines::totalsColumns()
            + QStringLiteral(" FROM invoices d JOIN clients c ON c.id = d.client_id ")
            + condition + QStringLiteral(" ORDER BY d.issued_on, d.id"),
        values);
    QList<QJsonObject> invoices;
    while (rows.next()) {
        const qint64 remaining = rows.value(6).toLongLong();
        QJsonObject invoice{
            {"id", rows.value(0).toLongLong()},
            {"number", rows.value(1).toString()},
            {"date", rows.value(3).toString()},
            {"due_date", rows.value(4).toString()},
            {"client_id", rows.value(2).toLongLong()},
            {"client_code", rows.value(7).toString()},
            {"client_name", rows.value(8).toString()},
            {"client_siret", rows.value(9).toString()},
            {"address", rows.value(10).toString()},
            {"zip_code", rows.value(11).toString()},
            {"city", rows.value(12).toString()},
            {"country_code", "FR"},
            {"currency", "EUR"},
            {"comment", textOrNull(rows.value(5))},
            {"remaining_amount", money::centsText(remaining)},
            {"paid", remaining == 0 ? 1 : 0},
        };
        merge(invoice, DocumentLines::totalsJson(rows, 13, true));
        invoices.append(invoice);
    }
    return invoices;
}

std::optional<QJsonObject> DocumentRepository::order(qint64 id) const
{
    const auto found = loadOrders(QStringLiteral("WHERE d.id = ?"), {id});
    return found.isEmpty() ? std::nullopt : std::optional(found.first());
}

QJsonArray DocumentRepository::waitingOrdersOf(qint64 clientId) const
{
    return toArray(loadOrders(
        QStringLiteral("WHERE d.client_id = ? AND (d.invoice_pending_id IS NULL OR p.invoice_id IS NULL)"),
        {clientId}));
}

std::optional<QJsonObject> DocumentRepository::pending(qint64 id) const
{
    const auto found = loadPendings(QStringLiteral("WHERE d.id = ?"), {id});
    return found.isEmpty() ? std::nullopt : std::optional(found.first());
}

QJsonArray DocumentRepository::openPendingsOf(qint64 clientId) const
{
    return toArray(loadPendings(QStringLiteral("WHERE d.client_id = ? AND d.invoice_id IS NULL"), {clientId}));
}

QList<qint64> DocumentRepository::clientsWithWaitingWork() const
{
    QSqlQuery rows = m_database.run(QStringLiteral(
        "SELECT client_id, MAX(created_at) AS latest FROM ("
        " SELECT o.client_id, o.created_at FROM orders o"
        " LEFT JOIN invoices_pending p ON p.id = o.invoice_pending_id"
        " WHERE o.invoice_pending_id IS NULL OR p.invoice_id IS NULL"
        " UNION ALL SELECT client_id, created_at FROM invoices_pending WHERE invoice_id IS NULL)"
        " GROUP BY client_id ORDER BY latest DESC"));
    QList<qint64> ids;
    while (rows.next())
        ids << rows.value(0).toLongLong();
    return ids;
}

std::optional<QJsonObject> DocumentRepository::invoice(qint64 id) const
{
    const auto found = loadInvoices(QStringLiteral("WHERE d.id = ?"), {id});
    return found.isEmpty() ? std::nullopt : std::optional(found.first());
}

QJsonArray DocumentRepository::unpaidInvoicesOf(qint64 clientId) const
{
    return toArray(loadInvoices(QStringLiteral("WHERE d.client_id = ? AND d.remaining_amount > 0"), {clientId}));
}

QJsonArray DocumentRepository::invoiceLines(qint64 invoiceId) const
{
    return m_lines.json(DocumentKind::Invoice, invoiceId, {{"invoice_id", invoiceId}});
}
