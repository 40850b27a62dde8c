/*
 * Stores, copies and reads the lines of orders, pending invoices and invoices, which share one
 * table and are told apart by document kind and id. New lines are priced, inserted and summed, and
 * the totals are then written on the document's own row. A copy carries lines and totals over
 * without pricing them again. The totals columns are read by position, so the column list, the
 * JSON builder and the tax-inclusive sum depend on one order. The document row must exist before
 * its lines are stored, as the totals are written with an UPDATE.
 */
#include "document_lines.h"

#include "api_error.h"
#include "database.h"
#include "money.h"

namespace {

// These words are stored in document_lines.document_kind. Changing one would cut existing lines
// off from their documents, since each query here compares with it.
QString kindName(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::Order: return QStringLiteral("order");
    case DocumentKind::Pending: return QStringLiteral("pending");
    case DocumentKind::Invoice: return QStringLiteral("invoice");
    }
    // Reached only by a value outside the enumeration. Without a default case, the compiler can
    // warn when a new kind is missing from the switch.
    return {};
}

// Table names are fixed here, never taken from a request.
QString tableName(DocumentKind kind)
{
    // SQL cannot bind a table name, so this text is placed in the statement itself.
    switch (kind) {
    case DocumentKind::Order: return QStringLiteral("orders");
    case DocumentKind::Pending: return QStringLiteral("invoices_pending");
    case DocumentKind::Invoice: return QStringLiteral("invoices");
    }
    return {};
}

// The order is that of the columns without_tax_1 to without_tax_4 and vat_1 to vat_4.
// storeTotals() walks this list twice, so reordering it would put amounts under the wrong code.
const QStringList vatCodes = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                              QStringLiteral("4")};

}  // namespace

DocumentLines::DocumentLines(const Database &database) : m_database(database) {}

// The query that uses this list must give the document table the alias d. The order is a contract
// with totalsJson() and totalWithTax(): both totals, then four amounts without tax, then four VAT
// amounts.
QString DocumentLines::totalsColumns()
{
    return QStringLiteral("d.total_without_tax, d.total_vat, d.without_tax_1, d.without_tax_2,"
                          " d.without_tax_3, d.without_tax_4, d.vat_1, d.vat_2, d.vat_3, d.vat_4");
}

// Takes the index at which totalsColumns() begins in the query and adds the two totals found
// there. The total with tax has no column of its own, so it cannot disagree with its parts.
qint64 DocumentLines::totalWithTax(const QSqlQuery &row, int firstColumn)
{
    return row.value(firstColumn).toLongLong() + row.value(firstColumn + 1).toLongLong();
}

// The first column is where totalsColumns() starts in the caller's SELECT. If it is 5, the totals
// are in columns 5 and 6, the amounts without tax in 7 to 10 and the VAT amounts in 11 to 14.
QJsonObject DocumentLines::totalsJson(const QSqlQuery &row, int firstColumn, bool perVatCode)
{
    QJsonObject totals{
        {"total_without_tax", money::centsText(row.value(firstColumn).toLongLong())},
        {"total_vat", money::centsText(row.value(firstColumn + 1).toLongLong())},
        {"total_with_tax", money::centsText(totalWithTax(row, firstColumn))},
    };
    if (perVatCode) {
        // Continuing with a first column of 5, i = 2 reads column 9 for amount_without_tax_3 and
        // column 13 for amount_vat_3.
        for (int i = 0; i < 4; ++i) {
            totals.insert(QStringLiteral("amount_without_tax_%1").arg(i + 1),
                          money::centsText(row.value(firstColumn + 2 + i).toLongLong()));
            totals.insert(QStringLiteral("amount_vat_%1").arg(i + 1),
                          money::centsText(row.value(firstColumn + 6 + i).toLongLong()));
        }
    }
    return totals;
}

void DocumentLines::storeTotals(DocumentKind kind, qint64 documentId, const DocumentTotals &totals) const
{
    QVariantList values{totals.totalWithoutTax, totals.totalVat};
    // A VAT code that no line uses is missing from the totals, and value() then gives the type's
    // default instead of failing.
    for (const QString &code : vatCodes)
        values << totals.withoutTaxByVatCode.value(code);
    for (const QString &code : vatCodes)
        values << totals.vatByVatCode.value(code);
    // The id comes last because the WHERE clause follows the ten assignments.
    values << documentId;
    m_database.run(QStringLiteral("UPDATE %1 SET total_without_tax = ?, total_vat = ?,"
                                  " without_tax_1 = ?, without_tax_2 = ?, without_tax_3 = ?,"
                                  " without_tax_4 = ?, vat_1 = ?, vat_2 = ?, vat_3 = ?, vat_4 = ?"
                                  " WHERE id = ?")
                       .arg(tableName(kind)),
                   values);
}

