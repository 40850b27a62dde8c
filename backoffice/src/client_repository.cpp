/*
 * Reads and writes clients in SQLite and shapes them as the JSON objects the API sends. Reads that
 * return whole clients go through load(), which fetches the client rows, then adds the stores with
 * one query and the rebates through a cache that lives for that call. Smaller reads give typed
 * facts and rebate rates instead of JSON. Nothing is cached between calls, so a read sees what the
 * database holds at that moment. The balance is stored as text and converted to cents for
 * arithmetic.
 */
#include "client_repository.h"

#include "api_error.h"
#include "database.h"
#include "dates.h"
#include "money.h"
#include "search_text.h"

#include <stdexcept>
#include <string>

namespace {

// Turns a stored day such as 2024-03-09 into 09/03/2024. The null case is a client without an
// invoice or payment, for whom MAX() over no rows yields NULL.
QJsonValue frenchDateOrNull(const QVariant &isoDay)
{
    if (isoDay.isNull())
        return QJsonValue::Null;
    return dates::frenchDate(QDate::fromString(isoDay.toString(), Qt::ISODate));
}

}  // namespace

ClientRepository::ClientRepository(const Database &database) : m_database(database) {}

// The condition must start with WHERE, or be empty, and names the table by its alias c. The values
// are bound by position, so they follow the order of the placeholders: those of the condition
// first, then those of the tail. Neither text may carry request data, since both are joined into
// the SQL as they are.
QList<QJsonObject> ClientRepository::load(const QString &condition, const QVariantList &values,
                                          const QString &tail) const
{
    QSqlQuery rows = m_database.run(
        QStringLiteral("SELECT c.id, c.code, c.name, c.city, c.email, c.siret, c.address, c.phone,"
                       " c.zip_code, c.balance, c.allowed_credit, c.rebate_id,"
                       " (SELECT MAX(issued_on) FROM invoices WHERE client_id = c.id),"
                       " (SELECT MAX(paid_on) FROM payments WHERE client_id = c.id)"
                       " FROM clients c ")
            + condition + QStringLiteral(" ORDER BY c.code") + tail,
        values);
    // Three lists filled in step: index i means the same client in each. A row skipped in one of
    // them would give later clients the stores or rebate of another.
    QList<QJsonObject> clients;
    QList<qint64> ids;
    QList<QVariant> rebateIds;
    while (rows.next()) {
        const qint64 id = rows.value(0).toLongLong();
        ids.append(id);
        rebateIds.append(rows.value(11));
        clients.append(QJsonObject{
            {"id", id},
            {"code", rows.value(1).toString()},
            {"name", rows.value(2).toString()},
            {"city", rows.value(3).toString()},
            {"email", textOrNull(rows.value(4))},
            {"siret", rows.value(5).toString()},
            {"address", rows.value(6).toString()},
            {"phone", textOrNull(rows.value(7))},
            {"zip_code", rows.value(8).toString()},
            {"last_invoice_date", frenchDateOrNull(rows.value(12))},
            {"last_payment_date", frenchDateOrNull(rows.value(13))},
            {"balance", rows.value(9).toString()},
            {"allowed_credit", rows.value(10).toInt()},
        });
    }
    // The stores of every client found in one query, each rebate read once: a search lists up to
    // a hundred clients, and a few rebates between them.
    const QHash<qint64, QJsonArray> stores = storesOf(ids);
    // The optional is stored even when it is empty, so a rebate id without a row is looked up once
    // and not again for each client that carries it.
    QHash<qint64, std::optional<QJsonObject>> rebates;
    for (qsizetype i = 0; i < clients.size(); ++i) {
        QJsonObject &client = clients[i];
        // A client absent from the hash gets an empty array, so the stores member is present even
        // without stores.
        client.insert("stores", stores.value(ids[i]));
        if (rebateIds[i].isNull())
            continue;
        const qint64 rebateId = rebateIds[i].toLongLong();
        if (!rebates.contains(rebateId))
            rebates.insert(rebateId, rebateJson(rebateId));
        // A client without a rebate, or whose rebate row is missing, has none of these three
        // members; they are left out rather than sent as null. The discount_rate repeats the
        // rebate's own amount, without its cascade steps.
        if (const std::optional<QJsonObject> &rebate = rebates[rebateId]) {
            client.insert("rebate_id", rebateId);
            client.insert("discount_rate", rebate->value("amount"));
            client.insert("rebate", *rebate);
        }
    }
    return clients;
}

