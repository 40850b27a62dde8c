// The money rules the server prices with: cuts, roundings and amounts typed by people.
#include "money.h"
#include "pricing.h"

#include "support/test_main.h"

#include <QTest>

// Calls the money and pricing functions directly, with no server. Three tests read their rows from
// a _data slot; the last one prices a small document from its lines to its totals.
class TestBackOfficeMoney : public QObject
{
    Q_OBJECT

private slots:
    void roundingToCents_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("cents");
        // 0.125 is exact in binary, so this is a true tie: 12.5 cents become 13.
        QTest::newRow("exact tie goes away from zero") << 0.125 << qint64(13);
        QTest::newRow("negative exact tie") << -0.125 << qint64(-13);
        // Multiplying by 100 in double arithmetic gives exactly 267.5, which would round to 268.
        // The expected 267 follows the stored value instead.
        QTest::newRow("2.675 is stored just below") << 2.675 << qint64(267);
        // 246.98 is already whole cents; the stray last digits of the product must not lift it to
        // 24699.
        QTest::newRow("product just above") << 12.349 * 20 << qint64(24698);
        QTest::newRow("1.005 is stored just below") << 1.005 << qint64(100);
        QTest::newRow("large amount stored just above") << 123456.785 << qint64(12345679);
    }

    void roundingToCents()
    {
        QFETCH(double, value);
        QFETCH(qint64, cents);
        QCOMPARE(money::roundToCents(value), cents);
    }

    void netUnitPrice_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("rebate");
        QTest::addColumn<QStringList>("cascade");
        QTest::addColumn<double>("net");
        // The rates apply one after another: 100 less 10 % is 90, less 5 % is 85.5. Added together
        // they would give 85.
        QTest::newRow("rebate and cascade") << 100.0 << "10" << QStringList{"5"} << 85.5;
        // 4.35 × 0.9 = 3.915, cut to 3.91 where rounding would give 3.92.
        QTest::newRow("cut on the product's text") << 4.35 << "10" << QStringList() << 3.91;
        QTest::newRow("price cut first") << 12.349 << "0" << QStringList() << 12.34;
        // The rate is cut to 10.99, which leaves 89.01; the full 10.999 would leave 89.001, cut to
        // 89.00.
        QTest::newRow("rebate text cut") << 100.0 << "10.999" << QStringList() << 89.01;
    }

    void netUnitPrice()
    {
        QFETCH(double, price);
        QFETCH(QString, rebate);
        QFETCH(QStringList, cascade);
        QFETCH(double, net);
        QCOMPARE(Pricing::netUnitPrice(price, RebateRates{rebate, cascade}), net);
        // Without rebate rates the price comes back uncut, so 12.349 stays 12.349, while a rebate
        // of "0" makes it 12.34.
        QCOMPARE(Pricing::netUnitPrice(price, std::nullopt), price);
    }

    void typedAmounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<bool>("readable");
        QTest::newRow("point") << "12.5" << qint64(1250) << true;
        QTest::newRow("comma") << "12,50" << qint64(1250) << true;
        QTest::newRow("blanks between groups") << "1 000.00" << qint64(100000) << true;
        QTest::newRow("letters") << "douze" << qint64(0) << false;
        // An empty text is unreadable, not an amount of 0. In the unreadable rows the cents are a
        // filler that is not compared.
        QTest::newRow("empty") << "" << qint64(0) << false;
        QTest::newRow("not finite") << "inf" << qint64(0) << false;
    }

    void typedAmounts()
    {
        QFETCH(QString, text);
        QFETCH(qint64, cents);
        QFETCH(bool, readable);
        const auto parsed = money::parseCents(text);
        // A failed QCOMPARE leaves the function, so an empty result is not dereferenced below.
        QCOMPARE(parsed.has_value(), readable);
        if (readable)
            QCOMPARE(*parsed, cents);
    }

    void vatIsRoundedOncePerVatCode()
    {
        // Three lines of 0.05 at 10 %: 0.015 VAT once on 0.15, not 0.005 three times (0.03).
        // The tie shows as 0.01 on the cash desk's panel (its double lies below 0.015), the total
        // 0.165 as 0.17 (its double lies above): the server bills what the panel shows.
        const LineToPrice line{0.05, 1, 1, QStringLiteral("2"), 1000};
        const QList<LineToPrice> lines{line, line, line};
        QList<PricedLine> priced;
        for (const LineToPrice &l : lines)
            priced << Pricing::priceLine(l, std::nullopt);
        const DocumentTotals totals = Pricing::totals(lines, priced);
        QCOMPARE(totals.withoutTaxByVatCode.value(QStringLiteral("2")), 15);
        QCOMPARE(totals.vatByVatCode.value(QStringLiteral("2")), 1);
        // The total is rounded on its own: adding the rounded parts, 15 + 1, would give 16.
        QCOMPARE(totals.totalWithTax(), 17);
        // The sign has to be kept apart from the euros, since -5 / 100 is 0 in whole numbers.
        QCOMPARE(money::centsText(-5), QStringLiteral("-0.05"));
    }
};

KORVELL_GUILESS_TEST_MAIN(TestBackOfficeMoney)
#include "tst_backoffice_money.moc"
