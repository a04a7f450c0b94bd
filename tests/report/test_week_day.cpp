/*
 * Checks getWeekDay, which turns a day-month-year text into an English weekday name, or "" when it
 * can't. Qt Test calls weekDay_data first to fill a table, then runs weekDay once per row with
 * that row's text and expected name. The rows fall into three groups: plain dates, days and months
 * that overflow into their neighbours, and texts that must give "".
 */
#include "report/week_day.h"

#include <QtTest>

using namespace quillmark;

class TestWeekDay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this with weekDay by the _data suffix, so both must be renamed together.
    void weekDay_data();
    void weekDay();
};

void TestWeekDay::weekDay_data()
{
    // Each row streams its values in the order of these columns, and QFETCH looks them up by the
    // same names and type.
    QTest::addColumn<QString>("dateText");
    QTest::addColumn<QString>("expected");

    // Well-formed dates.
    QTest::newRow("5 March 2024") << "05-03-2024"
                                  << "Tuesday";
    QTest::newRow("31 December 2025") << "31-12-2025"
                                      << "Wednesday";
    QTest::newRow("1 January 2020") << "01-01-2020"
                                    << "Wednesday";
    QTest::newRow("leap day") << "29-02-2024"
                              << "Thursday";
    QTest::newRow("no padding") << "5-3-2024"
                                << "Tuesday";
    QTest::newRow("blanks around numbers") << " 05 - 03 - 2024 "
                                           << "Tuesday";
    QTest::newRow("parts after the third ignored") << "05-03-2024-xyz"
                                                   << "Tuesday";

    // Out-of-range days and months carry over.
    QTest::newRow("31 February is 2 March") << "31-02-2024"
                                            << "Saturday";
    QTest::newRow("day 0 is the last of the month before") << "00-01-2024"
                                                           << "Sunday";
    QTest::newRow("month 13 is January of the next year") << "01-13-2024"
                                                          << "Wednesday";
    QTest::newRow("month 0 is December of the year before") << "01-00-2024"
                                                            << "Friday";
    // 2024 has 366 days, so 399 days after 1 January 2024 is 33 days after 1 January 2025.
    QTest::newRow("day 400 of January") << "400-01-2024"
                                        << "Monday"; // 3 February 2025
    // ISO order read as day 2024 of March in the year 5: 14 September 10 (proleptic Gregorian).
    QTest::newRow("ISO order") << "2024-03-05"
                               << "Tuesday";
    // Taking year 0 as 1900 would give Monday here.
    QTest::newRow("year 0") << "01-01-0000"
                            << "Saturday";
    QTest::newRow("five-digit year") << "01-01-10000"
                                     << "Saturday";
    QTest::newRow("trailing separator") << "05-03-2024-"
                                        << "Tuesday";
    // Day 1 is 1 January itself, hence the extra 1. 100,000,000 leaves 2 when divided by 7, and
    // Thursday plus 2 is Saturday.
    QTest::newRow("last day of the calendar") << "100000001-01-1970"
                                              << "Saturday"; // 100,000,000 days after 1 January 1970

    // Unreadable texts give "".
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("no separator") << "05032024"
                                  << "";
    QTest::newRow("two parts") << "05-03"
                               << "";
    QTest::newRow("slashes") << "05/03/2024"
                             << "";
    QTest::newRow("letters") << "ab-03-2024"
                             << "";
    // The leading separator leaves an empty first part; it isn't a minus sign.
    QTest::newRow("empty part") << "-03-2024"
                                << "";
    QTest::newRow("fraction") << "05-03-2024.5"
                              << "";
    QTest::newRow("plus sign") << "+5-03-2024"
                               << "";
    QTest::newRow("blank part") << "05- -2024"
                                << "";
    // QChar::isDigit accepts these digits too, so it can't be the only check.
    QTest::newRow("non-ASCII digits") << QString::fromUtf8("٠٥-03-2024") << "";
    QTest::newRow("year out of range") << "01-01-999999999"
                                       << "";
    QTest::newRow("a day past the calendar") << "100000002-01-1970"
                                             << "";
    // This day fits in 64 bits, but its count of milliseconds would not.
    QTest::newRow("day out of range") << "999999999999-01-2024"
                                      << "";
    QTest::newRow("numbers beyond 64 bits") << "99999999999999999999999-01-2024"
                                            << "";
    QTest::newRow("month beyond 64 bits") << "01-99999999999999999999999-2024"
                                          << "";
}

void TestWeekDay::weekDay()
{
    QFETCH(QString, dateText);
    QFETCH(QString, expected);
    QCOMPARE(getWeekDay(dateText), expected);
}

// Runs without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TestWeekDay)
#include "test_week_day.moc"
