/*
 * Turns a JSON payment into database records and reads them back. The body, the client, the lines
 * and their total are checked before the transaction opens; inside it each line is tied to an
 * invoice, a pending one being converted on the way, and lowers what that invoice still owes. The
 * amounts per method, the cash overflow and the credit build up along the lines and are written to
 * the payment at the end. Refusals are thrown as ApiError, also from within the transaction, which
 * must then undo the lines already applied.
 */
#include "payment_service.h"

#include "api_error.h"
#include "database.h"
#include "dates.h"
#include "money.h"

#include <QJsonArray>
#include <QSet>

#include <cmath>
#include <numeric>

namespace {

// Absent when the member is missing, null, a text or a number with a fraction: 12 and 12.0 are
// taken, "12" and 12.5 are not. An explicit null therefore counts as not given.
std::optional<qint64> integerMember(const QJsonObject &object, const char *name)
{
    const QJsonValue value = object[QLatin1String(name)];
    if (!value.isDouble() || std::trunc(value.toDouble()) != value.toDouble())
        return std::nullopt;
    return value.toInteger();
}

// An amount as the cash desk sends it (a text, exactly as typed) or as a JSON number.
QString amountText(const QJsonValue &amount)
{
    if (amount.isString())
        return amount.toString();
    // A JSON number goes through its shortest text, so 0.005 keeps its third decimal and is
    // refused like the typed text. Any other type gives an empty text, which isWrittenToTheCent
    // refuses as well.
    return amount.isDouble() ? money::shortestText(amount.toDouble()) : QString();
}

}  // namespace

qint64 PaymentService::amountOf(const QJsonValue &amount, int position)
{
    // An amount that is not written to the cent is never rounded into one: "0.005" is not 0.01.
    const QString text = amountText(amount);
    if (!money::isWrittenToTheCent(text))
        throw ApiError::unprocessable(
            QStringLiteral("Ligne %1 : montant %2 illisible : un nombre à deux décimales au plus est attendu")
                .arg(position)
                .arg(ApiError::quoted(text)));
    // The text is already known to be a plain number, so only its size can make parseCents fail;
    // that is why the message speaks of the limit alone.
    const auto cents = money::parseCents(text);
    if (!cents)
        throw ApiError::badRequest(QStringLiteral("Ligne %1 : montant hors limites (%2 € au plus)")
                                       .arg(position)
                                       .arg(money::centsText(money::largestCents)));
    // A sign and zero pass the check of the written form, so they are refused here. pay relies on
    // this: a negative line would raise the remaining amount instead of lowering it.
    if (*cents <= 0)
        throw ApiError::unprocessable(
            QStringLiteral("Ligne %1 : le montant %2 doit être positif").arg(position).arg(ApiError::quoted(text)));
    return *cents;
}

PaymentService::PaymentService(const Database &database, Clock clock)
    : m_database(database), m_clock(clock), m_clients(database), m_catalogue(database),
      m_sales(database, clock)
{
}

QList<PaymentService::Line> PaymentService::readLines(const QJsonValue &lines) const
{
    if (!lines.isArray() || lines.toArray().isEmpty())
        throw ApiError::badRequest(QStringLiteral("Le paiement n'a aucune ligne (paymentLines)"));
    QList<Line> result;
    int position = 0;
    for (const QJsonValue &value : lines.toArray()) {
        ++position;
        // A value that is not an object becomes an empty one, so it is refused just below for its
        // payment method.
        const QJsonObject object = value.toObject();
        Line line;
        const auto methodId = integerMember(object, "payment_method_id");
        // A missing identifier and an unknown one both end without a kind, and so share one
        // refusal.
        const auto kind = methodId ? m_catalogue.paymentKind(*methodId) : std::nullopt;
        if (!kind)
            throw ApiError::badRequest(QStringLiteral("Ligne %1 : mode de paiement inconnu").arg(position));
        line.methodId = *methodId;
        line.kind = *kind;

        line.amount = amountOf(object["payment_amount"], position);

        line.invoiceId = integerMember(object, "invoiceId");
        line.pendingId = integerMember(object, "invoicePendingId");
        // The two sides are equal when both identifiers are given or neither is, the two cases to
        // refuse.
        if (line.invoiceId.has_value() == line.pendingId.has_value())
            throw ApiError::badRequest(
                QStringLiteral("Ligne %1 : indiquez soit une facture (invoiceId), soit une facture en attente"
                               " (invoicePendingId)")
                    .arg(position));
        result.append(line);
    }
    return result;
}

