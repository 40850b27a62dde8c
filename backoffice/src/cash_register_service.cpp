/*
 * Computes the day's register record from invoices, payments and cost lines, and replaces the
 * day's cost lines from JSON. Nothing is kept between calls: each figure is read again from the
 * database, with the day taken from the clock. Amounts are whole cents inside and become text only
 * in the JSON. Incoming costs go through readCostRow one by one, which checks and completes each
 * from the catalogue, before replaceTodayCosts opens its transaction; a refusal is an ApiError
 * thrown before that point, so the stored lines stay untouched.
 */
#include "cash_register_service.h"

#include "api_error.h"
#include "database.h"
#include "dates.h"
#include "money.h"

// One cost line once checked, ready to insert. Amounts are in cents, amount includes the VAT, and
// vatId stays 0 when no known VAT has the rate.
struct CashRegisterService::CostRow
{
    qint64 costId = 0;
    QString code;
    QString description;
    QString pieceNumber;
    qint64 amount = 0;
    qint64 vatId = 0;
    QString vatCode;
    QString vatRate;
    qint64 vatAmount = 0;
};

namespace {

constexpr qsizetype longestCostText = 200;

// Gives a member as trimmed text whether the client sent a JSON string or a number. A missing
// member, null or another type gives an empty string, which readCostRow treats as not filled in.
QString memberText(const QJsonObject &row, const char *name)
{
    const QJsonValue value = row[QLatin1String(name)];
    if (value.isDouble())
        return money::shortestText(value.toDouble());
    return value.toString().trimmed();
}

}  // namespace

CashRegisterService::CashRegisterService(const Database &database, Clock clock)
    : m_database(database), m_clock(std::move(clock)), m_catalogue(database)
{
}

// Columns are read by position, so callers pick a sum by its index in their SELECT, and `columns`
// must not exceed the number selected. With no rows the sums are all 0.
QList<money::WideCents> CashRegisterService::columnSums(const QString &select, const QVariantList &values,
                                                       int columns) const
{
    // Summed here on 128 bits rather than with SQLite's SUM, which stops with an overflow past
    // 64 bits and would leave the register unreadable for the rest of the day.
    QList<money::WideCents> sums(columns, 0);
    QSqlQuery rows = m_database.run(select, values);
    while (rows.next()) {
        for (int column = 0; column < columns; ++column)
            sums[column] += rows.value(column).toLongLong();
    }
    return sums;
}

std::optional<QJsonObject> CashRegisterService::cashRegister(qint64 id, const SessionUser &cashier) const
{
    if (id != registerId)
        return std::nullopt;
    // The clock is read once, so that the figures below belong to the same day even if midnight
    // passes meanwhile.
    const QDate today = m_clock().date();
    const QString day = dates::isoDay(today);

    // Index map used below: 0 and 1 are the totals, 2 to 5 the amounts without tax for codes 1 to
    // 4, 6 to 9 their VAT, 10 what is still owed.
    const QList<money::WideCents> sales = columnSums(
        QStringLiteral("SELECT total_without_tax, total_vat, without_tax_1, without_tax_2, without_tax_3,"
                       " without_tax_4, vat_1, vat_2, vat_3, vat_4, remaining_amount"
                       " FROM invoices WHERE issued_on = ?"),
        {day}, 11);
    const QList<money::WideCents> takings = columnSums(
        QStringLiteral("SELECT cash, cheque, card, transfer FROM payments WHERE paid_on = ?"), {day}, 4);
    const QList<money::WideCents> fees = columnSums(
        QStringLiteral("SELECT amount, vat_amount FROM cash_register_lines WHERE cash_register_id = ? AND day = ?"),
        {registerId, day}, 2);
    // What is still owed on invoices issued before today. Today's own share is sales[10], so
    // new_credit adds the two without counting an invoice twice.
    const money::WideCents oldCredit = columnSums(
        QStringLiteral("SELECT remaining_amount FROM invoices WHERE issued_on < ?"), {day}, 1)[0];

    const auto text = [](money::WideCents amount) { return QJsonValue(money::centsText(amount)); };
    const money::WideCents cash = takings[0];
    const money::WideCents cheque = takings[1];
    const money::WideCents feesWithTax = fees[0];
    const money::WideCents unpaid = sales[10];

    QJsonObject record{
        {"id", registerId},
        {"employee_id", cashier.id},
        {"number", "001"},
        {"employee_code", cashier.employeeCode},
        {"employee_name", cashier.employeeName},
        {"opening_date", dates::frenchDate(today)},
        {"closing_date", QJsonValue::Null},
        {"week", today.weekNumber()},
        {"tax", text(sales[1])},
        {"total_without_tax", text(sales[0])},
        {"total_with_tax", text(sales[0] + sales[1])},
        {"total_payments", text(cash + cheque + takings[2] + takings[3])},
        {"cash", text(cash)},
        {"check", text(cheque)},
        {"card", text(takings[2])},
        {"cash_report", text(cash - feesWithTax)},
        {"cheque_report", text(cheque)},
        {"fees_ht", text(feesWithTax - fees[1])},
        {"fees_ttc", text(feesWithTax)},
        {"fees_tva", text(fees[1])},
        {"fees_ns", text(0)},
        {"total_fees", text(feesWithTax)},
        {"sales_fees", text(0)},
        {"refund_cash", text(0)},
        {"refund_cb", text(0)},
        {"refund_cheque", text(0)},
        {"credit_days", text(0)},
        {"old_credit", text(oldCredit)},
        {"unpaid", text(unpaid)},
        {"new_credit", text(oldCredit + unpaid)},
    };
    QSqlQuery rates = m_database.run(QStringLiteral("SELECT code, rate FROM vats"));
    while (rates.next())
        record.insert(QStringLiteral("rate_%1").arg(rates.value(0).toString()), rates.value(1).toString());
    // Fills the four fixed codes even when vats lacks one, so these twelve members are there
    // whatever the table holds. For code 2, sales[3] is the amount without tax and sales[7] its
    // VAT.
    for (int code = 1; code <= 4; ++code) {
        if (!record.contains(QStringLiteral("rate_%1").arg(code)))
            record.insert(QStringLiteral("rate_%1").arg(code), "0.00");
        record.insert(QStringLiteral("amount_without_tax_%1").arg(code), text(sales[1 + code]));
        record.insert(QStringLiteral("amount_vat_%1").arg(code), text(sales[5 + code]));
    }
    return record;
}