// Deletes the old lines, then inserts and prices the new ones, so the list must be complete and
// not only hold the changes. No transaction is opened here: the caller must run this inside
// Database::inTransaction(), since a refusal or an SQL error comes after the old lines are gone.
// An empty list leaves the document without lines.
DocumentTotals DocumentLines::replace(DocumentKind kind, qint64 documentId, const QList<NewLine> &lines,
                                      const std::optional<RebateRates> &rebate,
                                      const QString &createdAt) const
{
    m_database.run(QStringLiteral("DELETE FROM document_lines WHERE document_kind = ? AND document_id = ?"),
                   {kindName(kind), documentId});
    QList<LineToPrice> toPrice;
    QList<PricedLine> priced;
    int itemNumber = 0;
    for (const NewLine &line : lines) {
        // The VAT rate is read by the same parser as amounts, so it reaches the pricing in
        // hundredths. A rate that cannot be parsed is priced as 0, while the row below keeps its
        // original text.
        const LineToPrice input{line.unitPrice, line.quantity, line.article.salesPackaging,
                                line.article.vatCode, money::parseCents(line.article.vatRate).value_or(0)};
        const PricedLine result = Pricing::priceLine(input, rebate);
        // Both lists grow together, so that Pricing::totals() receives each input with its result
        // at the same index.
        toPrice << input;
        priced << result;
        // The article's code, name, packaging and VAT are copied into the row, so a later change
        // in the catalogue does not alter the document. Items are numbered from 1 in list order:
        // three lines get 1, 2 and 3.
        m_database.run(
            QStringLiteral("INSERT INTO document_lines (document_kind, document_id, no_item, article_id,"
                           " article_code, article_name, article_packaging, quantity, unit_price,"
                           " net_unit_price, total_without_tax, vat_code, vat_rate, created_at)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {kindName(kind), documentId, ++itemNumber, line.article.id, line.article.code,
             line.article.name, line.article.salesPackaging, line.quantity,
             money::priceText(line.unitPrice), money::priceText(result.netUnitPrice),
             result.totalWithoutTaxCents, line.article.vatCode, line.article.vatRate, createdAt});
    }
    const DocumentTotals totals = Pricing::totals(toPrice, priced);
    // One document stays within what a payment may give, so that it can be paid.
    if (totals.totalWithTax() > money::largestCents)
        throw ApiError::badRequest(QStringLiteral("Le total TTC du document dépasse %1 €")
                                       .arg(money::centsText(money::largestCents)));
    storeTotals(kind, documentId, totals);
    return totals;
}

// Amounts are carried over as they are, so the target keeps the prices and rebate of the source
// even if the client's rebate has changed since. Lines the target already has are not removed, so
// it should have none, or their item numbers would be repeated.
void DocumentLines::copy(DocumentKind from, qint64 fromId, DocumentKind to, qint64 toId) const
{
    // The first two placeholders are selected as constants and become the new kind and document
    // id. The id column is left out, so SQLite assigns new ids, while the item numbers and
    // creation times stay those of the source.
    m_database.run(
        QStringLiteral("INSERT INTO document_lines (document_kind, document_id, no_item, article_id,"
                       " article_code, article_name, article_packaging, quantity, unit_price,"
                       " net_unit_price, total_without_tax, vat_code, vat_rate, created_at)"
                       " SELECT ?, ?, no_item, article_id, article_code, article_name, article_packaging,"
                       " quantity, unit_price, net_unit_price, total_without_tax, vat_code, vat_rate,"
                       " created_at FROM document_lines WHERE document_kind = ? AND document_id = ?"
                       " ORDER BY no_item"),
        {kindName(to), toId, kindName(from), fromId});
    // The source id is bound first because the inner SELECT comes before the outer WHERE. If the
    // source row does not exist, the SELECT yields NULLs, which the NOT NULL columns refuse, and
    // run() throws.
    m_database.run(QStringLiteral("UPDATE %1 SET (total_without_tax, total_vat, without_tax_1,"
                                  " without_tax_2, without_tax_3, without_tax_4, vat_1, vat_2, vat_3,"
                                  " vat_4) = (SELECT total_without_tax, total_vat, without_tax_1,"
                                  " without_tax_2, without_tax_3, without_tax_4, vat_1, vat_2, vat_3,"
                                  " vat_4 FROM %2 WHERE id = ?) WHERE id = ?")
                       .arg(tableName(to), tableName(from)),
                   {fromId, toId});
}

// Gives the lines by item number, or an empty array for a document without lines. The extra
// members are the same on each line, which lets a caller add what depends on the kind of document.
QJsonArray DocumentLines::json(DocumentKind kind, qint64 documentId, const QJsonObject &extraMembers) const
{
    QSqlQuery rows = m_database.run(
        QStringLiteral("SELECT id, no_item, article_id, article_code, article_name, article_packaging,"
                       " quantity, unit_price, net_unit_price, total_without_tax, vat_code, vat_rate,"
                       " created_at FROM document_lines WHERE document_kind = ? AND document_id = ?"
                       " ORDER BY no_item"),
        {kindName(kind), documentId});
    QJsonArray lines;
    while (rows.next()) {
        QJsonObject line{
            {"id", rows.value(0).toLongLong()},
            {"article_id", rows.value(2).toLongLong()},
            {"article_code", rows.value(3).toString()},
            {"article_name", rows.value(4).toString()},
            {"article_packaging", rows.value(5).toLongLong()},
            {"quantity", QString::number(rows.value(6).toLongLong())},
            {"vat_code", rows.value(10).toString()},
            // The price before rebate: the cash desk applies the client's rebate again.
            {"unit_price_without_tax", rows.value(7).toString()},
            {"net_unit_price", rows.value(8).toString()},
            {"total_without_tax", money::centsText(rows.value(9).toLongLong())},
            {"created_at", rows.value(12).toString()},
            {"vat", QJsonObject{{"code", rows.value(10).toString()}, {"rate", rows.value(11).toString()}}},
            {"rate", rows.value(11).toString()},
            {"no_item", rows.value(1).toLongLong()},
        };
        // Inserted last, so an extra member with the name of an existing one replaces it.
        for (auto it = extraMembers.begin(); it != extraMembers.end(); ++it)
            line.insert(it.key(), it.value());
        lines.append(line);
    }
    return lines;
}
