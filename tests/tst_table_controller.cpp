/*
 * Checks how an invoice table sums its lines, numbers them, cancels them and tells its watchers.
 * Qt Test runs init() before a test function and cleanup() after it, so a test begins with an
 * empty table, a new registry and two VAT rates. A test usually adds lines silently, starts a
 * QSignalSpy, makes one call, then compares sums, lines and signal counts. Lines compute their own
 * totals; updatePrices() adds them up as the total without tax, the total with tax and the VAT, in
 * that order. The last two tests let FirstLineRule drive the table from a ClientController.
 */
#include "controllers/client_controller.h"
#include "controllers/first_line_rule.h"
#include "controllers/table_controller.h"
#include "core/app_error.h"
#include "core/controller_registry.h"
#include "controllers/vat_controller.h"
#include "support/test_main.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The first string is the rate in percent, the second the code. The code is what a VatTotals
// lookup goes by, so two values with the same code share an entry even when their rates differ.
const Vat kNormalVat{QStringLiteral("20.0"), QStringLiteral("1")};
const Vat kReducedVat{QStringLiteral("5.5"), QStringLiteral("2")};
const Vat kIntermediate{QStringLiteral("10.0"), QStringLiteral("3")};

// The id also makes the name and the code: id "7" gives "Article 7" and "A7". The price stays
// text, as typed, so a test decides its number of decimals.
Article articleOf(const QString& price, qint64 package, const Vat& vat, const QString& id = QStringLiteral("7")) {
    return Article{id, QStringLiteral("Article ") + id, price, QStringLiteral("A") + id, package, vat};
}

// A line holding an article, with the given total without tax, computed as the grid would.
ArticleLinePtr lineWithTotal(int lineId, const Vat& vat, const QString& price) {
    // Ids start at 1 and rows at 0, hence lineId - 1. With a package of 1 and the quantity a new
    // line starts with, the total equals the price: "100" gives 100.0 without tax.
    auto line = std::make_shared<ArticleLine>(lineId, lineId - 1);
    line->updateFromArticle(articleOf(price, 1, vat, QString::number(lineId)));
    return line;
}

} // namespace

// QCOMPARE returns from the function it stands in, so a failure inside a helper such as
// verifyLinesNumbered() marks the test as failed but ends the helper, not the caller.
class TableControllerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ControllerRegistry> registry;
    // Owned by hand: init() creates it from *registry and cleanup() deletes it before the registry
    // goes.
    TableController* table = nullptr;

    // The table takes its rates from this controller, so setVats() here decides which entries the
    // totals hold and in which order.
    VatController& vats() { return registry->get<VatController>(); }

    // Passing false keeps the table silent, so a spy counts the signals of the call under test and
    // not those of the preparation.
    void append(const ArticleLinePtr& line) {
        table->addRow(line, false);
    }
    // Both numbers are read before the line is added, so they match its future position: on an
    // empty table the line gets id 1 and row 0.
    ArticleLinePtr appendFresh() {
        auto line = std::make_shared<ArticleLine>(table->nextLineId(), table->lineCount());
        append(line);
        return line;
    }
    // Lines are numbered from their position.
    void verifyLinesNumbered() {
        for (std::size_t i = 0; i < table->lines().size(); ++i) {
            QCOMPARE(table->lines()[i]->rowIndex, int(i));
            QCOMPARE(table->lines()[i]->lineId, int(i) + 1);
        }
    }