// Finds the invoice a line pays and checks that it belongs to the client. It must run inside pay's
// transaction, because a pending invoice is turned into a real one here and that must vanish if a
// later line is refused.
qint64 PaymentService::invoiceToPay(const Line &line, qint64 clientId) const
{
    if (line.pendingId) {
        const QVariant owner = m_database.scalar(
            QStringLiteral("SELECT client_id FROM invoices_pending WHERE id = ?"), {*line.pendingId});
        if (!owner.isValid())
            throw ApiError::notFound(QStringLiteral("Facture en attente %1 introuvable").arg(*line.pendingId));
        // Ownership is checked before the conversion, so another client's pending invoice is never
        // touched.
        if (owner.toLongLong() != clientId)
            throw ApiError::badRequest(
                QStringLiteral("La facture en attente %1 n'appartient pas à ce client").arg(*line.pendingId));
        return m_sales.invoiceFromPendingInTransaction(*line.pendingId);
    }
    const QVariant owner = m_database.scalar(
        QStringLiteral("SELECT client_id FROM invoices WHERE id = ?"), {*line.invoiceId});
    if (!owner.isValid())
        throw ApiError::notFound(QStringLiteral("Facture %1 introuvable").arg(*line.invoiceId));
    if (owner.toLongLong() != clientId)
        throw ApiError::badRequest(QStringLiteral("La facture %1 n'appartient pas à ce client").arg(*line.invoiceId));
    return *line.invoiceId;
}

