/*
 * Checks the amounts an invoice line derives, and what remains of them when a value cannot be
 * read. The typed quantity times the article's package gives the units, the rebate is taken off
 * the unit price, and from both come the total without tax and then the total with tax.
 * Data-driven tests compare these results with fixed rows. Others cover copies, lines that cancel
 * another line, lines loaded from a pending invoice, and the focus handles of the cells.
 */
#include "core/app_error.h"
#include "models/article_line.h"
#include "support/test_main.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

// The id is text, but it has to read as a whole number for the line to accept the article. Vat
// takes the rate before the code, like the parameters here.
Article articleOf(const QString& price, qint64 package, const QString& vatRate, const QString& vatCode = "1") {
    return Article{QStringLiteral("42"), QStringLiteral("Farine T55"), price, QStringLiteral("FAR55"), package,
                   Vat{vatRate, vatCode}};
}

// Empty text means no rebate at all, which differs from a rebate of "0": for the price 12.349 the
// first leaves the net price at 12.349, the second cuts it to 12.34.
std::optional<Rebate> rebateOf(const QString& amount) {
    if (amount.isEmpty())
        return std::nullopt;
    return Rebate{1, QStringLiteral("R1"), amount, std::nullopt};
}

// A line filled from an article and confirmed at `quantity`.
ArticleLinePtr confirmedLine(const Article& article, const QString& quantity, const QString& rebateAmount = {}) {
    auto line = std::make_shared<ArticleLine>(1, 0, std::nullopt, rebateOf(rebateAmount));
    // The quantity goes in first because updateFromArticle reads this buffer for the totals; set
    // afterwards, it would leave them computed for the starting quantity of 1.
    line->quantityBuffer.setText(quantity);
    line->updateFromArticle(article);
    return line;
}

} // namespace