private Q_SLOTS:
    void init() {
        registry = std::make_unique<ControllerRegistry>();
        // kIntermediate is left out; the test that needs a third rate sets the list again.
        vats().setVats({kNormalVat, kReducedVat});
        table = new TableController(*registry);
    }
    void cleanup() {
        delete table;
        registry.reset();
    }

    void twoRatesGiveTotalsPerRateInTableOrder() {
        // The reduced rate is added first on purpose: the entries below must follow the VAT table,
        // not the lines. The sums are 100 × 20 % = 20 and 10 × 5.5 % = 0.55, so the total with tax
        // is 110 + 20.55 = 130.55.
        append(lineWithTotal(1, kReducedVat, "10"));
        append(lineWithTotal(2, kNormalVat, "100"));
        table->updatePrices();
        QCOMPARE(table->totalPriceHT().entries(),
                 (std::vector<VatTotals::Entry>{{kNormalVat, 100.0}, {kReducedVat, 10.0}}));
        QCOMPARE(table->totalVat().entries(), (std::vector<VatTotals::Entry>{{kNormalVat, 20.0}, {kReducedVat, 0.55}}));
        QCOMPARE(table->totalPriceTTC(), 130.55);
        // The key carries the code without its rate, and the entry is still found.
        QCOMPARE(table->totalVat().value(Vat{QString(), QStringLiteral("2")}), std::optional<double>(0.55));
    }

    void anUnusedRateIsZeroAndAnUnknownCodeCountsOnlyWithTax() {
        vats().setVats({kNormalVat, kReducedVat, kIntermediate});
        append(lineWithTotal(1, kNormalVat, "100"));
        // Code "9" is not in the VAT table. The line therefore has no entry in the two maps, but
        // its own 10 × 1.021 = 10.21 still reaches the total with tax.
        append(lineWithTotal(2, Vat{QStringLiteral("2.1"), QStringLiteral("9")}, "10"));
        table->updatePrices();
        QCOMPARE(table->totalPriceHT().entries(),
                 (std::vector<VatTotals::Entry>{{kNormalVat, 100.0}, {kReducedVat, 0.0}, {kIntermediate, 0.0}}));
        QCOMPARE(table->totalVat().entries(),
                 (std::vector<VatTotals::Entry>{{kNormalVat, 20.0}, {kReducedVat, 0.0}, {kIntermediate, 0.0}}));
        QCOMPARE(table->totalPriceTTC(), 120.0 + 10.21);
    }

    void eachLineIsTaxedAtItsOwnRate() {
        append(lineWithTotal(1, kNormalVat, "100"));
        // Same code "1" but a rate of 10.0. Both lines fall under one entry, 200 without tax,
        // while the VAT is 20 + 10 = 30; applying the table's 20 % to the whole entry would give
        // 40.
        append(lineWithTotal(2, Vat{QStringLiteral("10.0"), QStringLiteral("1")}, "100"));
        table->updatePrices();
        QCOMPARE(table->totalPriceHT().value(kNormalVat), std::optional<double>(200.0));
        QCOMPARE(table->totalVat().value(kNormalVat), std::optional<double>(30.0));
    }

    void anEmptyVatTableGivesEmptyMapsButATotal() {
        // Without rates there is no entry to add to, yet the total with tax is 120.0, since it is
        // summed from the lines and not from the maps.
        vats().setVats({});
        append(lineWithTotal(1, kNormalVat, "100"));
        table->updatePrices();
        QVERIFY(table->totalPriceHT().isEmpty());
        QVERIFY(table->totalVat().isEmpty());
        QCOMPARE(table->totalPriceTTC(), 120.0);
    }

    void aFreshLineChangesNoSum() {
        append(lineWithTotal(1, kNormalVat, "12.50"));
        table->updatePrices();
        // Held by value, so the second updatePrices() cannot change what the comparison uses.
        const VatTotals withoutTax = table->totalPriceHT();
        const VatTotals vat = table->totalVat();
        const double withTax = table->totalPriceTTC();
        appendFresh();
        table->updatePrices();
        QCOMPARE(table->totalPriceHT(), withoutTax);
        QCOMPARE(table->totalVat(), vat);
        QCOMPARE(table->totalPriceTTC(), withTax);
    }

    void updatePricesNotifiesOnce() {
        append(lineWithTotal(1, kNormalVat, "10"));
        // Started after the line is added. Three sums are replaced, but watchers must hear of them
        // once.
        QSignalSpy changed(table, &Observable::changed);
        table->updatePrices();
        QCOMPARE(changed.count(), 1);
    }

    // The VAT sum is the last one: the two before it keep their new values.
    void aFormatErrorStopsTheTotalsAtTheFailingSum() {
        const auto line = lineWithTotal(1, kNormalVat, "10");
        append(line);
        table->updatePrices();
        // The fields are set directly, without letting the line recompute itself. "vingt" cannot
        // be read as a rate, while 50.00 and 60 are valid new values for the two sums that come
        // first.
        line->vat.setValue(Vat{QStringLiteral("vingt"), QStringLiteral("1")});
        line->totalPrice.setValue(QStringLiteral("50.00"));
        line->totalPriceTTC = 60;
        QSignalSpy changed(table, &Observable::changed);
        QVERIFY_THROWS_EXCEPTION(AppError, table->updatePrices());
        QCOMPARE(changed.count(), 1); // the sums replaced are shown
        QCOMPARE(table->totalPriceHT().value(kNormalVat), std::optional<double>(50.0));
        QCOMPARE(table->totalPriceTTC(), 60.0);
        // 2.0 is the VAT of the first updatePrices(), 10 × 20 %: the sum that failed keeps its
        // earlier value.
        QCOMPARE(table->totalVat().value(kNormalVat), std::optional<double>(2.0));
    }

    void anUnreadableTotalStopsTheFirstSum() {
        const auto line = lineWithTotal(1, kNormalVat, "10");
        append(line);
        table->updatePrices();
        // The total without tax is summed first, so its failure leaves all that follows alone: 99
        // never reaches the total, which stays at 10 × 1.2 = 12.0.
        line->totalPrice.setValue(QStringLiteral("dix"));
        line->totalPriceTTC = 99;
        QVERIFY_THROWS_EXCEPTION(AppError, table->updatePrices());
        QCOMPARE(table->totalPriceHT().value(kNormalVat), std::optional<double>(10.0));
        QCOMPARE(table->totalPriceTTC(), 12.0);
    }

    void updateLineComputesTheLineThenTheTotals() {
        const auto line = appendFresh();
        // The quantity has to be in the buffer before updateLine(), which reads it: 3 packages of
        // 6 at 12.50 make 225.00, and 270.0 with 20 % tax.
        line->quantityBuffer.setText("3");
        QSignalSpy changed(table, &Observable::changed);
        table->updateLine(*line, articleOf("12.50", 6, kNormalVat));
        QCOMPARE(line->totalPrice.value(), QStringLiteral("225.00"));
        QCOMPARE(table->totalPriceHT().value(kNormalVat), std::optional<double>(225.0));
        QCOMPARE(table->totalPriceTTC(), 270.0);
        QCOMPARE(changed.count(), 1);
    }

    void updateLineTotalHTStopsBeforeTheTotalsOnAnEmptyQuantity() {
        const auto line = appendFresh();
        table->updateLine(*line, articleOf("10", 1, kNormalVat));
        // An empty quantity cannot be read, so the call throws before the totals are touched:
        // nothing is notified and 12.0 stays.
        line->quantityBuffer.setText("");
        QSignalSpy changed(table, &Observable::changed);
        QVERIFY_THROWS_EXCEPTION(AppError, table->updateLineTotalHT(*line));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(table->totalPriceTTC(), 12.0);
    }

    // Qt Test pairs this function with nextLineId() by its name and runs the test once for each
    // row.
    void nextLineId_data() {
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<int>("expected");
        QTest::newRow("empty table") << 0 << 1;
        QTest::newRow("lines 1 to 3") << 3 << 4;
    }
    void nextLineId() {
        QFETCH(int, lineCount);
        for (int i = 0; i < lineCount; ++i)
            appendFresh();
        // QTEST fetches the "expected" column itself, which is why there is no QFETCH for it.
        QTEST(table->nextLineId(), "expected");
    }

    void getLastLineForBarCode() {
        // With no line at all the result is null, not an error.
        QVERIFY(!table->getLastLineForBarCode());
        const auto first = appendFresh();
        const auto second = appendFresh();
        QCOMPARE(table->getLastLineForBarCode(), second); // earlier empty lines do not matter
        // Once the last line holds an article the result is null, although the first line is still
        // empty: the search does not go back to earlier lines.
        table->updateLine(*second, articleOf("1", 1, kNormalVat));
        QVERIFY(!table->getLastLineForBarCode());
        QVERIFY(!first->articleId);
    }

    void isEmptyLooksForAnArticle() {
        QVERIFY(table->isEmpty());
        const auto line = appendFresh();
        // Emptiness is about articles, not lines: a table whose lines hold no article still counts
        // as empty.
        QVERIFY(table->isEmpty());
        table->updateLine(*line, articleOf("1", 1, kNormalVat));
        QVERIFY(!table->isEmpty());
    }

    void getLineByIdFindsTheFirstOrFails() {
        const auto first = appendFresh();
        const auto second = appendFresh();
        QCOMPARE(table->getLineById(2), second);
        // Gives both lines id 1 to show that the earlier one wins when ids repeat. An id held by
        // no line throws instead of returning null.
        second->lineId = 1;
        QCOMPARE(table->getLineById(1), first);
        QVERIFY_THROWS_EXCEPTION(AppError, table->getLineById(3));
    }

    void addRowNotifiesOnlyWhenAsked() {
        QSignalSpy changed(table, &Observable::changed);
        const auto line = std::make_shared<ArticleLine>(1, 0);
        table->addRow(line, false);
        QCOMPARE(changed.count(), 0);
        const auto next = std::make_shared<ArticleLine>(2, 1);
        table->addRow(next, true);
        QCOMPARE(changed.count(), 1);
        verifyLinesNumbered();
    }

    void insertAndRemoveKeepTheOrder() {
        const auto first = appendFresh();
        const auto last = appendFresh();
        // Built with id 9 and row 9, out of sequence, so that the two resets at the end have
        // something to renumber.
        const auto inserted = std::make_shared<ArticleLine>(9, 9);
        QSignalSpy changed(table, &Observable::changed);
        table->insertRowAfterLine(first, inserted);
        QCOMPARE(table->lines(), (std::vector<ArticleLinePtr>{first, inserted, last}));
        table->removeRow(first);
        QCOMPARE(table->lines(), (std::vector<ArticleLinePtr>{inserted, last}));
        // One signal for the insertion and one for the removal.
        QCOMPARE(changed.count(), 2);
        table->resetLinesId();
        table->resetRowsId();
        verifyLinesNumbered();
    }

    void aLineNotInTheTable() {
        appendFresh();
        const auto stranger = std::make_shared<ArticleLine>(5, 0);
        const auto added = std::make_shared<ArticleLine>(6, 1);
        // Removing a line the table does not hold changes nothing, whereas inserting after such a
        // line puts the new one at the front.
        table->removeRow(stranger);
        QCOMPARE(table->lines().size(), std::size_t(1));
        table->insertRowAfterLine(stranger, added);
        QCOMPARE(table->lines().front(), added);
    }

    void resetEmptiesEverythingAndNotifies() {
        append(lineWithTotal(1, kNormalVat, "10"));
        table->updatePrices();
        QSignalSpy changed(table, &Observable::changed);
        // reset() clears the totals as well as the lines and emits changed; resetTable(), tested
        // next, does neither to the totals nor to that signal.
        table->reset();
        QCOMPARE(changed.count(), 1);
        QVERIFY(table->lines().empty());
        QCOMPARE(table->totalPriceTTC(), 0.0);
        QVERIFY(table->totalPriceHT().isEmpty());
        QVERIFY(table->totalVat().isEmpty());
    }

    void resetTableKeepsTheOldTotalsAndClearsTheFocusOrder() {
        append(lineWithTotal(1, kNormalVat, "10"));
        table->updatePrices();
        QSignalSpy changed(table, &Observable::changed);
        QSignalSpy cleared(table, &TableController::tableCleared);
        // The lines go but the totals keep 10.0 and 12.0, and watchers get tableCleared instead of
        // changed.
        table->resetTable();
        QCOMPARE(changed.count(), 0);
        QCOMPARE(cleared.count(), 1);
        QVERIFY(table->lines().empty());
        QCOMPARE(table->totalPriceTTC(), 12.0);
        QCOMPARE(table->totalPriceHT().value(kNormalVat), std::optional<double>(10.0));
    }

    void cancelLineReplacesTheLineByACopyAndItsDeleteLine() {
        const auto first = lineWithTotal(1, kNormalVat, "100");
        const auto middle = std::make_shared<ArticleLine>(2, 1);
        // Set before updateFromArticle(), which computes with it: 3 packages of 2 at 10.0 make
        // 60.00, or 63.3 with 5.5 % tax.
        middle->quantityBuffer.setText("3");
        middle->updateFromArticle(articleOf("10.0", 2, kReducedVat));
        append(first);
        append(middle);
        const auto last = appendFresh();
        table->updatePrices();

        QSignalSpy changed(table, &Observable::changed);
        const auto cancelled = table->cancelLine(middle);
        QCOMPARE(changed.count(), 1);

        // References into cancelled, which lives to the end of the test.
        const auto& copy = cancelled.deletedLine;
        const auto& deleteLine = cancelled.deleteLine;
        // The original object is no longer in the table: a copy takes its place, its delete line
        // follows, and the last line moves from id 3 to id 4. That is why the copy's
        // deletedByLineId is 3.
        QCOMPARE(table->lines(), (std::vector<ArticleLinePtr>{first, copy, deleteLine, last}));
        verifyLinesNumbered();
        QCOMPARE(copy->deletedByLineId, std::optional<int>(3));
        QVERIFY(!copy->isDeleteLine);
        QCOMPARE(copy->totalPrice.value(), QStringLiteral("60.00"));
        QVERIFY(deleteLine->isDeleteLine);
        QCOMPARE(deleteLine->quantityBuffer.text(), QStringLiteral("-3"));
        // The delete line negates the quantity, and the package size multiplies it: -3 × 2 = -6.
        // Its -60.00 brings the reduced rate back to 0.0 while the entry itself stays.
        QCOMPARE(deleteLine->totalQuantity.value(), -6);
        QCOMPARE(deleteLine->totalPrice.value(), QStringLiteral("-60.00"));
        QCOMPARE(deleteLine->totalPriceTTC, -copy->totalPriceTTC);
        QCOMPARE(table->totalPriceHT().entries(),
                 (std::vector<VatTotals::Entry>{{kNormalVat, 100.0}, {kReducedVat, 0.0}}));
        QCOMPARE(table->totalPriceTTC(), 120.0 + 63.3 - 63.3); // summed in table order
    }

    // A quantity typed without Enter: the frozen copy and its delete line still cancel exactly.
    void cancelLineUsesTheQuantityInTheCell() {
        const auto line = appendFresh();
        line->quantityBuffer.setText("3");
        table->updateLine(*line, articleOf("10.0", 2, kNormalVat));
        // Only the buffer changes; the line still holds 3 × 2 × 10.0 = 60.00. cancelLine() must
        // read the cell again and freeze 5 × 2 × 10.0 = 100.00.
        line->quantityBuffer.setText("5");
        const auto cancelled = table->cancelLine(line);
        QCOMPARE(cancelled.deletedLine->totalPrice.value(), QStringLiteral("100.00"));
        QCOMPARE(cancelled.deletedLine->totalQuantity.value(), 10);
        QCOMPARE(cancelled.deleteLine->totalPrice.value(), QStringLiteral("-100.00"));
        QCOMPARE(table->totalPriceHT().value(kNormalVat), std::optional<double>(0.0));
        QCOMPARE(table->totalPriceTTC(), 0.0);
    }

    // The grid scrolls to a line whose cell is asked to take the focus; the table tells it which
    // line. The frozen lines a deletion leaves take no focus.
    void aFocusRequestInALineIsToldByTheTable_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("told");
        QTest::newRow("ordinary line") << "ordinary" << true;
        QTest::newRow("deleted line") << "deleted" << false;
        QTest::newRow("delete line") << "delete" << false;
    }
    void aFocusRequestInALineIsToldByTheTable() {
        QFETCH(QString, kind);
        QFETCH(bool, told);
        const auto line = appendFresh();
        table->updateLine(*line, articleOf("10.0", 1, kNormalVat));
        ArticleLinePtr asked = line;
        // The deleted and delete lines exist only as results of a cancellation, so both kinds
        // cancel the ordinary line first and then pick one of the two.
        if (kind != QStringLiteral("ordinary")) {
            const TableController::CancelledLine cancelled = table->cancelLine(line);
            asked = kind == QStringLiteral("deleted") ? cancelled.deletedLine : cancelled.deleteLine;
        }
        std::vector<const ArticleLine*> toldLines;
        connect(&table->lineFocusRequests(), &LineFocusRequests::focusRequested, this,
                [&toldLines](const ArticleLine& told) { toldLines.push_back(&told); });
        for (FocusHandle* handle : {&asked->articleCodeFocus(), &asked->quantityFocus(), &asked->deleteLineFocus()})
            handle->requestFocus();
        // Three handles were asked, so an ordinary line is reported three times; a frozen line is
        // not reported at all.
        QCOMPARE(toldLines, told ? std::vector<const ArticleLine*>(3, asked.get()) : std::vector<const ArticleLine*>{});
    }

    void cancelLineRefusesAndLeavesTheTableWhole_data() {
        QTest::addColumn<bool>("emptyQuantity"); // else: the line is already a delete line
        QTest::newRow("unreadable quantity") << true;
        QTest::newRow("a delete line") << false;
    }
    void cancelLineRefusesAndLeavesTheTableWhole() {
        QFETCH(bool, emptyQuantity);
        const auto line = appendFresh();
        table->updateLine(*line, articleOf("10.0", 1, kNormalVat));
        if (emptyQuantity)
            line->quantityBuffer.setText("");
        else
            line->isDeleteLine = true;
        QSignalSpy changed(table, &Observable::changed);
        QVERIFY_THROWS_EXCEPTION(AppError, table->cancelLine(line));
        QCOMPARE(changed.count(), 0);
        // The same line object must still be there, not a copy: a refused cancellation leaves
        // neither a replacement nor a delete line behind.
        QCOMPARE(table->lines(), std::vector<ArticleLinePtr>{line});
        QCOMPARE(table->totalPriceTTC(), 12.0);
    }

    // Once a client is chosen the invoice has one line to type in, added through the table so
    // that its watchers (the grid) hear of it; never a second one.
    void aChosenClientGetsOneLineToTypeIn_data() {
        QTest::addColumn<bool>("clientFirst");
        QTest::addColumn<int>("linesBefore");
        QTest::addColumn<int>("expectedLines");
        QTest::newRow("client chosen over an empty table") << false << 0 << 1;
        QTest::newRow("client already chosen when the rule starts") << true << 0 << 1;
        QTest::newRow("client chosen over lines") << false << 2 << 2;
    }
    void aChosenClientGetsOneLineToTypeIn() {
        QFETCH(bool, clientFirst);
        QFETCH(int, linesBefore);
        QFETCH(int, expectedLines);
        ClientController& client = registry->get<ClientController>();
        for (int i = 0; i < linesBefore; ++i)
            appendFresh();
        // Here the client is chosen before the rule exists, so no later signal can tell the rule
        // about it; its constructor has to look at the current client.
        if (clientFirst)
            client.selectClient(Client{});
        QSignalSpy told(table, &Observable::changed);
        int added = 0;
        // Declared after added and destroyed before cleanup() deletes the table, so its callback
        // never outlives what it uses.
        FirstLineRule rule(client, *table, [this, &added] {
            ++added;
            table->addRow(std::make_shared<ArticleLine>(table->nextLineId(), table->lineCount()));
        });
        if (!clientFirst)
            client.selectClient(Client{});
        QCOMPARE(table->lineCount(), expectedLines);
        QCOMPARE(added, expectedLines - linesBefore);
        // addRow() is called without its second argument and must notify by default: one signal
        // for a line added, none when lines were already there.
        QCOMPARE(told.count(), added);
    }

    // The rule follows the table too: emptied under a chosen client, it gets its line again;
    // without a client, it stays empty.
    void anEmptiedTableGetsALineOnlyUnderAClient() {
        ClientController& client = registry->get<ClientController>();
        FirstLineRule rule(client, *table, [this] {
            table->addRow(std::make_shared<ArticleLine>(table->nextLineId(), table->lineCount()));
        });
        table->reset();
        QCOMPARE(table->lineCount(), 0);
        client.selectClient(Client{});
        QCOMPARE(table->lineCount(), 1);
        table->reset();
        QCOMPARE(table->lineCount(), 1);
        // The client has to go first; resetting the table while one is chosen would bring a line
        // back, as the step above shows.
        client.reset();
        table->reset();
        QCOMPARE(table->lineCount(), 0);
    }
};

// The class is declared in a .cpp file, so the .moc file generated from it is included after it;
// without that the meta-object would be undefined at link time.
KORVELL_GUILESS_TEST_MAIN(TableControllerTest)
#include "tst_table_controller.moc"
