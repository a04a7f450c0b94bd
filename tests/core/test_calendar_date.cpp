/*
 * Checks how day, month and year numbers become a calendar date, how stored and typed date texts
 * are read, and how a date is written and named by its weekday. The tables of the _data slots feed
 * the slot of the same name, one run per row, and an invalid QDate in a row means that no date is
 * expected. One text goes through the three readers in a single run, so a row shows where they
 * agree and where they part. The walk over the selectable range then ties the writer to the
 * readers: what formatCalendarDate writes must come back as the same day.
 */
#include "core/calendar_date.h"

#include <QtTest>
#include <limits>

using namespace quillmark;

namespace {

// No date is shown as an invalid QDate in the tables.
QDate orInvalid(const std::optional<QDate> &date)
{
    // QDate() is null and compares equal to another null QDate, so a table cell can state "no
    // date" without an optional column type.
    return date.value_or(QDate());
}

// The last day that can be formed: 100,000,000 days after 1 January 1970.
QDate lastFormableDay()
{
    // Day 1 of January 1970 is 0 days after the start, so this day is also day 100,000,001 of that
    // month, the form the tables use for it.
    return QDate(1970, 1, 1).addDays(100'000'000);
}

} // namespace

class TestCalendarDate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void carriedDate_data();
    void carriedDate();
    void readers_data();
    void readers();
    void everyPickableDateReadsBack();
    void weekdayName_data();
    void weekdayName();
};

void TestCalendarDate::carriedDate_data()
{
    QTest::addColumn<qint64>("day");
    QTest::addColumn<qint64>("month");
    QTest::addColumn<qint64>("year");
    QTest::addColumn<QDate>("expected");

    // Numbers too large for their place carry into the next one, and 0 steps back by one. 31
    // February 2024 is two days past the 29th, so 2 March; day 0 of March is the last day of
    // February.
    QTest::newRow("a day in range") << 5LL << 3LL << 2024LL << QDate(2024, 3, 5);
    QTest::newRow("31 February of a leap year") << 31LL << 2LL << 2024LL << QDate(2024, 3, 2);
    QTest::newRow("29 February of a common year") << 29LL << 2LL << 2100LL << QDate(2100, 3, 1);
    QTest::newRow("day 0") << 0LL << 3LL << 2024LL << QDate(2024, 2, 29);
    // 2024 has 366 days, so day 400 is day 34 of 2025: 31 days of January, then 3 February.
    QTest::newRow("day 400 runs into the next year") << 400LL << 1LL << 2024LL << QDate(2025, 2, 3);
    QTest::newRow("month 13") << 1LL << 13LL << 2024LL << QDate(2025, 1, 1);
    QTest::newRow("month 0") << 1LL << 0LL << 2024LL << QDate(2023, 12, 1);
    // Month 1201 lies 1200 months after January 2000, which is exactly 100 years.
    QTest::newRow("a century of months") << 1LL << 1201LL << 2000LL << QDate(2100, 1, 1);
    // Both steps back apply: month 0 of 2024 is December 2023, and day 0 of that is 30 November.
    QTest::newRow("day 0 of month 0") << 0LL << 0LL << 2024LL << QDate(2023, 11, 30);
    // Astronomical years: year 0 is 1 BC, QDate's year -1.
    QTest::newRow("year 0") << 1LL << 1LL << 0LL << QDate(-1, 1, 1);
    // QDate has no year 0, so the result shifts by one only below year 1: December of astronomical
    // year -1 is QDate's year -2, while month 13 of year 0 lands in year 1 unshifted.
    QTest::newRow("month 0 of year 0") << 1LL << 0LL << 0LL << QDate(-2, 12, 1);
    QTest::newRow("month 13 of year 0") << 1LL << 13LL << 0LL << QDate(1, 1, 1);
    QTest::newRow("month 0 of year 1") << 1LL << 0LL << 1LL << QDate(-1, 12, 1);
    QTest::newRow("beyond year 9999") << 1LL << 1LL << 10000LL << QDate(10000, 1, 1);
    // The ends of the calendar.
    QTest::newRow("last formable day") << 100'000'001LL << 1LL << 1970LL << lastFormableDay();
    // The limit holds for the carried result, not for the single numbers: the day before is
    // accepted with the same month and year.
    QTest::newRow("one day later") << 100'000'002LL << 1LL << 1970LL << QDate();
    QTest::newRow("last formable day, by years")
        << qint64(lastFormableDay().day()) << qint64(lastFormableDay().month())
        << qint64(lastFormableDay().year()) << lastFormableDay();
    // 4,800,000 months are 400,000 years, about 145 million days after 1970 and so past the last
    // formable day.
    QTest::newRow("months far beyond") << 1LL << 4'800'001LL << 0LL << QDate();
    QTest::newRow("years far beyond") << 1LL << 1LL << 999'999'999LL << QDate();
    // The largest 64-bit day must end as no date; a sum that wrapped around could land on a valid
    // day.
    QTest::newRow("64-bit day") << std::numeric_limits<qint64>::max() << 1LL << 2024LL << QDate();
    // Zero is carried but anything below it is refused, in each of the three places.
    QTest::newRow("negative day") << -1LL << 1LL << 2024LL << QDate();
    QTest::newRow("negative month") << 1LL << -1LL << 2024LL << QDate();
    QTest::newRow("negative year") << 1LL << 1LL << -1LL << QDate();
}

