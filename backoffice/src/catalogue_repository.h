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

    QJsonArray vats() const;
    // The VAT (id, code) whose rate equals the given rate, as hundredths of a percent.
    std::optional<std::pair<qint64, QString>> vatForRate(qint64 rateHundredths) const;

    QJsonArray paymentMethods() const;
    std::optional<PaymentKind> paymentKind(qint64 paymentMethodId) const;

    static constexpr int searchLimit = 100;

private:
    QList<QJsonObject> loadArticles(const QString &condition, const QVariantList &values) const;

    const Database &m_database;
};
