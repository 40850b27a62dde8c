// The totals the back-office bills for a pending invoice are the ones the cash desk's price
// panel showed while the cashier typed the invoice: the same lines are typed into the cash
// desk's own table and sent to the back-office as the cash desk sends them.
#include "back_office_fixture.h"

#include "controllers/table_controller.h"
#include "controllers/vat_controller.h"
#include "core/controller_registry.h"
#include "core/json.h"
#include "core/number_text.h"
#include "models/article.h"
#include "models/article_line.h"
#include "models/client.h"
#include "models/vat.h"

#include <QHash>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTest>

namespace {

struct TypedLine
{
    qint64 articleId = 0;
    qint64 quantity = 1;
    std::optional<QString> unitPrice;  // typed over the catalogue's price
};

Json parsed(const QByteArray &body) { return Json::parse(body.toStdString()); }

}  // namespace

class TestBackOfficeCashDeskTotals : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<BackOfficeFixture> m_server;
    std::vector<Vat> m_vats;
    QHash<qint64, Article> m_articles;

    const Article &article(qint64 id)
    {
        if (!m_articles.contains(id))
            m_articles.insert(id, Article::fromJson(parsed(m_server->get(QStringLiteral("/api/articles/%1").arg(id)).body)));
        return m_articles[id];
    }

    // Types the lines into the cash desk's table for the client, as the invoice grid does, and
    // sends the pending invoice the cash desk would send. Compares the panel with the answer.
    void compareTotals(qint64 clientId, const QList<TypedLine> &typed)
    {
        const Client client = Client::fromJson(parsed(m_server->get(QStringLiteral("/api/clients/%1").arg(clientId)).body));
        ControllerRegistry registry;
        registry.get<VatController>().setVats(m_vats);
        TableController table(registry.get<VatController>());
        QJsonArray items;
        for (const TypedLine &typedLine : typed) {
            auto line = std::make_shared<ArticleLine>(table.nextLineId(), table.lineCount(), std::nullopt, client.rebate);
            line->quantityBuffer.setText(QString::number(typedLine.quantity));
            line->updateFromArticle(article(typedLine.articleId));
            if (typedLine.unitPrice) {
                line->unitPriceBuffer.setText(*typedLine.unitPrice);
                line->updateUnitPriceDiscount();
                line->updateTotalHt();
            }
            table.addRow(line, false);
            items.append(QJsonObject{{"articleId", *line->articleId},
                                     {"quantity", NumberText::parseInteger(line->quantityBuffer.text())},
                                     {"articleUnitPrice", NumberText::parseNumber(line->unitPriceBuffer.text())}});
        }
        table.updatePrices();

        const HttpAnswer answer = m_server->post(
            QStringLiteral("/api/invoices-pending/"),
            QJsonObject{{"client_id", clientId}, {"items", items}, {"order_id", QJsonValue::Null},
                        {"comment", ""}, {"due_date", ""}});
        QCOMPARE(answer.status, 201);
        const QJsonObject pending = answer.object();
        QCOMPARE(pending["total_with_tax"].toString(), NumberText::twoDecimals(table.totalPriceTTC()));
        for (const Vat &vat : m_vats) {
            QCOMPARE(pending[QStringLiteral("amount_without_tax_%1").arg(vat.code)].toString(),
                     NumberText::twoDecimals(table.totalPriceHT().value(vat).value_or(0)));
            QCOMPARE(pending[QStringLiteral("amount_vat_%1").arg(vat.code)].toString(),
                     NumberText::twoDecimals(table.totalVat().value(vat).value_or(0)));
        }
    }

private slots:
    void init()
    {
        m_server = std::make_unique<BackOfficeFixture>();
        m_server->logIn();
        m_vats.clear();
        for (const Json &vat : parsed(m_server->get(QStringLiteral("/api/vats")).body))
            m_vats.push_back(Vat::fromJson(vat));
        m_articles.clear();
    }

    // The invoice a newcomer meets first: the panel showed 384.42.
    void theRestaurantsInvoiceIsBilledAsShown()
    {
        compareTotals(3, {{1, 3, {}}, {150, 2, {}}});
    }

    // Random invoices of every client: catalogue prices and typed prices with cents, every VAT
    // rate, lines cancelled by a negative line, long and short invoices.
    void randomInvoicesAreBilledAsShown()
    {
        QRandomGenerator random(20240614);
        for (int invoice = 0; invoice < 300; ++invoice) {
            QList<TypedLine> lines;
            const int count = random.bounded(1, 12);
            for (int i = 0; i < count; ++i) {
                TypedLine line{random.bounded(1, 301), random.bounded(1, 60), {}};
                if (random.bounded(3) == 0)
                    line.unitPrice = NumberText::twoDecimals(random.bounded(1, 200000) / 100.0);
                lines.append(line);
                if (random.bounded(8) == 0)
                    lines.append({line.articleId, -line.quantity, line.unitPrice});
            }
            compareTotals(random.bounded(1, 31), lines);
            if (QTest::currentTestFailed()) {
                qWarning() << "facture aléatoire" << invoice;
                return;
            }
        }
    }
};

QTEST_MAIN(TestBackOfficeCashDeskTotals)
#include "tst_backoffice_cash_desk_totals.moc"