void TestCalendarDate::carriedDate()
{
    QFETCH(qint64, day);
    QFETCH(qint64, month);
    QFETCH(qint64, year);
    QFETCH(QDate, expected);
    // The qualified name is needed: inside the class, plain carriedDate means the test slot, which
    // takes no arguments.
    QCOMPARE(orInvalid(quillmark::carriedDate(day, month, year)), expected);
}

// The three readers side by side: the statistics carry over and take a "+", the report carries
// over and ignores parts after the third, the picker's typed field takes only a real day of a
// four-digit year.
void TestCalendarDate::readers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("statistics");
    QTest::addColumn<QDate>("report");
    QTest::addColumn<QDate>("typed");
    const QDate march5(2024, 3, 5);
    const QDate none;

    QTest::newRow("DD-MM-YYYY") << "05-03-2024" << march5 << march5 << march5;
    QTest::newRow("one-digit day and month") << "5-3-2024" << march5 << march5 << march5;
    QTest::newRow("leap day") << "29-02-2024" << QDate(2024, 2, 29) << QDate(2024, 2, 29)
                              << QDate(2024, 2, 29);
    QTest::newRow("first pickable day")
        << "01-01-2020" << QDate(2020, 1, 1) << QDate(2020, 1, 1) << QDate(2020, 1, 1);

    // Carried over by the stored-date readers, refused by the picker.
    QTest::newRow("31 February") << "31-02-2024" << QDate(2024, 3, 2) << QDate(2024, 3, 2) << none;
    // 2100 is divisible by 100 but not by 400, so its February has 28 days and the 29th carries to
    // 1 March.
    QTest::newRow("29 February 2100") << "29-02-2100" << QDate(2100, 3, 1) << QDate(2100, 3, 1) << none;
    QTest::newRow("day 0") << "00-01-2024" << QDate(2023, 12, 31) << QDate(2023, 12, 31) << none;
    QTest::newRow("month 13") << "01-13-2024" << QDate(2025, 1, 1) << QDate(2025, 1, 1) << none;
    QTest::newRow("year first") << "2024-03-05" << QDate(5, 3, 1).addDays(2023)
                                << QDate(5, 3, 1).addDays(2023) << march5;

    // Other lengths of the numbers.
    QTest::newRow("three-digit day") << "005-03-2024" << march5 << march5 << none;
    // No century is added: 24 is the year 24, and the picker, which wants four digits, refuses it.
    QTest::newRow("two-digit year") << "05-03-24" << QDate(24, 3, 5) << QDate(24, 3, 5) << none;
    QTest::newRow("padded year") << "05-03-02024" << march5 << march5 << none;
    QTest::newRow("five-digit year") << "01-01-10000" << QDate(10000, 1, 1) << QDate(10000, 1, 1) << none;
    QTest::newRow("year 0 is 1 BC") << "01-01-0000" << QDate(-1, 1, 1) << QDate(-1, 1, 1) << none;
    QTest::newRow("last formable day")
        << "100000001-01-1970" << lastFormableDay() << lastFormableDay() << none;
    QTest::newRow("one day later") << "100000002-01-1970" << none << none << none;

    // Blanks, signs and extra parts.
    QTest::newRow("blanks around numbers") << " 5 - 3 - 2024 " << march5 << march5 << none;
    QTest::newRow("no-break space") << QStringLiteral("\u00a05-03-2024") << march5 << march5 << none;
    // Only the statistics take the sign; the next two rows are the reverse, where only the report
    // accepts a text with more than three parts.
    QTest::newRow("plus signs") << "+5-+03-+2024" << march5 << none << none;
    QTest::newRow("a fourth part") << "05-03-2024-1" << none << march5 << none;
    QTest::newRow("trailing separator") << "05-03-2024-" << none << march5 << none;
    // The minus is itself the separator, so the third part is empty and the year cannot be
    // negative.
    QTest::newRow("minus sign") << "05-03--2024" << none << none << none;

    // Not dates for any reader.
    QTest::newRow("empty") << "" << none << none << none;
    QTest::newRow("two parts") << "05-03" << none << none << none;
    // An empty part is no number. Read as 0 it would carry to 5 December 2023.
    QTest::newRow("empty part") << "05--2024" << none << none << none;
    // Typed the other usual ways: taken by the date fields, which store them as DD-MM-YYYY.
    QTest::newRow("slashes") << "05/03/2024" << none << none << march5;
    QTest::newRow("dots") << "5.3.2024" << none << none << march5;
    QTest::newRow("ambiguous, day first") << "03/04/2026" << none << none << QDate(2026, 4, 3);
    QTest::newRow("separators mixed") << "05.03-2024" << none << none << none;
    QTest::newRow("year first, slashes") << "2024/03/05" << none << none << none;
    // The stored-date readers take 2024 as the day: 1 February of year 30 plus 2023 days is 17
    // August of year 35. The picker reads the year first and finds no 30 February.
    QTest::newRow("year first, no such day")
        << "2024-02-30" << QDate(35, 8, 17) << QDate(35, 8, 17) << none; // day 2024 of February 30
    QTest::newRow("inner blank") << "0 5-03-2024" << none << none << none;
    QTest::newRow("fraction") << "5.5-03-2024" << none << none << none;
    QTest::newRow("hexadecimal") << "0x5-03-2024" << none << none << none;
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("\u0660\u0665-03-2024") << none << none << none;
    QTest::newRow("wide digits") << QStringLiteral("05-03-\uff12\uff10\uff12\uff14") << none << none << none;
    // A number that does not fit must fail as a whole, not be cut to 64 bits and then carried.
    QTest::newRow("beyond 64 bits") << "99999999999999999999-01-2024" << none << none << none;
    QTest::newRow("month beyond 64 bits") << "01-99999999999999999999-2024" << none << none << none;
}