QHash<qint64, QJsonArray> ClientRepository::storesOf(const QList<qint64> &clientIds) const
{
    QHash<qint64, QJsonArray> stores;
    if (clientIds.isEmpty())
        return stores;
    // One question mark per id: three clients give IN (?,?,?). Only the number of ids shapes the
    // SQL; the ids themselves are bound.
    QStringList placeholders(clientIds.size(), QStringLiteral("?"));
    QSqlQuery rows = m_database.run(
        QStringLiteral("SELECT s.id, s.code, s.name, s.city, s.address, s.zip_code, s.phone, s.email,"
                       " s.siret, c.code, s.client_id FROM stores s JOIN clients c ON c.id = s.client_id"
                       " WHERE s.client_id IN (%1) ORDER BY s.code")
            .arg(placeholders.join(QLatin1Char(','))),
        QVariantList(clientIds.cbegin(), clientIds.cend()));
    while (rows.next()) {
        const qint64 clientId = rows.value(10).toLongLong();
        // The first store of a client creates its array, and later ones are appended. Rows of
        // different clients may alternate, but the ordering by s.code still holds within each
        // array.
        stores[clientId].append(QJsonObject{
            {"id", rows.value(0).toLongLong()},
            {"client_id", clientId},
            {"client_code", rows.value(9).toString()},
            {"code", rows.value(1).toString()},
            {"name", rows.value(2).toString()},
            {"city", textOrNull(rows.value(3))},
            {"address", textOrNull(rows.value(4))},
            {"address_complementary", QJsonValue::Null},
            {"zip_code", textOrNull(rows.value(5))},
            {"country_code", "FR"},
            {"phone", textOrNull(rows.value(6))},
            {"email", textOrNull(rows.value(7))},
            {"siret", textOrNull(rows.value(8))},
        });
    }
    return stores;
}

// Reads the rebate, then its cascade steps by position, and gives an empty optional when the id
// has no row. The array keeps that order, and rebateRates() passes it on to the pricing. A rebate
// without steps has an empty array.
std::optional<QJsonObject> ClientRepository::rebateJson(qint64 rebateId) const
{
    QSqlQuery rebate = m_database.run(
        QStringLiteral("SELECT code, amount FROM rebates WHERE id = ?"), {rebateId});
    if (!rebate.next())
        return std::nullopt;
    // Steps are sorted by position and not by id, so their order does not depend on when they were
    // inserted.
    QSqlQuery steps = m_database.run(
        QStringLiteral("SELECT id, amount FROM cascade_rebates WHERE rebate_id = ? ORDER BY position"),
        {rebateId});
    QJsonArray cascade;
    while (steps.next()) {
        cascade.append(QJsonObject{{"id", steps.value(0).toLongLong()},
                                   {"rebate_id", rebateId},
                                   {"amount", steps.value(1).toString()}});
    }
    return QJsonObject{{"id", rebateId},
                       {"code", rebate.value(0).toString()},
                       {"amount", rebate.value(1).toString()},
                       {"cascade_rebates", cascade}};
}

