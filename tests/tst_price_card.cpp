/*
 * Drives a price card through a table and a VAT table and compares the rows it shows, as label and
 * amount texts. The usual path is: VAT rates are set on the registry, a card is built on the
 * registry's table, lines are added, then updatePrices() brings the totals to the card. Until that
 * call the card keeps its three zero rows. The last test skips the controllers and hands a
 * VatTotals straight to the card's static functions.
 */
#include "components/cards/price_card.h"
#include "controllers/table_controller.h"
#include "controllers/vat_controller.h"
#include "core/controller_registry.h"
#include "support/test_main.h"
#include "ui_kit/theme.h"

#include <QTest>

namespace {

const Vat kNormal{QStringLiteral("20.0"), QStringLiteral("1")};
const Vat kReduced{QStringLiteral("5.5"), QStringLiteral("2")};
// As a text "10" falls between "1" and "2", so this rate tells a text sort from a numeric one.
const Vat kTen{QStringLiteral("10.0"), QStringLiteral("10")};

using Rows = std::vector<PriceCard::Row>;

// A line holding an article at `price` (quantity 1, no rebate).
ArticleLinePtr lineAt(TableController& table, const QString& price, const Vat& vat) {
    // The line count is read before addRow(), so the first line gets 0 and the second 1.
    auto line = std::make_shared<ArticleLine>(table.nextLineId(), table.lineCount());
    line->updateFromArticle(Article{QStringLiteral("1"), QStringLiteral("Vis"), price, QStringLiteral("V1"), 1, vat});
    table.addRow(line, false);
    return line;
}

} // namespace

