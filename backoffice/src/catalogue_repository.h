#pragma once

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

class Database;

// What a document line copies from its article.
struct ArticleFacts
{
    qint64 id = 0;
    QString code;
    QString name;
    qint64 salesPackaging = 1;
    QString vatCode;
    QString vatRate;
};

enum class PaymentKind { Cash, Cheque, Card, Transfer };

// An article to add to the catalogue; its VAT is given by code.
struct NewArticle
{
    QString code;
    QString ean;
    QString name;
    QString price;
    qint64 salesPackaging = 1;
    QString vatCode;
};

// Articles, VAT rates and payment methods.
class CatalogueRepository
{
public:
    explicit CatalogueRepository(const Database &database);

    std::optional<QJsonObject> article(qint64 id) const;
    // A scanned code: the article's EAN-13, or its own code.
    std::optional<QJsonObject> articleByScanCode(const QString &code) const;
    // Articles whose code, EAN or name holds the words of the query; a query equal to an
    // article code or EAN gives that article alone. At most searchLimit articles.
    QJsonArray searchArticles(const QString &query) const;
    std::optional<ArticleFacts> articleFacts(qint64 id) const;
    // Adds the article with its search text; returns its id.
    qint64 addArticle(const NewArticle &article) const;

    QJsonArray vats() const;
    // The VAT (id, code) whose rate equals the given rate, as hundredths of a percent.
    std::optional<std::pair<qint64, QString>> vatForRate(qint64 rateHundredths) const;

    QJsonArray paymentMethods() const;
    std::optional<PaymentKind> paymentKind(qint64 paymentMethodId) const;

    static constexpr int searchLimit = 100;

private:
    // The articles meeting `condition`, by code; `tail` follows the ordering (a LIMIT).
    QList<QJsonObject> loadArticles(const QString &condition, const QVariantList &values,
                                    const QString &tail = {}) const;

    const Database &m_database;
};
