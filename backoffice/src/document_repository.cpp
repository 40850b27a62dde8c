/*
 * Reads orders, pending invoices and invoices from the database and shapes each into a JSON
 * object. A lookup by document id or by client hands its WHERE condition to the load method of its
 * kind, which supplies the columns, the joins, the sort order and a lambda that turns one row into
 * members. readDocuments runs the statement and adds the totals that DocumentLines reads from the
 * same row. Columns are read by position, so a select list and the indexes used in its lambda have
 * to change together.
 */
#include "document_repository.h"

#include "database.h"
#include "dates.h"
#include "money.h"

#include <functional>

namespace {

QJsonValue idOrNull(const QVariant &value)
{
    // Tested first because toLongLong turns an SQL NULL into 0, which would read as a real id.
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
    // insert replaces a member that already exists, so on a shared name the value in `from` wins.
    for (auto it = from.begin(); it != from.end(); ++it)
        into.insert(it.key(), it.value());
}

std::optional<QJsonObject> firstOf(const QList<QJsonObject> &found)
{
    return found.isEmpty() ? std::nullopt : std::optional(found.first());
}

// How one kind of document is selected: its own columns (with its client's), then the totals
// columns from column totalsColumn on.
struct DocumentSelect
{
    QString columns;
    QString from;
    QString orderBy;
    // Equals the number of entries in `columns`, because the totals are appended right after them.
    // Adding or removing a column shifts it, along with the indexes in the lambda.
    int totalsColumn;
    bool perVatCode;
};

// Each matching document: the members readRow makes of its row, with the totals members.
QList<QJsonObject> readDocuments(const Database &database, const DocumentSelect &select, const QString &condition,
                                 const QVariantList &values,
                                 const std::function<QJsonObject(const QSqlQuery &)> &readRow)
{
    // The condition is pasted into the statement as it stands, so it has to be fixed text with a ?
    // for each value, and `values` binds them in that order. It may use the aliases declared in
    // select.from: d for the document, c for the client and, for orders, p for the pending
    // invoice.
    QSqlQuery rows = database.run(QStringLiteral("SELECT ") + select.columns + QStringLiteral(", ")
                                      + DocumentLines::totalsColumns() + QStringLiteral(" FROM ") + select.from
                                      + QStringLiteral(" ") + condition + QStringLiteral(" ORDER BY ")
                                      + select.orderBy,
                                  values);
    QList<QJsonObject> documents;
    while (rows.next()) {
        QJsonObject document = readRow(rows);
        // Merged after readRow, so a totals member would replace one of the same name made from
        // the row.
        merge(document, DocumentLines::totalsJson(rows, select.totalsColumn, select.perVatCode));
        documents.append(document);
    }
    return documents;
}

// The client as an invoice names it; pending invoices and invoices select these columns from
// column 7 on, after their own, and the client's id in column 2.
QString billedClientColumns()
{
    // These six fill columns 7 to 12 when seven columns come before them, which is why both
    // selects using them put their totals at 13.
    return QStringLiteral("c.code, c.name, c.siret, c.address, c.zip_code, c.city");
}

QJsonObject billedClientJson(const QSqlQuery &rows)
{
    return {
        {"client_id", rows.value(2).toLongLong()},
        {"client_code", rows.value(7).toString()},
        {"client_name", rows.value(8).toString()},
        {"client_siret", rows.value(9).toString()},
        {"address", rows.value(10).toString()},
        {"zip_code", rows.value(11).toString()},
        {"city", rows.value(12).toString()},
        {"country_code", "FR"},
    };
}

}  // namespace

DocumentRepository::DocumentRepository(const Database &database)
    : m_database(database), m_lines(database)
{
}