std::optional<QJsonObject> ClientRepository::find(qint64 id) const
{
    const QList<QJsonObject> found = load(QStringLiteral("WHERE c.id = ?"), {id});
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

// Calls find() for each id, which keeps the order asked for. An unknown id is skipped and a
// repeated one gives its client twice, so the result can be shorter than the input and must not be
// matched to it by index.
QList<QJsonObject> ClientRepository::findMany(const QList<qint64> &ids) const
{
    QList<QJsonObject> clients;
    for (const qint64 id : ids) {
        if (const auto client = find(id))
            clients.append(*client);
    }
    return clients;
}

QJsonArray ClientRepository::search(const QString &query) const
{
    // A typed code wins over the word search, so a code that is also part of other names does not
    // bring a list. NOCASE folds ASCII letters only, and the UNIQUE constraint on the code is
    // case-sensitive: codes differing only in case can coexist, and the first one is taken.
    const QList<QJsonObject> exact = load(QStringLiteral("WHERE c.code = ? COLLATE NOCASE"), {query.trimmed()});
    if (!exact.isEmpty())
        return QJsonArray{exact.first()};
    const QStringList words = search_text::queryWords(query);
    QVariantList values(words.cbegin(), words.cend());
    // The limit goes last because its placeholder stands in the tail, after the condition. Two
    // words are bound as word, word, 100.
    values << searchLimit;
    QJsonArray found;
    for (const QJsonObject &client :
         load(QStringLiteral("WHERE ") + search_text::containsEveryWord(QStringLiteral("c.search_text"), words.size()),
              values, QStringLiteral(" LIMIT ?")))
        found.append(client);
    return found;
}

// The search text is computed here from code, name and city, so code that changes one of those
// columns must rebuild it too, or search() keeps finding the old words. An absent rebate is bound
// as NULL. A code already taken breaks the UNIQUE constraint, and run() throws.
qint64 ClientRepository::addClient(const NewClient &client) const
{
    return m_database
        .run(QStringLiteral("INSERT INTO clients (code, name, city, email, siret, address, phone, zip_code,"
                            " balance, allowed_credit, payment_days, rebate_id, search_text)"
                            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {client.code, client.name, client.city, client.email, client.siret, client.address,
              client.phone, client.zipCode, client.balance,
              client.allowedCredit ? 1 : 0, client.paymentDays,
              client.rebateId ? QVariant(*client.rebateId) : QVariant(),
              search_text::searchText({client.code, client.name, client.city})})
        .lastInsertId()
        .toLongLong();
}

std::optional<ClientFacts> ClientRepository::facts(qint64 id) const
{
    QSqlQuery row = m_database.run(
        QStringLiteral("SELECT code, name, siret, address, zip_code, city, payment_days"
                       " FROM clients WHERE id = ?"),
        {id});
    if (!row.next())
        return std::nullopt;
    return ClientFacts{id,
                       row.value(0).toString(),
                       row.value(1).toString(),
                       row.value(2).toString(),
                       row.value(3).toString(),
                       row.value(4).toString(),
                       row.value(5).toString(),
                       row.value(6).toInt()};
}

// An unknown client and a client without a rebate both come back from scalar() as a null value, so
// the caller gets an empty optional for either. A rebate id without a row gives the same answer.
std::optional<RebateRates> ClientRepository::rebateRates(qint64 clientId) const
{
    const QVariant rebateId = m_database.scalar(
        QStringLiteral("SELECT rebate_id FROM clients WHERE id = ?"), {clientId});
    if (rebateId.isNull())
        return std::nullopt;
    const auto rebate = rebateJson(rebateId.toLongLong());
    if (!rebate)
        return std::nullopt;
    RebateRates rates{rebate->value("amount").toString(), {}};
    for (const QJsonValue &step : rebate->value("cascade_rebates").toArray())
        rates.cascadeAmounts.append(step["amount"].toString());
    return rates;
}

// Adds in cents and writes the sum back as text: 1250 cents in the balance plus 300 give 1550. The
// read and the write are separate statements and no transaction is opened here, so a caller that
// needs the change to stand or fall with other writes runs it inside Database::inTransaction().
void ClientRepository::addToBalance(qint64 clientId, qint64 cents) const
{
    const QString stored =
        m_database.scalar(QStringLiteral("SELECT balance FROM clients WHERE id = ?"), {clientId}).toString();
    const auto current = money::parseCents(stored);
    // A balance that cannot be read stops the payment: taking it as 0 would wipe the credit.
    if (!current)
        throw std::runtime_error("solde illisible pour le client " + std::to_string(clientId));
    // Tested before the UPDATE, so a refusal leaves the stored balance as it was. A sum exactly
    // equal to the largest amount is accepted.
    if (*current + cents > money::largestCents)
        throw ApiError::badRequest(QStringLiteral("Le crédit du client dépasserait %1 €")
                                       .arg(money::centsText(money::largestCents)));
    m_database.run(QStringLiteral("UPDATE clients SET balance = ? WHERE id = ?"),
                   {money::centsText(*current + cents), clientId});
}