qint64 PaymentService::pay(const QJsonValue &body) const
{
    if (!body.isObject())
        throw ApiError::badRequest(QStringLiteral("Le corps de la requête doit être un objet JSON"));
    const auto clientId = integerMember(body.toObject(), "clientId");
    if (!clientId)
        throw ApiError::badRequest(QStringLiteral("Le client (clientId) est obligatoire"));
    if (!m_clients.facts(*clientId))
        throw ApiError::notFound(QStringLiteral("Client %1 introuvable").arg(*clientId));
    const QList<Line> lines = readLines(body.toObject()["paymentLines"]);
    // Each line is at most 100,000,000,000 cents, so it would take some 92 million lines to
    // overflow this 64-bit sum.
    const qint64 total = std::accumulate(lines.begin(), lines.end(), qint64(0),
                                         [](qint64 sum, const Line &line) { return sum + line.amount; });
    // The limit holds for the whole payment too: two lines of 600,000,000 € each pass on their own
    // but are refused together.
    if (total > money::largestCents)
        throw ApiError::badRequest(QStringLiteral("Le paiement dépasse %1 € au total")
                                       .arg(money::centsText(money::largestCents)));

    qint64 paymentId = 0;
    m_database.inTransaction([&] {
        // The clock is read once, so the dates stored and the year in the payment's code agree
        // even around midnight.
        const QDateTime now = m_clock();
        // The row goes in first with an empty code and zero amounts, because the payment lines and
        // the code both need its id; the final UPDATE fills it in.
        QSqlQuery insert = m_database.run(
            QStringLiteral("INSERT INTO payments (code, client_id, paid_on, payment_date, cash, cheque, card,"
                           " transfer, remaining_amount, cash_overflow, credited)"
                           " VALUES ('', ?, ?, ?, 0, 0, 0, 0, 0, 0, 0)"),
            {*clientId, dates::isoDay(now.date()), dates::frenchDate(now.date())});
        paymentId = insert.lastInsertId().toLongLong();

        // One sum per payment kind, indexed by the kind's integer value, which must therefore stay
        // between 0 and 3.
        qint64 given[4] = {0, 0, 0, 0};
        qint64 cashOverflow = 0;
        qint64 credited = 0;
        QList<qint64> invoicesPaid;
        for (const Line &line : lines) {
            const qint64 invoiceId = invoiceToPay(line, *clientId);
            // Read again for each line, so a second line on the same invoice sees what the first
            // one left.
            const qint64 remaining = m_database.scalar(
                QStringLiteral("SELECT remaining_amount FROM invoices WHERE id = ?"), {invoiceId}).toLongLong();
            // A document settled before this payment takes nothing more. One this payment has just
            // settled may take a further line: that surplus is cash handed back or credit.
            if (remaining <= 0 && !invoicesPaid.contains(invoiceId))
                throw ApiError::conflict(QStringLiteral("La facture %1 est déjà réglée : rien à payer")
                                             .arg(m_database.scalar(QStringLiteral("SELECT number FROM invoices WHERE id = ?"),
                                                                    {invoiceId}).toString()));
            // With 100.00 due, a card line of 60.00 leaves 40.00; a cash line of 50.00 then
            // applies 40.00 and has a surplus of 10.00. A further line would find 0 remaining,
            // apply nothing and be all surplus.
            const qint64 applied = std::min(line.amount, remaining);
            const qint64 surplus = line.amount - applied;
            m_database.run(QStringLiteral("UPDATE invoices SET remaining_amount = ? WHERE id = ?"),
                           {remaining - applied, invoiceId});
            m_database.run(QStringLiteral("INSERT INTO payment_lines (payment_id, payment_method_id, invoice_id,"
                                          " amount_given, amount_applied) VALUES (?, ?, ?, ?, ?)"),
                           {paymentId, line.methodId, invoiceId, line.amount, applied});
            // The full amount is counted here, surplus included; the cash overflow is taken off
            // only when the payment is updated.
            given[int(line.kind)] += line.amount;
            (line.kind == PaymentKind::Cash ? cashOverflow : credited) += surplus;
            // Each invoice is listed once, or the sum of what is still due would count it twice.
            // The list also tells an invoice settled by this payment from one settled before.
            if (!invoicesPaid.contains(invoiceId))
                invoicesPaid << invoiceId;
        }

        // Summed after the last line, since several lines may lower the same invoice.
        qint64 stillDue = 0;
        for (const qint64 invoiceId : invoicesPaid)
            stillDue += m_database.scalar(QStringLiteral("SELECT remaining_amount FROM invoices WHERE id = ?"),
                                          {invoiceId}).toLongLong();
        if (credited > 0)
            m_clients.addToBalance(*clientId, credited);
        // Cash is stored net of what is handed back: 50.00 given with 10.00 of overflow is stored
        // as 40.00. The other methods keep the full amount, their surplus being the credit.
        // Payment 42 made in 2025 gets the code RG2025-000042; an id longer than six digits is
        // written whole.
        m_database.run(
            QStringLiteral("UPDATE payments SET code = ?, cash = ?, cheque = ?, card = ?, transfer = ?,"
                           " remaining_amount = ?, cash_overflow = ?, credited = ? WHERE id = ?"),
            {QStringLiteral("RG%1-%2").arg(now.date().year()).arg(paymentId, 6, 10, QLatin1Char('0')),
             given[int(PaymentKind::Cash)] - cashOverflow, given[int(PaymentKind::Cheque)],
             given[int(PaymentKind::Card)], given[int(PaymentKind::Transfer)], stillDue, cashOverflow,
             credited, paymentId});
    });
    return paymentId;
}

std::optional<QJsonObject> PaymentService::payment(qint64 id) const
{
    QSqlQuery row = m_database.run(
        QStringLiteral("SELECT client_id, code, payment_date, cash, cheque, card, transfer,"
                       " remaining_amount, cash_overflow, credited FROM payments WHERE id = ?"),
        {id});
    // No row means an unknown payment, which is left to the caller to report.
    if (!row.next())
        return std::nullopt;
    // The values are read by position, so their numbers must follow the column order of the SELECT
    // above. The cheque column goes out under the name "check".
    return QJsonObject{
        {"id", id},
        {"client_id", row.value(0).toLongLong()},
        {"code", row.value(1).toString()},
        {"payment_date", row.value(2).toString()},
        {"cash", money::centsText(row.value(3).toLongLong())},
        {"check", money::centsText(row.value(4).toLongLong())},
        {"card", money::centsText(row.value(5).toLongLong())},
        {"transfer", money::centsText(row.value(6).toLongLong())},
        {"remaining_amount", money::centsText(row.value(7).toLongLong())},
        {"cash_overflow", money::centsText(row.value(8).toLongLong())},
        {"credited", money::centsText(row.value(9).toLongLong())},
    };
}