QJsonArray CashRegisterService::todayCostLines() const
{
    // The code, rate and VAT come from the line itself rather than from the catalogue, so a later
    // catalogue change leaves lines already entered as they were.
    QSqlQuery rows = m_database.run(
        QStringLiteral("SELECT id, cost_id, vat_id, cost_code, description, no_piece, amount, vat_code,"
                       " vat_rate, vat_amount FROM cash_register_lines"
                       " WHERE cash_register_id = ? AND day = ? ORDER BY id"),
        {registerId, dates::isoDay(m_clock().date())});
    QJsonArray lines;
    while (rows.next()) {
        lines.append(QJsonObject{
            {"id", rows.value(0).toLongLong()},
            {"cash_register_id", registerId},
            {"cost_id", rows.value(1).toLongLong()},
            {"vat_id", rows.value(2).toLongLong()},
            {"cash_register_code", "001"},
            {"cost_code", rows.value(3).toString()},
            {"description", textOrNull(rows.value(4))},
            {"libel", textOrNull(rows.value(4))},
            {"no_piece", rows.value(5).toString()},
            {"amount", money::centsText(rows.value(6).toLongLong())},
            {"vat_code", rows.value(7).toString()},
            {"vat_rate", rows.value(8).toString()},
            {"vat_amount", money::centsText(rows.value(9).toLongLong())},
        });
    }
    return lines;
}

QJsonArray CashRegisterService::costCatalogue() const
{
    QSqlQuery rows = m_database.run(QStringLiteral("SELECT id, code, label, tax_rate FROM cost_catalogue ORDER BY code"));
    QJsonArray costs;
    while (rows.next()) {
        costs.append(QJsonObject{
            {"id", rows.value(0).toLongLong()},
            {"code", rows.value(1).toString()},
            {"label", rows.value(2).toString()},
            {"piece_number", QJsonValue::Null},
            {"amount", QJsonValue::Null},
            {"tax_rate", rows.value(3).toString()},
            {"tax_amount", QJsonValue::Null},
        });
    }
    return costs;
}