class TestPriceCard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void emptyInvoiceShowsThreeZeroRows() {
        // The registry is declared before the card, so the card is destroyed first and never
        // outlives the registry its table came from.
        ControllerRegistry registry;
        registry.get<VatController>().setVats({kNormal, kReduced});
        TableController& table = registry.get<TableController>();
        PriceCard card(table);
        QCOMPARE(card.shownRows(), (Rows{{QStringLiteral("Hors Taxe"), QStringLiteral("0.00 €")},
                                         {QStringLiteral("TVA"), QStringLiteral("0.00 €")},
                                         {QStringLiteral("T.T.C"), QStringLiteral("0.00 €")}}));
    }

    // Before the first recomputation, lines alone change nothing on the card; once the totals
    // are recomputed every rate of the VAT table has its row, 0.00 € for one no line uses.
    void twoRatesAfterRecomputation() {
        ControllerRegistry registry;
        registry.get<VatController>().setVats({kNormal, kReduced});
        TableController& table = registry.get<TableController>();
        PriceCard card(table);
        lineAt(table, QStringLiteral("10.00"), kNormal);
        lineAt(table, QStringLiteral("2.51"), kNormal);
        QCOMPARE(card.shownRows().size(), std::size_t(3));
        table.updatePrices();
        // Both lines use code 1: 10.00 + 2.51 = 12.51, 20 % of that is 2.502 and shows as 2.50,
        // and 12.51 + 2.50 = 15.01.
        QCOMPARE(card.shownRows(), (Rows{{QStringLiteral("Hors Taxe"), QStringLiteral("12.51 €")},
                                         {QStringLiteral("1 (20.0 %)"), QStringLiteral("12.51 €")},
                                         {QStringLiteral("2 (5.5 %)"), QStringLiteral("0.00 €")},
                                         {QStringLiteral("TVA"), QStringLiteral("2.50 €")},
                                         {QStringLiteral("1 (20.0 %)"), QStringLiteral("2.50 €")},
                                         {QStringLiteral("2 (5.5 %)"), QStringLiteral("0.00 €")},
                                         {QStringLiteral("T.T.C"), QStringLiteral("15.01 €")}}));
        // Resetting the table reaches the card without another updatePrices(): the four rate rows
        // go.
        table.reset();
        QCOMPARE(card.shownRows().size(), std::size_t(3));
    }

    // A VAT table that lists a code twice counts that code's lines once.
    void aRepeatedVatCodeIsCountedOnce() {
        ControllerRegistry registry;
        // The third entry repeats code 1 under another rate text. The rows keep the first text,
        // 20.0, and the tax stays 2.00 instead of doubling.
        registry.get<VatController>().setVats({kNormal, kReduced, Vat{QStringLiteral("20.00"), QStringLiteral("1")}});
        TableController& table = registry.get<TableController>();
        PriceCard card(table);
        lineAt(table, QStringLiteral("10.00"), kNormal);
        table.updatePrices();
        QCOMPARE(card.shownRows(), (Rows{{QStringLiteral("Hors Taxe"), QStringLiteral("10.00 €")},
                                         {QStringLiteral("1 (20.0 %)"), QStringLiteral("10.00 €")},
                                         {QStringLiteral("2 (5.5 %)"), QStringLiteral("0.00 €")},
                                         {QStringLiteral("TVA"), QStringLiteral("2.00 €")},
                                         {QStringLiteral("1 (20.0 %)"), QStringLiteral("2.00 €")},
                                         {QStringLiteral("2 (5.5 %)"), QStringLiteral("0.00 €")},
                                         {QStringLiteral("T.T.C"), QStringLiteral("12.00 €")}}));
    }

    // The card asks for the room of its widest row: a total that grows by digits, or a rate row
    // that appears, is never drawn cut.
    void theCardAsksForTheRoomOfItsWidestRow() {
        ControllerRegistry registry;
        registry.get<VatController>().setVats({kNormal, kReduced});
        TableController& table = registry.get<TableController>();
        PriceCard card(table);
        const QSize empty = card.minimumSizeHint();
        lineAt(table, QStringLiteral("1.00"), kNormal);
        table.updatePrices();
        const QSize small = card.minimumSizeHint();
        QVERIFY2(small.height() > empty.height(), "the rate rows take room");

        lineAt(table, QStringLiteral("12345678.90"), kNormal);
        table.updatePrices();
        // The sum is 1.00 + 12345678.90. Checking the text first makes sure the width below is
        // measured on what the card shows.
        QCOMPARE(card.shownRows().front().amount, QStringLiteral("12345679.90 €"));
        QFont bold = card.font();
        bold.setPixelSize(Theme::bodyTextPixelSize);
        bold.setBold(true);
        // The label is measured in the card's own font and the amount in bold, which is wider. The
        // strict comparison below leaves something for the space around and between them.
        const int widestRow = QFontMetrics(card.font()).horizontalAdvance(QStringLiteral("Hors Taxe")) +
                              QFontMetrics(bold).horizontalAdvance(QStringLiteral("12345679.90 €"));
        QVERIFY2(card.minimumSizeHint().width() > widestRow,
                 qPrintable(QStringLiteral("%1 px for %2 px of text").arg(card.minimumSizeHint().width()).arg(widestRow)));
        // The second line uses the same rate, so the card stays at seven rows and only its width
        // may grow.
        QCOMPARE(card.minimumSizeHint().height(), small.height());
    }

    // Each amount equals its code, so a row put in the wrong place shows at once. The rates go in
    // as 2, 10, 1 and come out as 1, 10, 2; the total of 13.0 doesn't depend on the order.
    void codesAreSortedAsTexts() {
        VatTotals totals;
        totals.append(kReduced, 2);
        totals.append(kTen, 10);
        totals.append(kNormal, 1);
        QCOMPARE(PriceCard::getRowsForPriceCard(totals), (Rows{{QStringLiteral("1 (20.0 %)"), QStringLiteral("1.00 €")},
                                                               {QStringLiteral("10 (10.0 %)"), QStringLiteral("10.00 €")},
                                                               {QStringLiteral("2 (5.5 %)"), QStringLiteral("2.00 €")}}));
        QCOMPARE(PriceCard::totalAmount(totals), 13.0);
    }
};

KORVELL_TEST_MAIN(TestPriceCard)
#include "tst_price_card.moc"