QList<QJsonObject> DocumentRepository::loadOrders(const QString &condition, const QVariantList &values) const
{
    // Nine columns, 0 to 8, come before the totals, hence 9. The join to the pending invoice is a
    // LEFT JOIN so that orders without one stay in the result, with a null code.
    static const DocumentSelect select{
        QStringLiteral("d.id, d.number, d.client_id, d.created_at, d.comment, d.invoice_pending_id,"
                       " p.number, c.code, c.name"),
        QStringLiteral("orders d JOIN clients c ON c.id = d.client_id"
                       " LEFT JOIN invoices_pending p ON p.id = d.invoice_pending_id"),
        QStringLiteral("d.created_at DESC, d.id DESC"), 9, false};
    // The lines come from a separate m_lines.json call for each order, made while the outer query
    // is still being stepped through. A long list of orders therefore costs one such call per row.
    return readDocuments(m_database, select, condition, values, [this](const QSqlQuery &rows) {
        const qint64 id = rows.value(0).toLongLong();
        const QString number = rows.value(1).toString();
        return QJsonObject{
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
    });
}

QList<QJsonObject> DocumentRepository::loadPendings(const QString &condition, const QVariantList &values) const
{
    static const DocumentSelect select{
        QStringLiteral("d.id, d.number, d.client_id, d.store_code, d.created_at, d.comment, d.due_date, ")
            + billedClientColumns(),
        QStringLiteral("invoices_pending d JOIN clients c ON c.id = d.client_id"),
        QStringLiteral("d.created_at DESC, d.id DESC"), 13, true};
    // The same pattern as loadOrders, with a call for the lines of each row; the client's members
    // are merged in last.
    return readDocuments(m_database, select, condition, values, [this](const QSqlQuery &rows) {
        const qint64 id = rows.value(0).toLongLong();
        const QString number = rows.value(1).toString();
        // Parsed only to derive the French date and the week; created_at itself goes out as the
        // stored text. The format has to match that text exactly, or the date is invalid and no
        // week can be computed from it.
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
            {"store_code", textOrNull(rows.value(3))},
            {"comment", rows.value(5).toString()},
            {"due_date", rows.value(6).toString()},
            {"currency", "EUR"},
            {"paid", 0},
            {"created_at", rows.value(4).toString()},
            {"lines", m_lines.json(DocumentKind::Pending, id,
                                   {{"invoice_id", id}, {"invoice_number", number}, {"reference", QJsonValue::Null}})},
        };
        merge(pending, billedClientJson(rows));
        return pending;
    });
}

QList<QJsonObject> DocumentRepository::loadInvoices(const QString &condition, const QVariantList &values) const
{
    // Sorted by issued_on, oldest first, unlike the other two kinds, which come newest first. The
    // id settles ties between invoices issued on the same value.
    static const DocumentSelect select{
        QStringLiteral("d.id, d.number, d.client_id, d.date, d.due_date, d.comment, d.remaining_amount, ")
            + billedClientColumns(),
        QStringLiteral("invoices d JOIN clients c ON c.id = d.client_id"),
        QStringLiteral("d.issued_on, d.id"), 13, true};
    // Captures nothing, since an invoice is returned without its lines; invoiceLines reads those
    // separately.
    return readDocuments(m_database, select, condition, values, [](const QSqlQuery &rows) {
        // Held in whole cents, so the comparison with zero that decides `paid` is exact. A partly
        // settled invoice, with 1 cent left for instance, still has paid 0.
        const qint64 remaining = rows.value(6).toLongLong();
        QJsonObject invoice{
            {"id", rows.value(0).toLongLong()},
            {"number", rows.value(1).toString()},
            {"date", rows.value(3).toString()},
            {"due_date", rows.value(4).toString()},
            {"currency", "EUR"},
            {"comment", textOrNull(rows.value(5))},
            {"remaining_amount", money::centsText(remaining)},
            {"paid", remaining == 0 ? 1 : 0},
        };
        merge(invoice, billedClientJson(rows));
        return invoice;
    });
}

std::optional<QJsonObject> DocumentRepository::order(qint64 id) const
{
    return firstOf(loadOrders(QStringLiteral("WHERE d.id = ?"), {id}));
}

QJsonArray DocumentRepository::waitingOrdersOf(qint64 clientId) const
{
    // Being attached to a pending invoice does not end the wait: the order leaves this list once
    // that pending invoice has an invoice_id of its own.
    return toArray(loadOrders(
        QStringLiteral("WHERE d.client_id = ? AND (d.invoice_pending_id IS NULL OR p.invoice_id IS NULL)"),
        {clientId}));
}

std::optional<QJsonObject> DocumentRepository::pending(qint64 id) const
{
    return firstOf(loadPendings(QStringLiteral("WHERE d.id = ?"), {id}));
}

QJsonArray DocumentRepository::openPendingsOf(qint64 clientId) const
{
    return toArray(loadPendings(QStringLiteral("WHERE d.client_id = ? AND d.invoice_id IS NULL"), {clientId}));
}

QList<qint64> DocumentRepository::clientsWithWaitingWork() const
{
    // The first half applies the same rule as waitingOrdersOf and the second the same as
    // openPendingsOf, so the three must change together. An order attached to an open pending
    // invoice brings its client in through both halves, and GROUP BY reduces that to one row. MAX
    // ranks the client by the newest item: an order of 3 March and a pending invoice of 5 March
    // place it at 5 March.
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
    return firstOf(loadInvoices(QStringLiteral("WHERE d.id = ?"), {id}));
}

QJsonArray DocumentRepository::unpaidInvoicesOf(qint64 clientId) const
{
    return toArray(loadInvoices(QStringLiteral("WHERE d.client_id = ? AND d.remaining_amount > 0"), {clientId}));
}

QJsonArray DocumentRepository::invoiceLines(qint64 invoiceId) const
{
    return m_lines.json(DocumentKind::Invoice, invoiceId, {{"invoice_id", invoiceId}});
}