// Returns absent for a blank row, throws for a bad one, and otherwise gives a row complete with
// its VAT. `position` only serves the message.
std::optional<CashRegisterService::CostRow> CashRegisterService::readCostRow(const QJsonObject &row,
                                                                             int position) const
{
    CostRow cost;
    cost.code = memberText(row, "code");
    cost.description = memberText(row, "designation");
    cost.pieceNumber = memberText(row, "piece_number");
    const QString amount = memberText(row, "amount");
    const QString taxRate = memberText(row, "tax_rate");
    const QString taxAmount = memberText(row, "tax_amount");
    if (cost.code.isEmpty() && cost.description.isEmpty() && cost.pieceNumber.isEmpty()
        && amount.isEmpty() && taxRate.isEmpty() && taxAmount.isEmpty())
        return std::nullopt;  // a row left empty in the dialog

    const auto refuse = [position](const QString &why) {
        return ApiError::badRequest(QStringLiteral("Frais ligne %1 : %2").arg(position).arg(why));
    };
    if (cost.code.isEmpty())
        throw refuse(QStringLiteral("code manquant"));
    if (cost.pieceNumber.isEmpty())
        throw refuse(QStringLiteral("numéro de pièce manquant"));
    // Only the text received is measured: this runs before an empty description is filled from the
    // catalogue.
    for (const QString *text : {&cost.code, &cost.description, &cost.pieceNumber}) {
        if (text->size() > longestCostText)
            throw refuse(QStringLiteral("texte de plus de %1 caractères").arg(longestCostText));
    }
    const auto parsedAmount = money::parseCents(amount);
    if (!parsedAmount)
        throw refuse(QStringLiteral("montant invalide %1").arg(ApiError::quoted(amount)));
    if (*parsedAmount < 0)
        throw refuse(QStringLiteral("montant négatif %1").arg(ApiError::quoted(amount)));
    cost.amount = *parsedAmount;

    // An unknown code is accepted: costId stays 0 and the description and rate are those received.
    // A known one only fills what was left blank, so what the client typed wins.
    QSqlQuery catalogue = m_database.run(
        QStringLiteral("SELECT id, label, tax_rate FROM cost_catalogue WHERE code = ? COLLATE NOCASE"), {cost.code});
    QString rateText = taxRate;
    if (catalogue.next()) {
        cost.costId = catalogue.value(0).toLongLong();
        if (cost.description.isEmpty())
            cost.description = catalogue.value(1).toString();
        if (rateText.isEmpty())
            rateText = catalogue.value(2).toString();
    }
    // Rates are hundredths of a percent, so "20.00" gives 2000 and the upper bound 10000 is 100 %.
    // No rate from either source counts as 0.
    const auto rate = rateText.isEmpty() ? std::optional<qint64>(0) : money::parseCents(rateText);
    if (!rate || *rate < 0 || *rate > 10000)
        throw refuse(QStringLiteral("taux de TVA invalide %1").arg(ApiError::quoted(rateText)));
    cost.vatRate = money::centsText(*rate);
    if (const auto vat = m_catalogue.vatForRate(*rate)) {
        cost.vatId = vat->first;
        cost.vatCode = vat->second;
    } else {
        // With no VAT at this rate the line keeps its rate, under code "0" and vatId 0.
        cost.vatCode = QStringLiteral("0");
    }

    if (taxAmount.isEmpty()) {
        // Receipts show amounts with tax: the VAT is the part of the amount the rate stands for.
        const qint64 product = cost.amount * *rate;
        const qint64 divisor = 10000 + *rate;
        // Adding half the divisor rounds to the nearest cent, since integer division would cut the
        // fraction off. 10.00 at 20 %: product 2000000, divisor 12000, (2000000 + 6000) / 12000 =
        // 167, so 1.67 of VAT.
        cost.vatAmount = (product + (product >= 0 ? divisor / 2 : -divisor / 2)) / divisor;
    } else if (const auto parsedVat = money::parseCents(taxAmount)) {
        // A VAT amount sent by the client is kept as it is, even if it differs from what the rate
        // gives; only the bounds below apply.
        cost.vatAmount = *parsedVat;
    } else {
        throw refuse(QStringLiteral("montant de TVA invalide %1").arg(ApiError::quoted(taxAmount)));
    }
    // The VAT is a part of the amount: never below zero, never more than the amount itself.
    if (cost.vatAmount < 0 || cost.vatAmount > cost.amount)
        throw refuse(QStringLiteral("montant de TVA %1 impossible pour un montant de %2 €")
                         .arg(money::centsText(cost.vatAmount), money::centsText(cost.amount)));
    return cost;
}

void CashRegisterService::replaceTodayCosts(const QJsonValue &rows) const
{
    if (!rows.isArray())
        throw ApiError::badRequest(QStringLiteral("Le corps de la requête doit être une liste de frais"));
    QList<CostRow> costs;
    int position = 0;
    for (const QJsonValue &row : rows.toArray()) {
        // Counted from 1 and before any test, so blank rows count too and the number in a message
        // is that of the row received.
        ++position;
        if (!row.isObject())
            throw ApiError::badRequest(QStringLiteral("Frais ligne %1 : objet JSON attendu").arg(position));
        if (const auto cost = readCostRow(row.toObject(), position))
            costs.append(*cost);
    }
    const QString day = dates::isoDay(m_clock().date());
    // The rows are all checked by now. Deleting and inserting in one transaction keeps a failed
    // insert from costing the day its earlier lines; a list with no filled row simply clears the
    // day.
    m_database.inTransaction([&] {
        m_database.run(QStringLiteral("DELETE FROM cash_register_lines WHERE cash_register_id = ? AND day = ?"),
                       {registerId, day});
        for (const CostRow &cost : costs) {
            m_database.run(
                QStringLiteral("INSERT INTO cash_register_lines (cash_register_id, day, cost_id, cost_code,"
                               " description, no_piece, amount, vat_id, vat_code, vat_rate, vat_amount)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {registerId, day, cost.costId, cost.code,
                 cost.description.isEmpty() ? QVariant() : QVariant(cost.description), cost.pieceNumber,
                 cost.amount, cost.vatId, cost.vatCode, cost.vatRate, cost.vatAmount});
        }
    });
}
