/*
 * Pins down how numbers and amounts of money turn into text and back, mostly through tables in
 * which a _data slot gives the rows for the slot of the same name. NumberText works on doubles,
 * integers and plain texts; Money counts whole cents and so gives exact sums. Reading comes in two
 * kinds that must agree: the try functions return an empty optional for a refused text, while the
 * parse functions of NumberText throw an AppError that quotes it. Many rows sit right on either
 * side of a limit, so a change in rounding or range shows at once.
 */
#include "core/app_error.h"
#include "core/money.h"
#include "core/number_text.h"
#include "support/test_main.h"

#include <QRandomGenerator>
#include <QTest>

#include <bit>
#include <cmath>
#include <limits>

namespace {
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// NaN is not equal even to itself, so it serves as an input here and its result is compared as
// text or as an empty optional.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
} // namespace

class NumberTextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Plain notation runs from 1e-6 up to but not including 1e21, and exponents are used outside
    // that range. A whole value in plain notation keeps one decimal, so 9 becomes "9.0", while
    // 1e21 becomes "1e+21" without one.
    void textForm_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole value") << 9.0 << "9.0";
        QTest::newRow("zero") << 0.0 << "0.0";
        QTest::newRow("negative zero") << -0.0 << "-0.0";
        QTest::newRow("decimals") << 16.9915 << "16.9915";
        // The product is not the double nearest to 3.915. The text shows the digits needed to read
        // the same double back and does not hide the error.
        QTest::newRow("product with binary error") << 4.35 * 0.9 << "3.9149999999999996";
        QTest::newRow("sum with binary error") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("negative") << -12.5 << "-12.5";
        QTest::newRow("negative whole") << -3.0 << "-3.0";
        QTest::newRow("smallest plain") << 1e-6 << "0.000001";
        QTest::newRow("small plain with digits") << 1.25e-5 << "0.0000125";
        QTest::newRow("below plain range") << 1e-7 << "1e-7";
        QTest::newRow("below plain range, digits") << -1.5e-7 << "-1.5e-7";
        QTest::newRow("largest plain power") << 1e20 << "100000000000000000000.0";
        // Just below 1e21: sixteen significant digits, then zeros to fill up the units, since the
        // form is still plain.
        QTest::newRow("largest plain digits") << 9.999999999999999e20 << "999999999999999900000.0";
        QTest::newRow("from 1e21") << 1e21 << "1e+21";
        QTest::newRow("large with digits") << -1.5e22 << "-1.5e+22";
        QTest::newRow("largest double") << std::numeric_limits<double>::max() << "1.7976931348623157e+308";
        QTest::newRow("smallest subnormal") << 5e-324 << "5e-324";
        QTest::newRow("NaN") << kNaN << "NaN";
        QTest::newRow("infinity") << kInfinity << "Infinity";
        QTest::newRow("negative infinity") << -kInfinity << "-Infinity";
    }
    void textForm() {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(NumberText::fromDouble(value), expected);
    }

    // The text form must read back as the very same double, whatever its bits.
    void textFormReadsBackExactly() {
        // A fixed seed gives the same values on each run, so a failure can be repeated.
        QRandomGenerator generator(20250705);
        for (int i = 0; i < 20000; ++i) {
            // Random bits instead of random values reach all magnitudes, very small and very large
            // ones included.
            const double value = std::bit_cast<double>(generator.generate64());
            // NaN and the infinities have text forms too, but parseNumber refuses those words, so
            // they cannot make the round trip.
            if (!std::isfinite(value))
                continue;
            const QString text = NumberText::fromDouble(value);
            const double back = NumberText::parseNumber(text);
            // Compares the bits, because == takes 0.0 and -0.0 for equal and QCOMPARE allows
            // doubles a small difference.
            QVERIFY2(std::bit_cast<quint64>(back) == std::bit_cast<quint64>(value), qPrintable(text));
        }
    }

    // Rounding looks at the value the double really holds, not at the decimal digits in the
    // source. Ties go away from zero, and from 1e21 on the form is the same as that of fromDouble.
    void twoDecimalForm_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("padded") << 12.5 << "12.50";
        QTest::newRow("whole") << 9.0 << "9.00";
        QTest::newRow("zero") << 0.0 << "0.00";
        // Negative zero loses its sign here, whereas -0.001 further down is rounded to zero and
        // keeps it.
        QTest::newRow("negative zero") << -0.0 << "0.00";
        // 0.125 is exactly representable in binary, so it is a true tie: away from zero gives
        // 0.13, where half-even would give 0.12.
        QTest::newRow("exact tie away from zero") << 0.125 << "0.13";
        QTest::newRow("exact tie where half-even differs") << 0.625 << "0.63";
        QTest::newRow("negative exact tie") << -0.125 << "-0.13";
        // The nearest double to 2.675 lies slightly below it, so there is no tie and the result is
        // 2.67.
        QTest::newRow("stored just below the tie") << 2.675 << "2.67";
        QTest::newRow("stored just below, negative") << -2.675 << "-2.67";
        QTest::newRow("1.005 stored below") << 1.005 << "1.00";
        // Here the nearest double lies slightly above 0.005, so the same kind of number goes up to
        // 0.01.
        QTest::newRow("0.005 stored above") << 0.005 << "0.01";
        // The carry runs through both decimals into the units and adds a digit: 9.996 becomes
        // 10.00.
        QTest::newRow("carry into the units") << 9.996 << "10.00";
        QTest::newRow("99.995 stored above, carry") << 99.995 << "100.00";
        QTest::newRow("9.995 stored below") << 9.995 << "9.99";
        QTest::newRow("product with binary error") << 4.35 * 0.9 << "3.91";
        QTest::newRow("negative rounding to zero keeps sign") << -0.001 << "-0.00";
        QTest::newRow("tiny negative") << -5e-324 << "-0.00";
        QTest::newRow("tiny positive") << 5e-324 << "0.00";
        QTest::newRow("negative") << -1234.567 << "-1234.57";
        QTest::newRow("largest plain") << 1e20 << "100000000000000000000.00";
        QTest::newRow("from 1e21 text form") << 1e21 << "1e+21";
        QTest::newRow("negative large text form") << -1.5e22 << "-1.5e+22";
        QTest::newRow("NaN") << kNaN << "NaN";
        QTest::newRow("infinity") << kInfinity << "Infinity";
        QTest::newRow("negative infinity") << -kInfinity << "-Infinity";
    }
    void twoDecimalForm() {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(NumberText::twoDecimals(value), expected);
    }

    // The accepted spellings: either sign, digits missing on one side of the point, an exponent in
    // either case and leading zeros.
    void readNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("integer") << "12" << 12.0;
        QTest::newRow("negative integer") << "-3" << -3.0;
        QTest::newRow("plus sign") << "+4.5" << 4.5;
        QTest::newRow("point without decimals") << "12." << 12.0;
        QTest::newRow("point without units") << ".5" << 0.5;
        QTest::newRow("negative point without units") << "-.5" << -0.5;
        QTest::newRow("exponent") << "1e-7" << 1e-7;
        QTest::newRow("capital exponent with sign") << "2.5E+3" << 2500.0;
        QTest::newRow("leading zeros") << "007.10" << 7.1;
        QTest::newRow("text form of a product") << "3.9149999999999996" << 4.35 * 0.9;
        QTest::newRow("two-decimal text") << "-0.00" << -0.0;
    }
    void readNumber() {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(NumberText::parseNumber(text), expected);
        // The throwing and the optional function must give the same value. This comparison is
        // exact, while QCOMPARE on two doubles allows a small difference.
        QCOMPARE(NumberText::tryParseNumber(text), std::optional<double>(expected));
    }

    // The comparisons in readNumber cannot tell -0.0 from 0.0, because the two are equal. The sign
    // bit can.
    void negativeZeroKeepsSign() {
        QVERIFY(std::signbit(NumberText::parseNumber(QStringLiteral("-0.0"))));
    }

    // The whole text has to be a number, so a blank or a line break at either end is enough to
    // refuse it.
    void refuseNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("leading blank") << " 1";
        QTest::newRow("trailing blank") << "1 ";
        QTest::newRow("trailing line break") << "1\n";
        QTest::newRow("decimal comma") << "1,5";
        QTest::newRow("letters") << "abc";
        QTest::newRow("exponent without digits") << "1e";
        QTest::newRow("exponent sign without digits") << "1e+";
        QTest::newRow("point alone") << ".";
        QTest::newRow("sign alone") << "-";
        QTest::newRow("two signs") << "--1";
        QTest::newRow("two points") << "1.2.3";
        QTest::newRow("exponent alone") << "e5";
        QTest::newRow("hexadecimal") << "0x10";
        // fromDouble writes this word and "Infinity", but neither is read back as a number.
        QTest::newRow("NaN word") << "NaN";
        QTest::newRow("Infinity word") << "Infinity";
        // A digit in Unicode, but not one of 0 to 9 in ASCII.
        QTest::newRow("non-ASCII digit") << QStringLiteral("\u0661");
        QTest::newRow("too large for a double") << "1e400";
        // Refused instead of quietly becoming zero, just as 1e400 is refused instead of becoming
        // infinity.
        QTest::newRow("too small for a double") << "1e-400";
    }
    // Tries the same text both ways: an empty optional from one function, an exception from the
    // other. QFAIL is reached only when parseNumber returns.
    void refuseNumber() {
        QFETCH(QString, text);
        QCOMPARE(NumberText::tryParseNumber(text), std::nullopt);
        try {
            NumberText::parseNumber(text);
            QFAIL("no format error");
        } catch (const AppError& error) {
            // The message quotes the text unchanged. For "1,5" it ends in: invalide : "1,5".
            QCOMPARE(error.toString(), QStringLiteral("Exception: Format de nombre invalide : \"%1\"").arg(text));
        }
    }

    void readInteger_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("zero") << "0" << qint64(0);
        QTest::newRow("negative") << "-3" << qint64(-3);
        QTest::newRow("plus sign") << "+7" << qint64(7);
        QTest::newRow("leading zeros") << "0012" << qint64(12);
        // The two ends of the 64-bit range. The smallest value lies one further from zero than the
        // largest, so it cannot be read as a positive number and then negated.
        QTest::newRow("largest") << "9223372036854775807" << std::numeric_limits<qint64>::max();
        QTest::newRow("smallest") << "-9223372036854775808" << std::numeric_limits<qint64>::min();
    }
    void readInteger() {
        QFETCH(QString, text);
        QFETCH(qint64, expected);
        QCOMPARE(NumberText::parseInteger(text), expected);
        QCOMPARE(NumberText::tryParseInteger(text), std::optional<qint64>(expected));
    }

    // "1.0" and "1e3" have whole values but are refused, since an integer's text may hold just a
    // sign and digits.
    void refuseInteger_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("decimal point") << "1.0";
        QTest::newRow("exponent") << "1e3";
        QTest::newRow("leading blank") << " 1";
        QTest::newRow("letters") << "abc";
        QTest::newRow("sign alone") << "-";
        QTest::newRow("decimal comma") << "1,5";
        // One more than the largest value; it must be refused and not wrap round to a negative
        // number.
        QTest::newRow("beyond 64 bits") << "9223372036854775808";
    }
    void refuseInteger() {
        QFETCH(QString, text);
        QCOMPARE(NumberText::tryParseInteger(text), std::nullopt);
        try {
            NumberText::parseInteger(text);
            QFAIL("no format error");
        } catch (const AppError& error) {
            // The wording differs from that of parseNumber, so the message tells which kind of
            // number was expected.
            QCOMPARE(error.toString(),
                     QStringLiteral("Exception: Format de nombre entier invalide : \"%1\"").arg(text));
        }
    }

    // Works on the characters and never on the value: what follows the second decimal is dropped,
    // and a text that has a point is filled up with zeros to two decimals.
    void cutToTwoDecimals_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Rounding would give 12.35; cutting gives 12.34.
        QTest::newRow("cut, not rounded") << "12.349" << "12.34";
        QTest::newRow("negative cut toward zero") << "-1.999" << "-1.99";
        QTest::newRow("one decimal padded") << "12.5" << "12.50";
        QTest::newRow("point alone padded") << "12." << "12.00";
        QTest::newRow("two decimals unchanged") << "16.99" << "16.99";
        // Without a point there is nothing to cut or fill up, so "12" stays as it is, while "12."
        // above becomes "12.00".
        QTest::newRow("no point unchanged") << "12" << "12";
        QTest::newRow("exponent without point unchanged") << "1e-7" << "1e-7";
        QTest::newRow("text form of a product") << "3.9149999999999996" << "3.91";
        QTest::newRow("no units") << ".5" << ".50";
        QTest::newRow("empty unchanged") << "" << "";
    }
    void cutToTwoDecimals() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(NumberText::cutToTwoDecimals(text), expected);
    }

    // Amounts: texts of the server (a point) and of the cashier (a point or a comma).
    void readMoney_data() {
        // The same text is read by two rules, hence two columns of expected cents. An empty
        // optional means that the text is refused.
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<qint64>>("serverCents");
        QTest::addColumn<std::optional<qint64>>("typedCents");
        const auto none = std::optional<qint64>();
        QTest::newRow("two decimals") << "12.50" << std::optional<qint64>(1250) << std::optional<qint64>(1250);
        QTest::newRow("one decimal") << "30.3" << std::optional<qint64>(3030) << std::optional<qint64>(3030);
        QTest::newRow("whole") << "100" << std::optional<qint64>(10000) << std::optional<qint64>(10000);
        // Further decimals are accepted as long as they are zeros. "0.005" below has a digit other
        // than zero after the cent and is refused, not rounded.
        QTest::newRow("zeros after the cent") << "10.1000" << std::optional<qint64>(1010) << std::optional<qint64>(1010);
        QTest::newRow("point alone after") << "12." << std::optional<qint64>(1200) << std::optional<qint64>(1200);
        QTest::newRow("point alone before") << ".5" << std::optional<qint64>(50) << std::optional<qint64>(50);
        // A negative amount may come from the server, but may not be typed.
        QTest::newRow("negative") << "-0.50" << std::optional<qint64>(-50) << none;
        // The comma is the other way round: 117,90 gives 11790 cents when typed and is refused
        // from the server.
        QTest::newRow("decimal comma") << "117,90" << none << std::optional<qint64>(11790);
        QTest::newRow("fraction of a cent") << "0.005" << none << none;
        QTest::newRow("exponent") << "1e3" << none << none;
        QTest::newRow("blank") << " 12" << none << none;
        QTest::newRow("empty") << "" << none << none;
        QTest::newRow("point only") << "." << none << none;
        QTest::newRow("sign only") << "-" << none << none;
        QTest::newRow("largest") << "999999999999.99" << std::optional<qint64>(99999999999999) << std::optional<qint64>(99999999999999);
        // In cents this would still fit into 64 bits, so it is the limit of Money itself that
        // refuses it.
        QTest::newRow("beyond the largest") << "1000000000000" << none << none;
        // Too many digits even for 64 bits; reading them must end in a refusal and not in an
        // overflowed amount.
        QTest::newRow("far beyond") << "99999999999999999999999" << none << none;
    }
    void readMoney() {
        QFETCH(QString, text);
        QFETCH(std::optional<qint64>, serverCents);
        QFETCH(std::optional<qint64>, typedCents);
        // Turns an optional amount into optional cents, the type of the two columns, and keeps an
        // empty one empty.
        const auto cents = [](std::optional<Money> amount) {
            return amount ? std::optional<qint64>(amount->cents()) : std::nullopt;
        };
        QCOMPARE(cents(Money::parse(text)), serverCents);
        QCOMPARE(cents(Money::parseTyped(text)), typedCents);
    }

    // twoDecimals has two decimals for each amount, while text drops a last zero but keeps at
    // least one decimal: 3030 cents give "30.30" and "30.3", 10000 give "100.00" and "100.0".
    void moneyForms_data() {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("twoDecimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("tenth") << qint64(3030) << "30.30" << "30.3";
        QTest::newRow("whole") << qint64(10000) << "100.00" << "100.0";
        QTest::newRow("cents") << qint64(1234) << "12.34" << "12.34";
        QTest::newRow("zero") << qint64(0) << "0.00" << "0.0";
        // Dividing -1 by 100 as integers gives 0 and loses the sign, so this row catches a form
        // that takes its sign from the units.
        QTest::newRow("a negative cent") << qint64(-1) << "-0.01" << "-0.01";
        QTest::newRow("negative") << qint64(-5510) << "-55.10" << "-55.1";
    }
    void moneyForms() {
        QFETCH(qint64, cents);
        QFETCH(QString, twoDecimals);
        QFETCH(QString, text);
        QCOMPARE(Money::fromCents(cents).twoDecimals(), twoDecimals);
        QCOMPARE(Money::fromCents(cents).text(), text);
    }

    // The sums that floating numbers get wrong come out exact, and every amount reads back.
    void moneySumsAreExact() {
        // In cents this is 1010 + 2020 = 3030, with no binary fraction involved.
        QCOMPARE((*Money::parse("10.10") + *Money::parse("20.20")).text(), QStringLiteral("30.3"));
        QCOMPARE((*Money::parse("100.10") - *Money::parse("45.00")).text(), QStringLiteral("55.1"));
        // 1113 - 1000 - 113 leaves exactly 0 cents, which must equal a default Money.
        QCOMPARE(*Money::parse("11.13") - *Money::parse("10") - *Money::parse("1.13"), Money());
        // From -200.00 to 200.00 in steps of one cent, across zero and through the amounts below
        // one unit. Both text forms must read back as the same amount.
        for (qint64 cents = -20000; cents <= 20000; ++cents) {
            const Money amount = Money::fromCents(cents);
            QCOMPARE(Money::parse(amount.twoDecimals()), std::optional<Money>(amount));
            QCOMPARE(Money::parse(amount.text()), std::optional<Money>(amount));
        }
    }

    // The way from a double to Money: rounded to the nearest cent, or empty when the value is not
    // finite or too large for an amount.
    void nearestCent_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<std::optional<qint64>>("cents");
        QTest::newRow("exact") << 384.42 << std::optional<qint64>(38442);
        QTest::newRow("a float sum") << 10.1 + 20.2 << std::optional<qint64>(3030);
        // 0.125 is 12.5 cents, an exact tie, and goes up to 13.
        QTest::newRow("tie away from zero") << 0.125 << std::optional<qint64>(13);
        QTest::newRow("not finite") << kNaN << std::optional<qint64>();
        QTest::newRow("too large") << 1e15 << std::optional<qint64>();
    }
    void nearestCent() {
        QFETCH(double, value);
        QFETCH(std::optional<qint64>, cents);
        const std::optional<Money> amount = Money::nearestCent(value);
        QCOMPARE(amount ? std::optional<qint64>(amount->cents()) : std::nullopt, cents);
    }

    // Makes a typed amount ready to send: blanks around it go, a comma becomes a point, a missing
    // zero is put before the point and a bare point at the end is dropped. Decimals are not filled
    // up, so "12.5" stays "12.5".
    void typedAmountText_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::newRow("as typed") << "12.5" << "12.5";
        QTest::newRow("decimal comma") << "117,90" << "117.90";
        // Blanks are removed here, whereas Money::parseTyped refuses " 12".
        QTest::newRow("blanks around") << " 8 " << "8";
        QTest::newRow("point alone before") << ",5" << "0.5";
        QTest::newRow("point alone after") << "12." << "12";
    }
    void typedAmountText() {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        // The leading :: is needed because this method has the same name and would otherwise hide
        // the function under test.
        QCOMPARE(::typedAmountText(typed), sent);
    }
};

// The tests work on plain values and texts and show no widget, so they need no graphical
// application.
KORVELL_GUILESS_TEST_MAIN(NumberTextTest)
#include "tst_number_text.moc"