// There are no fields: each test builds its own line, so the order of the tests does not matter.
// Qt Test calls a slot ending in _data to get the rows for the test of that name.
class ArticleLineTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aFreshLineHoldsTheStartingValues() {
        const ArticleLine line(4, 3);
        QCOMPARE(line.lineId, 4);
        QCOMPARE(line.rowIndex, 3);
        QVERIFY(!line.articleId);
        QCOMPARE(line.quantityBuffer.text(), QStringLiteral("1"));
        QCOMPARE(line.totalQuantity.value(), 1);
        QCOMPARE(line.salesPackage.value(), 1);
        QCOMPARE(line.vat.value().code, QStringLiteral("0"));
        QCOMPARE(line.vat.value().rate, QStringLiteral("0.0"));
        // Prices start as empty text, not "0.00", and the line counts as empty although its
        // quantity is already 1.
        QVERIFY(line.unitPriceDiscount.value().isEmpty());
        QVERIFY(line.totalPrice.value().isEmpty());
        QCOMPARE(line.totalPriceTTC, 0.0);
        QVERIFY(line.isEmpty());
        QVERIFY(line.isOrdinary());
    }

    void updateFromArticleComputesTheLine_data() {
        QTest::addColumn<QString>("price");
        // Streamed values must have the exact type of their column, hence qint64(6) in the rows: a
        // bare 6 is an int and would be rejected at run time.
        QTest::addColumn<qint64>("package");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("vatRate");
        QTest::addColumn<QString>("rebateAmount"); // empty: no rebate
        QTest::addColumn<qint64>("totalQuantity");
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("total");
        QTest::addColumn<double>("totalWithTax");
        // 3 x 6 = 18 units at 12.50 make 225.00, and 20 % tax brings that to 270. With the 10 %
        // rebate of the next row, 11.25 x 18 = 202.50.
        QTest::newRow("no rebate keeps the price text")
            << "12.50" << qint64(6) << "3" << "20.0" << "" << qint64(18) << "12.50" << "225.00" << 270.0;
        QTest::newRow("10 % rebate")
            << "12.50" << qint64(6) << "3" << "20.0" << "10" << qint64(18) << "11.25" << "202.50" << 243.0;
        // 4.35 less 10 % is 3.915, which is cut to 3.91; rounding half up would give 3.92.
        QTest::newRow("rebate truncates the net price")
            << "4.35" << qint64(1) << "1" << "0.0" << "10" << qint64(1) << "3.91" << "3.91" << 3.91;
        QTest::newRow("rebate 0 cuts to two decimals")
            << "12.349" << qint64(1) << "1" << "0.0" << "0" << qint64(1) << "12.34" << "12.34" << 12.34;
        // The net price keeps its three decimals, so the rounding shows in the total. The total
        // with tax is 12.35 too, not 12.349.
        QTest::newRow("no rebate: total is rounded, not cut")
            << "12.349" << qint64(1) << "1" << "0.0" << "" << qint64(1) << "12.349" << "12.35" << 12.35;
        // "12." is read as 12, so 10 % off gives 10.8. The net price is not padded to two decimals
        // but the total is; with 20 % tax it makes 12.96.
        QTest::newRow("point without digit, with rebate")
            << "12." << qint64(1) << "1" << "20.0" << "10" << qint64(1) << "10.8" << "10.80" << 12.96;
        QTest::newRow("price 0") << "0.0" << qint64(1) << "2" << "20.0" << "" << qint64(2) << "0.0" << "0.00" << 0.0;
    }
    void updateFromArticleComputesTheLine() {
        QFETCH(QString, price);
        QFETCH(qint64, package);
        QFETCH(QString, quantity);
        QFETCH(QString, vatRate);
        QFETCH(QString, rebateAmount);
        const auto line = confirmedLine(articleOf(price, package, vatRate), quantity, rebateAmount);
        QTEST(line->totalQuantity.value(), "totalQuantity");
        QTEST(line->unitPriceDiscount.value(), "net");
        QTEST(line->totalPrice.value(), "total");
        QTEST(line->totalPriceTTC, "totalWithTax");
    }

    void updateFromArticleFillsTheCellsAndKeepsTheQuantity() {
        const auto line = confirmedLine(articleOf("12.50", 6, "20.0", "3"), "4");
        QCOMPARE(line->articleId, std::optional<qint64>(42));
        QCOMPARE(line->articleCodeBuffer.text(), QStringLiteral("FAR55"));
        QCOMPARE(line->articleNameBuffer.text(), QStringLiteral("Farine T55"));
        QCOMPARE(line->unitPriceBuffer.text(), QStringLiteral("12.50"));
        QCOMPARE(line->quantityBuffer.text(), QStringLiteral("4"));
        QCOMPARE(line->salesPackage.value(), 6);
        QCOMPARE(line->vat.value().code, QStringLiteral("3"));
        QCOMPARE(line->toString(), QStringLiteral("FAR55 - Farine T55 - 12.50 - 4"));
        QVERIFY(!line->isEmpty());
    }

    void theStartingVatTaxesNothing() {
        const auto line = confirmedLine(articleOf("12.50", 1, "0.0", "0"), "3");
        QCOMPARE(line->totalPriceTTC, 37.5);
    }

    // A fresh line already holds the code "0" with the rate "0.0". If VATs were compared by code
    // alone, the old rate would stay and the total would be 10 instead of 10 x 1.055 = 10.55.
    void aVatWithTheSameCodeButAnotherRateTakesTheNewRate() {
        ArticleLine line(1, 0);
        line.updateFromArticle(articleOf("10", 1, "5.5", "0"));
        QCOMPARE(line.vat.value().code, QStringLiteral("0"));
        QCOMPARE(line.vat.value().rate, QStringLiteral("5.5"));
        QCOMPARE(line.totalPriceTTC, 10.55);
    }

    // A format error stops the recomputation where it happens: earlier steps keep their new
    // values, later ones their old.
    void aFormatErrorStopsTheRecomputationPartWay() {
        const auto line = confirmedLine(articleOf("10", 2, "20.0"), "3");
        QCOMPARE(line->totalPrice.value(), QStringLiteral("60.00"));

        // Empty text cannot be read as a quantity, so computing the total quantity throws. The
        // second article differs in price, package and VAT, so each comparison below tells whether
        // its step ran.
        line->quantityBuffer.setText("");
        QVERIFY_THROWS_EXCEPTION(AppError, line->updateFromArticle(articleOf("7.5", 4, "5.5", "2")));
        QCOMPARE(line->unitPriceBuffer.text(), QStringLiteral("7.5")); // before the failing step
        QCOMPARE(line->salesPackage.value(), 4);
        QCOMPARE(line->vat.value().code, QStringLiteral("2"));
        QCOMPARE(line->totalQuantity.value(), 6); // the failing step and after: old values
        QCOMPARE(line->unitPriceDiscount.value(), QStringLiteral("10"));
        QCOMPARE(line->totalPrice.value(), QStringLiteral("60.00"));
        QCOMPARE(line->totalPriceTTC, 72.0);
    }

    void anUnreadableVatRateKeepsTheNewTotalButNotTheTotalWithTax() {
        const auto line = confirmedLine(articleOf("10", 1, "20.0"), "1");
        line->vat.setValue(Vat{QStringLiteral("vingt"), QStringLiteral("1")});
        line->quantityBuffer.setText("2");
        // updateTotalHt reads the typed quantity again, stores 2 x 10 = 20.00 and goes on to the
        // tax, where the rate fails. The total with tax is still that of quantity 1: 10 x 1.2 =
        // 12.
        QVERIFY_THROWS_EXCEPTION(AppError, line->updateTotalHt());
        QCOMPARE(line->totalPrice.value(), QStringLiteral("20.00"));
        QCOMPARE(line->totalPriceTTC, 12.0);
    }

    void anUnreadableArticleIdChangesNothing() {
        ArticleLine line(1, 0);
        Article article = articleOf("10", 1, "20.0");
        // The id is converted before the code, name and price cells are filled, so this failure
        // leaves no half-filled line, unlike an error in the quantity.
        article.id = QStringLiteral("A-12");
        QVERIFY_THROWS_EXCEPTION(AppError, line.updateFromArticle(article));
        QVERIFY(!line.articleId);
        QVERIFY(line.isEmpty());
    }

    void emptyNetPriceCountsZeroAndEmptyTotalTaxesNothing() {
        ArticleLine line(1, 0);
        line.vat.setValue(Vat{QStringLiteral("20.0"), QStringLiteral("1")});
        // No article was set, so the total is still empty text. It counts as zero, as the empty
        // net price does below, whereas an empty quantity is a format error.
        line.updateTotalPriceTTC();
        QCOMPARE(line.totalPriceTTC, 0.0);
        line.updateTotalHt();
        QCOMPARE(line.totalPrice.value(), QStringLiteral("0.00"));
    }

    void deleteLineNegatesTheLine_data() {
        QTest::addColumn<QString>("price");
        QTest::addColumn<qint64>("package");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("vatRate");
        QTest::addColumn<QString>("rebateAmount");
        QTest::addColumn<QString>("negatedQuantity");
        QTest::addColumn<qint64>("negatedTotalQuantity");
        QTest::addColumn<QString>("negatedTotal");
        QTest::newRow("quantity 3, package 2, net 10.0")
            << "10.0" << qint64(2) << "3" << "20.0" << "" << "-3" << qint64(-6) << "-60.00";
        QTest::newRow("rebated, reduced rate")
            << "4.35" << qint64(7) << "3" << "5.5" << "10" << "-3" << qint64(-21) << "-82.11";
        // Both quantities turn negative, but a zero total carries no sign: "0.00", not "-0.00".
        QTest::newRow("price 0") << "0" << qint64(1) << "1" << "20.0" << "" << "-1" << qint64(-1) << "0.00";
        QTest::newRow("negative quantity comes back positive")
            << "2.5" << qint64(1) << "-4" << "20.0" << "" << "4" << qint64(4) << "10.00";
    }
    void deleteLineNegatesTheLine() {
        QFETCH(QString, price);
        QFETCH(qint64, package);
        QFETCH(QString, quantity);
        QFETCH(QString, vatRate);
        QFETCH(QString, rebateAmount);
        const auto line = confirmedLine(articleOf(price, package, vatRate), quantity, rebateAmount);
        // The delete line is made from a copy, which has no rebate, so the discounted net price
        // must be carried over. In the rebated row 21 x 3.91 gives 82.11; starting again from 4.35
        // would give 91.35.
        const auto copy = ArticleLine::fromArticleLine(*line, 5);
        const auto deleteLine = copy->createDeleteLine(6, 2);

        QCOMPARE(deleteLine->lineId, 6);
        QCOMPARE(deleteLine->rowIndex, 2);
        QVERIFY(deleteLine->isDeleteLine);
        QVERIFY(!deleteLine->rebate);
        QCOMPARE(deleteLine->articleId, line->articleId);
        QTEST(deleteLine->quantityBuffer.text(), "negatedQuantity");
        QTEST(deleteLine->totalQuantity.value(), "negatedTotalQuantity");
        QTEST(deleteLine->totalPrice.value(), "negatedTotal");
        QCOMPARE(deleteLine->unitPriceDiscount.value(), line->unitPriceDiscount.value());
        QCOMPARE(deleteLine->unitPriceBuffer.text(), line->unitPriceBuffer.text());
        QCOMPARE(deleteLine->totalPriceTTC, -line->totalPriceTTC);
    }

    void fromArticleLineCopiesWithoutRecomputing() {
        const auto line = confirmedLine(articleOf("12.50", 6, "20.0", "1"), "3", "10");
        line->quantityBuffer.setText("7"); // typed, not confirmed: the copy keeps the stale total
        const auto copy = ArticleLine::fromArticleLine(*line, 9);
        QCOMPARE(copy->lineId, 9);
        QCOMPARE(copy->rowIndex, line->rowIndex);
        QCOMPARE(copy->articleId, line->articleId);
        // The rebate is left behind, but its effect stays in the copied net price of 11.25.
        // Recomputing in the copy would show as a net price of 12.50 and 7 x 6 = 42 units.
        QVERIFY(!copy->rebate);
        QCOMPARE(copy->vat.value().rate, QStringLiteral("20.0"));
        QCOMPARE(copy->salesPackage.value(), 6);
        QCOMPARE(copy->totalQuantity.value(), 18);
        QCOMPARE(copy->quantityBuffer.text(), QStringLiteral("7"));
        QCOMPARE(copy->articleCodeBuffer.text(), line->articleCodeBuffer.text());
        QCOMPARE(copy->articleNameBuffer.text(), line->articleNameBuffer.text());
        QCOMPARE(copy->unitPriceBuffer.text(), QStringLiteral("12.50"));
        QCOMPARE(copy->unitPriceDiscount.value(), QStringLiteral("11.25"));
        QCOMPARE(copy->totalPrice.value(), QStringLiteral("202.50"));
        QCOMPARE(copy->totalPriceTTC, 243.0);
    }

    void fromInvoicePendingLineRecomputesTheStoredTotal() {
        InvoicePendingLine pending;
        pending.articleId = 17;
        pending.articleCode = QStringLiteral("SUC1");
        pending.articleName = QStringLiteral("Sucre");
        pending.articlePackaging = 6;
        pending.quantity = QStringLiteral("3");
        pending.unitPriceWithoutTax = QStringLiteral("12.50");
        // This total fits neither the price nor the quantity, so it would show if it were taken
        // over. The line computes 12.50 less 10 % = 11.25, times 3 x 6 = 18 units: 202.50.
        pending.totalWithoutTax = QStringLiteral("999.99");
        pending.vat = Vat{QStringLiteral("20.0"), QStringLiteral("1")};
        const auto line = ArticleLine::fromInvoicePendingLine(rebateOf("10"), pending, 3, 2);
        QCOMPARE(line->lineId, 3);
        QCOMPARE(line->rowIndex, 2);
        QCOMPARE(line->articleId, std::optional<qint64>(17));
        QVERIFY(line->rebate);
        QCOMPARE(line->toString(), QStringLiteral("SUC1 - Sucre - 12.50 - 3"));
        QCOMPARE(line->totalQuantity.value(), 18);
        QCOMPARE(line->unitPriceDiscount.value(), QStringLiteral("11.25"));
        QCOMPARE(line->totalPrice.value(), QStringLiteral("202.50"));
        QCOMPARE(line->totalPriceTTC, 243.0);
        QVERIFY(line->isOrdinary());
    }

    // The sign of the cell's text is added or dropped: "-3" becomes "3" without a plus. Empty text
    // is left alone instead of raising a format error.
    void inverseQuantity_data() {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("expected");
        QTest::newRow("positive") << "3" << "-3";
        QTest::newRow("negative") << "-3" << "3";
        QTest::newRow("empty stays empty") << "" << "";
    }
    void inverseQuantity() {
        QFETCH(QString, quantity);
        ArticleLine line(1, 0);
        line.quantityBuffer.setText(quantity);
        line.inverseQuantity();
        QTEST(line.quantityBuffer.text(), "expected");
    }

    void isEmptyLooksAtCodeNameAndPriceOnly_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("empty");
        QTest::newRow("all empty") << "" << "" << "" << true;
        QTest::newRow("code") << "A1" << "" << "" << false;
        QTest::newRow("name") << "" << "Sucre" << "" << false;
        QTest::newRow("price") << "" << "" << "2.5" << false;
    }
    void isEmptyLooksAtCodeNameAndPriceOnly() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, price);
        ArticleLine line(1, 0);
        line.quantityBuffer.setText("12");
        line.articleCodeBuffer.setText(code);
        line.articleNameBuffer.setText(name);
        line.unitPriceBuffer.setText(price);
        QTEST(line.isEmpty(), "empty");
    }

    void nodesDependOnTheKind() {
        ArticleLine ordinary(1, 0);
        // The order of this list is the focus order, and focusedNode() gives an index into it: the
        // quantity cell is 2.
        QCOMPARE(ordinary.nodes(), (std::vector<FocusHandle*>{&ordinary.articleCodeFocus(), &ordinary.articleNameFocus(),
                                                               &ordinary.quantityFocus(), &ordinary.unitPriceFocus()}));
        ArticleLine deleted(2, 1);
        deleted.deletedByLineId = 3;
        QVERIFY(deleted.nodes().empty());
        const auto deleteLine = deleted.createDeleteLine(3, 2);
        QCOMPARE(deleteLine->nodes(), std::vector<FocusHandle*>{&deleteLine->deleteLineFocus()});
        QCOMPARE(ordinary.nodeCount(), 4);
        QCOMPARE(deleted.nodeCount(), 0);
        QCOMPARE(deleteLine->nodeCount(), 1);
    }

    // A line out of view drops its focus handles, unless one of them has the focus or awaits it:
    // the cell a request is waiting for must still find it, and the focused cell keep it.
    void onlyIdleFocusHandlesAreReleased_data() {
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("released");
        QTest::newRow("idle") << false << false << true;
        QTest::newRow("focused") << true << false << false;
        QTest::newRow("asked to take the focus") << false << true << false;
    }
    void onlyIdleFocusHandlesAreReleased() {
        QFETCH(bool, focused);
        QFETCH(bool, pending);
        ArticleLine line(1, 0);
        QCOMPARE(line.focusedNode(), -1);
        // Asking for the handle creates it if the line has none. A QPointer turns null when its
        // object is destroyed, so the release can be seen without touching freed memory.
        const QPointer<FocusHandle> quantity = &line.quantityFocus();
        if (focused)
            quantity->setHasFocus(true);
        if (pending)
            quantity->requestFocus();
        line.releaseIdleFocus();
        QTEST(quantity.isNull(), "released");
        QCOMPARE(line.focusedNode(), focused ? 2 : -1);
        // Made again, the handles are in the line's focus order as before.
        QCOMPARE(line.nodes().at(2), &line.quantityFocus());
        // In the pending row this is still the first handle, with its request; in the idle row it
        // is a new one without any.
        QCOMPARE(line.quantityFocus().isFocusPending(), pending);
    }
};

KORVELL_GUILESS_TEST_MAIN(ArticleLineTest)
#include "tst_article_line.moc"
