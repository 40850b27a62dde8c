/*
 * Checks the rebate arithmetic: texts are cut to two decimals toward zero, a rebate and its
 * cascade steps are taken off one after the other, and the result comes back as text. Data-driven
 * tests work in pairs, the function ending in _data filling the rows and its namesake running once
 * per row. Unreadable input is expected to throw AppError.
 */
#include "core/app_error.h"
#include "services/rebate_service.h"
#include "support/test_main.h"

#include <QTest>

namespace {

// An absent cascade list and an empty one are different inputs: the list is left out unless steps
// are given or withCascadeList asks for it. So rebateOf("10") has none, and rebateOf("10", {},
// true) has one with no steps.
Rebate rebateOf(const QString& amount, const QStringList& cascadeAmounts = {}, bool withCascadeList = false) {
    Rebate rebate{1, QStringLiteral("R1"), amount, std::nullopt};
    if (withCascadeList || !cascadeAmounts.isEmpty()) {
        std::vector<CascadeRebate> steps;
        for (const QString& step : cascadeAmounts)
            steps.push_back(CascadeRebate{QStringLiteral("1"), 1, step});
        rebate.cascadeRebates = std::move(steps);
    }
    return rebate;
}

} // namespace

class RebateServiceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parseStringCutsTowardZero_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("three decimals") << "12.349" << 12.34;
        QTest::newRow("negative") << "-1.999" << -1.99;
        QTest::newRow("one decimal") << "12.5" << 12.5;
        QTest::newRow("point without digit") << "12." << 12.0;
        QTest::newRow("no point") << "12" << 12.0;
        // Without a point there is nothing to cut, so the value is kept whole instead of becoming
        // 0.
        QTest::newRow("exponent without point") << "1e-7" << 1e-7;
        QTest::newRow("binary error tail") << "3.9149999999999996" << 3.91;
    }
    void parseStringCutsTowardZero() {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(RebateService::parseString(text), expected);
    }

    void parseStringRefusesWhatIsNotANumber_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("letters") << "abc";
        QTest::newRow("comma") << "12,5";
    }
    void parseStringRefusesWhatIsNotANumber() {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(AppError, RebateService::parseString(text));
    }

    void parseDoubleCutsTheTextForm() {
        // The product is held just below 3.915 and written 3.9149999999999996; cutting gives 3.91
        // where rounding 3.915 up would give 3.92.
        QCOMPARE(RebateService::parseDouble(4.35 * 0.9), 3.91);
        QCOMPARE(RebateService::parseDouble(90.0), 90.0);
    }

    void applyRebate_data() {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QStringList>("cascade");
        QTest::addColumn<QString>("expected");
        QTest::newRow("10 % on 12.50") << "12.50" << "10" << QStringList{} << "11.25";
        // Each step works on the price left by the one before: 100 gives 90, then 5 % off 90 gives
        // 85.5, not the 85 of a single 15 %.
        QTest::newRow("10 % then cascade 5 on 100") << "100" << "10" << QStringList{"5"} << "85.5";
        QTest::newRow("two cascade steps in order") << "100" << "10" << QStringList{"5", "50"} << "42.75";
        QTest::newRow("truncated, not rounded") << "4.35" << "10" << QStringList{} << "3.91";
        QTest::newRow("rebate 0 cuts the price") << "12.349" << "0" << QStringList{} << "12.34";
        QTest::newRow("whole result keeps .0") << "100" << "10" << QStringList{} << "90.0";
        QTest::newRow("point without digit") << "12." << "10" << QStringList{} << "10.8";
        // 33.339 is cut to 33.33 first: 9.99 × 0.6667 = 6.6603, so 6.66. Uncut it would give 6.659
        // and then 6.65.
        QTest::newRow("rebate amount is cut too") << "9.99" << "33.339" << QStringList{} << "6.66";
        QTest::newRow("full rebate") << "25" << "100" << QStringList{} << "0.0";
    }
    void applyRebate() {
        QFETCH(QString, price);
        QFETCH(QString, amount);
        QFETCH(QStringList, cascade);
        QFETCH(QString, expected);
        QCOMPARE(RebateService::applyRebate(price, rebateOf(amount, cascade)), expected);
    }

    void anEmptyCascadeListChangesNothing() {
        QCOMPARE(RebateService::applyRebate("12.50", rebateOf("10", {}, true)), QStringLiteral("11.25"));
    }

    void applyRebateRefusesUnreadableTexts_data() {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QStringList>("cascade");
        QTest::newRow("price") << "abc" << "10" << QStringList{};
        QTest::newRow("empty price") << "" << "10" << QStringList{};
        QTest::newRow("rebate amount") << "10" << "dix" << QStringList{};
        // The first step is readable, so the failure has to come from the second.
        QTest::newRow("cascade amount") << "10" << "10" << QStringList{"5", "x"};
    }
    void applyRebateRefusesUnreadableTexts() {
        QFETCH(QString, price);
        QFETCH(QString, amount);
        QFETCH(QStringList, cascade);
        QVERIFY_THROWS_EXCEPTION(AppError, RebateService::applyRebate(price, rebateOf(amount, cascade)));
    }
};

KORVELL_GUILESS_TEST_MAIN(RebateServiceTest)
#include "tst_rebate_service.moc"
