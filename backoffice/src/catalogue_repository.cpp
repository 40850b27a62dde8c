/*
 * Reads articles, VAT rates and payment methods from the database and shapes them as JSON or small
 * structs. The article queries that answer in JSON share loadArticles, which fixes the columns and
 * the order; the callers add only a condition and its values. A search tries an exact code first
 * and goes to the words only when that finds nothing. Nothing is cached, so each call sees the
 * current tables.
 */
#include "catalogue_repository.h"

#include "database.h"
#include "money.h"
#include "search_text.h"

CatalogueRepository::CatalogueRepository(const Database &database) : m_database(database) {}

// `condition` and `tail` become part of the SQL text, so only fixed fragments belong there and
// what comes from a client goes in `values`. Those are bound in order: first the placeholders of
// `condition`, then those of `tail`.
QList<QJsonObject> CatalogueRepository::loadArticles(const QString &condition, const QVariantList &values,
                                                     const QString &tail) const
{
    QSqlQuery rows = m_database.run(
        QStringLiteral("SELECT a.id, a.code, a.ean, a.name, a.price, a.sales_packaging, v.code, v.rate"
                       " FROM articles a JOIN vats v ON v.id = a.vat_id ")
            + condition + QStringLiteral(" ORDER BY a.code") + tail,
        values);
    QList<QJsonObject> articles;
    while (rows.next()) {
        articles.append(QJsonObject{
            {"id", rows.value(0).toLongLong()},
            {"code", rows.value(1).toString()},
            {"ean", rows.value(2).toString()},
            {"name", rows.value(3).toString()},
            {"price", rows.value(4).toString()},
            {"sales_packaging", rows.value(5).toLongLong()},
            {"vat", QJsonObject{{"code", rows.value(6).toString()}, {"rate", rows.value(7).toString()}}},
        });
    }
    return articles;
}

std::optional<QJsonObject> CatalogueRepository::article(qint64 id) const
{
    const auto found = loadArticles(QStringLiteral("WHERE a.id = ?"), {id});
    return found.isEmpty() ? std::nullopt : std::optional(found.first());
}

std::optional<QJsonObject> CatalogueRepository::articleByScanCode(const QString &code) const
{
    // The same text is tried as EAN and as code, hence bound twice. If it matches several
    // articles, the first by code is given.
    const auto found = loadArticles(QStringLiteral("WHERE a.ean = ? OR a.code = ? COLLATE NOCASE"),
                                    {code.trimmed(), code.trimmed()});
    return found.isEmpty() ? std::nullopt : std::optional(found.first());
}

QJsonArray CatalogueRepository::searchArticles(const QString &query) const
{
    if (const auto exact = articleByScanCode(query))
        return QJsonArray{*exact};
    const QStringList words = search_text::queryWords(query);
    // One value for each word, then the limit last, because LIMIT ? is the last placeholder in the
    // statement.
    QVariantList values(words.cbegin(), words.cend());
    values << searchLimit;
    QJsonArray found;
    for (const QJsonObject &article :
         loadArticles(QStringLiteral("WHERE ") + search_text::containsEveryWord(QStringLiteral("a.search_text"), words.size()),
                      values, QStringLiteral(" LIMIT ?")))
        found.append(article);
    return found;
}

qint64 CatalogueRepository::addArticle(const NewArticle &article) const
{
    // The VAT id is looked up by code within the insert; an unknown code gives NULL there.
    // search_text is built from code, EAN and name here, so any other change to those columns must
    // rebuild it or searches miss the new words.
    return m_database
        .run(QStringLiteral("INSERT INTO articles (code, ean, name, price, sales_packaging, vat_id, search_text)"
                            " VALUES (?, ?, ?, ?, ?, (SELECT id FROM vats WHERE code = ?), ?)"),
             {article.code, article.ean, article.name, article.price, article.salesPackaging, article.vatCode,
              search_text::searchText({article.code, article.ean, article.name})})
        .lastInsertId()
        .toLongLong();
}

std::optional<ArticleFacts> CatalogueRepository::articleFacts(qint64 id) const
{
    QSqlQuery row = m_database.run(
        QStringLiteral("SELECT a.code, a.name, a.sales_packaging, v.code, v.rate"
                       " FROM articles a JOIN vats v ON v.id = a.vat_id WHERE a.id = ?"),
        {id});
    if (!row.next())
        return std::nullopt;
    return ArticleFacts{id, row.value(0).toString(), row.value(1).toString(),
                        row.value(2).toLongLong(), row.value(3).toString(), row.value(4).toString()};
}

QJsonArray CatalogueRepository::vats() const
{
    QSqlQuery rows = m_database.run(QStringLiteral("SELECT id, code, rate FROM vats ORDER BY code"));
    QJsonArray vats;
    while (rows.next()) {
        vats.append(QJsonObject{{"id", rows.value(0).toLongLong()},
                                {"code", rows.value(1).toString()},
                                {"rate", rows.value(2).toString()}});
    }
    return vats;
}

std::optional<std::pair<qint64, QString>> CatalogueRepository::vatForRate(qint64 rateHundredths) const
{
    QSqlQuery rows = m_database.run(QStringLiteral("SELECT id, code, rate FROM vats"));
    while (rows.next()) {
        // Compared as numbers, since the table holds text and one rate can be spelled several
        // ways. A rate that does not parse never equals the argument and is passed over.
        if (money::parseCents(rows.value(2).toString()) == rateHundredths)
            return std::pair{rows.value(0).toLongLong(), rows.value(1).toString()};
    }
    return std::nullopt;
}

QJsonArray CatalogueRepository::paymentMethods() const
{
    QSqlQuery rows = m_database.run(QStringLiteral("SELECT id, label FROM payment_methods ORDER BY id"));
    QJsonArray methods;
    while (rows.next())
        methods.append(QJsonObject{{"id", rows.value(0).toLongLong()}, {"label", rows.value(1).toString()}});
    return methods;
}

std::optional<PaymentKind> CatalogueRepository::paymentKind(qint64 paymentMethodId) const
{
    // A kind outside the four below gives absent, so a new kind in the table needs a branch here
    // and a PaymentKind value.
    const QString kind = m_database.scalar(
        QStringLiteral("SELECT kind FROM payment_methods WHERE id = ?"), {paymentMethodId}).toString();
    if (kind == QLatin1String("cash"))
        return PaymentKind::Cash;
    if (kind == QLatin1String("cheque"))
        return PaymentKind::Cheque;
    if (kind == QLatin1String("card"))
        return PaymentKind::Card;
    if (kind == QLatin1String("transfer"))
        return PaymentKind::Transfer;
    return std::nullopt;
}
