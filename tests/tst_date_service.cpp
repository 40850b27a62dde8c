/*
 * Checks DateService with Qt Test tables: writing a date as text, finding the last day of a month
 * or year, numbering ISO weeks and reading text back into a date. Each slot ending in _data fills
 * the rows that Qt Test feeds, one at a time, to the slot of the same name without the suffix. The
 * names and types of the columns must match the QFETCH lines that read them. The slots share no
 * state, so they can run alone or in another order.
 */
#include "core/date_service.h"
#include "support/test_main.h"

#include <QTest>

class DateServiceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formattedDate_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("expected");
        QTest::newRow("day and month padded") << QDate(2025, 7, 5) << "05/07/2025";
        QTest::newRow("first of March") << QDate(2025, 3, 1) << "01/03/2025";
        QTest::newRow("two-digit day and month") << QDate(2024, 12, 31) << "31/12/2024";
        // Day and month are padded to two digits but the year is not padded to four: 987 stays
        // "987", not "0987".
        QTest::newRow("year written plainly") << QDate(987, 1, 2) << "02/01/987";
        QTest::newRow("invalid date") << QDate() << "";
    }
    void formattedDate() {
        QFETCH(QDate, date);
        QFETCH(QString, expected);
        QCOMPARE(DateService::getFormattedDate(date), expected);
    }

    void lastDayOfMonth_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("leap February") << QDate(2024, 2, 15) << QDate(2024, 2, 29);
        QTest::newRow("common February") << QDate(2023, 2, 1) << QDate(2023, 2, 28);
        QTest::newRow("31 December stays in its year") << QDate(2025, 12, 31) << QDate(2025, 12, 31);
        QTest::newRow("30-day month") << QDate(2025, 4, 30) << QDate(2025, 4, 30);
        QTest::newRow("first of a 31-day month") << QDate(2025, 7, 1) << QDate(2025, 7, 31);
    }
    void lastDayOfMonth() {
        QFETCH(QDate, today);
        QFETCH(QDate, expected);
        QCOMPARE(DateService::lastDayOfMonth(today), expected);
        // Ties the text form to the date form for every row. formattedLastDayOfMonthText pins one
        // literal as well, because this line alone would still pass if getFormattedDate were
        // wrong.
        QCOMPARE(DateService::formattedLastDayOfMonth(today), DateService::getFormattedDate(expected));
    }

    void formattedLastDayOfMonthText() {
        QCOMPARE(DateService::formattedLastDayOfMonth(QDate(2024, 2, 15)), QStringLiteral("29/02/2024"));
    }

    void lastDayOfYear_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("first day") << QDate(2025, 1, 1) << QDate(2025, 12, 31);
        QTest::newRow("mid-year") << QDate(2024, 7, 5) << QDate(2024, 12, 31);
        QTest::newRow("last day") << QDate(2023, 12, 31) << QDate(2023, 12, 31);
    }
    void lastDayOfYear() {
        QFETCH(QDate, today);
        QFETCH(QDate, expected);
        QCOMPARE(DateService::lastDayOfYear(today), expected);
    }

    void isoWeek_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("expected");
        // An ISO week belongs to the year that holds its Thursday. 29 December 2025 is a Monday
        // whose Thursday is 1 January 2026, hence week 1.
        QTest::newRow("late December in week 1 (2026)") << QDate(2025, 12, 29) << 1;
        QTest::newRow("late December in week 1 (2025)") << QDate(2024, 12, 30) << 1;
        // A Sunday: its week began on 28 December 2020 and its Thursday is 31 December, so it is
        // still week 53 of 2020.
        QTest::newRow("early January in week 53") << QDate(2021, 1, 3) << 53;
        QTest::newRow("early January in week 52") << QDate(2023, 1, 1) << 52;
        QTest::newRow("mid-year") << QDate(2025, 7, 5) << 27;
    }
    void isoWeek() {
        QFETCH(QDate, date);
        QFETCH(int, expected);
        QCOMPARE(DateService::isoWeekNumber(date), expected);
    }

    void parseDate_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("valid") << "05/07/2025" << QDate(2025, 7, 5);
        QTest::newRow("leap day") << "29/02/2024" << QDate(2024, 2, 29);
        QTest::newRow("day not padded") << "5/07/2025" << QDate();
        QTest::newRow("month not padded") << "05/7/2025" << QDate();
        QTest::newRow("two-digit year") << "05/07/25" << QDate();
        QTest::newRow("ISO order") << "2025-07-05" << QDate();
        QTest::newRow("dashes") << "05-07-2025" << QDate();
        QTest::newRow("surrounding blanks") << " 05/07/2025 " << QDate();
        QTest::newRow("final line break") << "05/07/2025\n" << QDate();
        QTest::newRow("no such day") << "31/02/2025" << QDate();
        QTest::newRow("month 13") << "01/13/2025" << QDate();
        QTest::newRow("day zero") << "00/01/2025" << QDate();
        QTest::newRow("non-ASCII digits") << QStringLiteral("\u0660\u0665/07/2025") << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void parseDate() {
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        const std::optional<QDate> parsed = DateService::parseDate(text);
        // An invalid expected date stands for a refusal: parseDate must then return an empty
        // optional, not one that holds an invalid QDate.
        if (expected.isValid())
            QCOMPARE(parsed, std::optional<QDate>(expected));
        else
            QCOMPARE(parsed, std::nullopt);
    }

    void parseReadsFormattedDate() {
        // Day and month differ, so a swap on one side only would read back as 3 January and fail.
        const QDate date(2025, 3, 1);
        QCOMPARE(DateService::parseDate(DateService::getFormattedDate(date)), std::optional<QDate>(date));
    }
};

KORVELL_GUILESS_TEST_MAIN(DateServiceTest)
#include "tst_date_service.moc"