void TestCalendarDate::readers()
{
    QFETCH(QString, text);
    QFETCH(QDate, statistics);
    QFETCH(QDate, report);
    QFETCH(QDate, typed);
    QCOMPARE(orInvalid(readStatisticsDate(text)), statistics);
    QCOMPARE(orInvalid(readReportDate(text)), report);
    QCOMPARE(orInvalid(readTypedDate(text)), typed);
}

// What a date field writes, every reader reads back as the same day.
void TestCalendarDate::everyPickableDateReadsBack()
{
    // The ends are fixed first because the loop below depends on them: with the ends swapped it
    // would run no pass and check nothing.
    QCOMPARE(firstSelectableDate(), QDate(2020, 1, 1));
    QCOMPARE(lastSelectableDate(), QDate(2100, 1, 1));
    QCOMPARE(formatCalendarDate(QDate(2024, 3, 5)), QStringLiteral("05-03-2024"));
    QCOMPARE(formatCalendarDate(QDate(2030, 12, 25)), QStringLiteral("25-12-2030"));
    // Both ends are included, 29,221 days in all. Ten characters on each day means that day and
    // month are padded to two digits, which the picker's reader takes as well as the other two.
    for (QDate date = firstSelectableDate(); date <= lastSelectableDate(); date = date.addDays(1)) {
        const QString text = formatCalendarDate(date);
        QCOMPARE(text.size(), 10);
        QCOMPARE(orInvalid(readStatisticsDate(text)), date);
        QCOMPARE(orInvalid(readReportDate(text)), date);
        QCOMPARE(orInvalid(readTypedDate(text)), date);
    }
}

void TestCalendarDate::weekdayName_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Monday") << QDate(2024, 3, 4) << "Monday";
    QTest::newRow("Tuesday") << QDate(2024, 3, 5) << "Tuesday";
    QTest::newRow("Wednesday") << QDate(2024, 3, 6) << "Wednesday";
    QTest::newRow("Thursday") << QDate(2024, 3, 7) << "Thursday";
    QTest::newRow("Friday") << QDate(2024, 3, 8) << "Friday";
    QTest::newRow("Saturday") << QDate(2024, 3, 9) << "Saturday";
    QTest::newRow("Sunday") << QDate(2024, 3, 10) << "Sunday";
    // The Gregorian calendar repeats after 400 years, which are 146,097 days or exactly 20,871
    // weeks. Both this day and 1 January 10000 therefore share the Saturday of 1 January 2000.
    QTest::newRow("1 January 1 BC") << QDate(-1, 1, 1) << "Saturday";
    QTest::newRow("1 January 10000") << QDate(10000, 1, 1) << "Saturday";
    // 1 January 1970 was a Thursday, and 100,000,000 days leave 2 over whole weeks, so Saturday.
    QTest::newRow("last formable day") << lastFormableDay() << "Saturday";
    QTest::newRow("no date") << QDate() << "";
}

void TestCalendarDate::weekdayName()
{
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    // An invalid cell is turned back into an empty optional, the reverse of orInvalid, and must
    // give an empty name.
    QCOMPARE(quillmark::weekdayName(date.isValid() ? std::optional(date) : std::nullopt), expected);
}

QTEST_GUILESS_MAIN(TestCalendarDate)
#include "test_calendar_date.moc"
