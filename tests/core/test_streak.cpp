// The attendance streak: reading "streak.json" (keeping what was read before a fault), the check
// of the last mark against today, marking, and the exact text of the file.
//
// The program runs in the Europe/Berlin time zone so that the daylight-saving days are real:
// 31 March 2024 there is 23 hours long. The clock's zone is set to it, which holds on every system;
// TZ is set as well, so that the system's own local time agrees where TZ counts.

#include "core/clock.h"
#include "core/streak.h"
#include "support/files.h"
#include "support/temporary_home.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <ctime>

using namespace quillmark;
using quillmark::testing::readBytes;
using quillmark::testing::writeBytes;

namespace {

// Builds an expected moment through the clock's own zone, not the system's. The zone override must
// therefore be set before it is called, which holds because the test tables are filled inside
// qExec, after main has set it.
QDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0)
{
    return Clock::localDateTime(QDate(year, month, day), QTime(hour, minute, second, ms));
}

} // namespace

using OptionalDateTime = std::optional<QDateTime>;
// Test tables store their cells by meta type, so both types are declared before a column or QFETCH
// uses them.
Q_DECLARE_METATYPE(OptionalDateTime)
Q_DECLARE_METATYPE(quillmark::StreakState)

class TestStreak : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QByteArray>("text");
        // The cell type must match the column type exactly, hence 4LL and 0LL in the rows: a plain
        // 4 would be an int and stop the run.
        QTest::addColumn<qint64>("streak");
        QTest::addColumn<OptionalDateTime>("date");
        QTest::addColumn<bool>("fault");

        const OptionalDateTime none;
        QTest::newRow("as written") << QByteArray("{\n  \"currentStreak\": 4,\n  \"lastAttendanceDate\": "
                                                  "\"2024-05-01T08:03:09.120\"\n}")
                                    << 4LL << OptionalDateTime(at(2024, 5, 1, 8, 3, 9, 120)) << false;
        QTest::newRow("microseconds are cut to milliseconds")
            << QByteArray(R"({"currentStreak": 2, "lastAttendanceDate": "2024-05-01T08:03:09.120457"})")
            << 2LL << OptionalDateTime(at(2024, 5, 1, 8, 3, 9, 120)) << false;
        QTest::newRow("a date alone is midnight")
            << QByteArray(R"({"currentStreak": 2, "lastAttendanceDate": "2024-05-01"})") << 2LL
            << OptionalDateTime(at(2024, 5, 1)) << false;
        // Berlin is two hours ahead of UTC in May, so 22:30Z becomes 00:30 on 2 May: the
        // conversion moves the day as well as the hour.
        QTest::newRow("a zone is taken into local time")
            << QByteArray(R"({"currentStreak": 2, "lastAttendanceDate": "2024-05-01T22:30:00Z"})") << 2LL
            << OptionalDateTime(at(2024, 5, 2, 0, 30)) << false;
        // 22:30 at +05:30 is 17:00 UTC, which is 19:00 in Berlin.
        QTest::newRow("an offset with a colon")
            << QByteArray(R"({"currentStreak": 2, "lastAttendanceDate": "2024-05-01T22:30:00+05:30"})") << 2LL
            << OptionalDateTime(at(2024, 5, 1, 19, 0)) << false;
        // 08:03 at -03:00 is 11:03 UTC, so 13:03 in Berlin; the missing seconds count as zero.
        QTest::newRow("an offset without seconds or colon")
            << QByteArray(R"({"currentStreak": 2, "lastAttendanceDate": "2024-05-01T08:03-0300"})") << 2LL
            << OptionalDateTime(at(2024, 5, 1, 13, 3)) << false;
        QTest::newRow("an offset of whole hours")
            << QByteArray(R"({"currentStreak": 2, "lastAttendanceDate": "2024-05-01T08:03:09+02"})") << 2LL
            << OptionalDateTime(at(2024, 5, 1, 8, 3, 9)) << false;
        // The digits are a decimal fraction, not a count of milliseconds: ",5" is 500 ms.
        QTest::newRow("a blank before the time, a comma before the fraction")
            << QByteArray(R"({"currentStreak": 2, "lastAttendanceDate": "2024-05-01 08:03:09,5"})") << 2LL
            << OptionalDateTime(at(2024, 5, 1, 8, 3, 9, 500)) << false;
        // An explicit null means the same as a missing key: no date, no fault, and the streak
        // beside it is kept.
        QTest::newRow("null date") << QByteArray(R"({"currentStreak": 5, "lastAttendanceDate": null})") << 5LL
                                   << none << false;
        QTest::newRow("empty object") << QByteArray("{}") << 0LL << none << false;
        QTest::newRow("null streak") << QByteArray(R"({"currentStreak": null})") << 0LL << none << false;

        // A fault keeps what was read before it.
        QTest::newRow("a word for the date")
            << QByteArray(R"({"currentStreak": 5, "lastAttendanceDate": "yesterday"})") << 5LL << none
            << true;
        // The shape is right, but February 2024 has 29 days, so the calendar is checked as well as
        // the pattern.
        QTest::newRow("an impossible date")
            << QByteArray(R"({"currentStreak": 5, "lastAttendanceDate": "2024-02-30T10:00:00.000"})") << 5LL
            << none << true;
        // Near misses, each broken in one place: an hour without minutes, an offset or fraction
        // left unfinished, a trailing blank, an offset of 24 hours, a one-digit month, minute 60,
        // a zone after a date alone, and digits that are not ASCII.
        for (const char *date : {"2024-05-01T08", "2024-05-01T08:03+05:", "2024-05-01T08:03:09.Z",
                                 "2024-05-01T08:03:09.120 ", "2024-05-01T08:03+24:00", "2024-5-01",
                                 "2024-05-01T08:60", "2024-05-01Z", "\u0662\u0660\u0662\u0664-05-01"}) {
            QTest::addRow("not a date-time: %s", date)
                << QByteArray(R"({"currentStreak": 5, "lastAttendanceDate": ")") + date + "\"}" << 5LL << none
                << true;
        }
        QTest::newRow("a number for the date")
            << QByteArray(R"({"currentStreak": 5, "lastAttendanceDate": 20240501})") << 5LL << none << true;
        // The date here is good, yet none is expected: the streak is read first, and its fault
        // ends the reading before the date is reached.
        QTest::newRow("text for the streak")
            << QByteArray(R"({"currentStreak": "5", "lastAttendanceDate": "2024-05-01T08:00:00.000"})") << 0LL
            << none << true;
        // 5.0 equals 5 in value but is still a fault, so the parser has to go by how the number is
        // written, not only by what it amounts to.
        QTest::newRow("a fraction for the streak")
            << QByteArray(R"({"currentStreak": 5.0})") << 0LL << none << true;
        // The streak of 5 stands before the break and is lost all the same. What is kept before a
        // fault is counted in fields of well-formed JSON, not in characters of broken text.
        QTest::newRow("not JSON") << QByteArray("{\"currentStreak\": 5,") << 0LL << none << true;
        QTest::newRow("not an object") << QByteArray("[5]") << 0LL << none << true;
    }

    void parse()
    {
        QFETCH(QByteArray, text);
        const StreakLoad load = parseStreakText(text);
        QTEST(load.state.currentStreak, "streak");
        QTEST(load.state.lastAttendanceDate, "date");
        QTEST(!load.ok(), "fault");
        // The text holds no such flag, and the parser is not told what day it is, so a loaded
        // state starts unmarked whatever its date; the timeline check sets the flag later.
        QVERIFY(!load.state.attendanceMarkedToday);
    }

    // Each row starts from a streak of 5. A save is needed when an old date resets it, but not
    // when there is no date at all, although the streak is 0 there too.
    void timeline_data()
    {
        QTest::addColumn<OptionalDateTime>("last");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<qint64>("streak");
        QTest::addColumn<bool>("markedToday");
        QTest::addColumn<bool>("needsSave");

        // One minute past midnight sets calendar days apart from elapsed time. 23:59 yesterday is
        // two minutes ago and still counts as the day before; 23:59 on 8 May is only 24 hours and
        // 2 minutes ago, yet two days back, so the streak is lost.
        const QDateTime now = at(2024, 5, 10, 0, 1);
        QTest::newRow("never marked") << OptionalDateTime() << now << 0LL << false << false;
        QTest::newRow("earlier today")
            << OptionalDateTime(at(2024, 5, 10, 0, 0)) << now << 5LL << true << false;
        QTest::newRow("yesterday at 23:59")
            << OptionalDateTime(at(2024, 5, 9, 23, 59)) << now << 5LL << false << false;
        QTest::newRow("two days ago")
            << OptionalDateTime(at(2024, 5, 8, 23, 59)) << now << 0LL << false << true;
        QTest::newRow("a year ago") << OptionalDateTime(at(2023, 5, 10, 12)) << now << 0LL << false << true;
        // A mark in the future neither breaks the streak nor counts as today's, and nothing is
        // written, so setting the clock back costs the user nothing.
        QTest::newRow("tomorrow (clock set back)")
            << OptionalDateTime(at(2024, 5, 11, 9)) << now << 5LL << false << false;
        // 31 March 2024 is 23 hours long here: its midnight lies 23 hours before the next one.
        QTest::newRow("the day after the spring change")
            << OptionalDateTime(at(2024, 3, 31, 10)) << at(2024, 4, 1, 9) << 5LL << false << false;
        // The opposite case: 27 October 2024 has 25 hours.
        QTest::newRow("the day after the autumn change")
            << OptionalDateTime(at(2024, 10, 27, 10)) << at(2024, 10, 28, 9) << 5LL << false << false;
        // These two midnights lie 24 + 23 = 47 hours apart. Whole 24-hour spans would give 1 and
        // keep the streak; the calendar gives 2 and resets it.
        QTest::newRow("two days across the spring change")
            << OptionalDateTime(at(2024, 3, 30, 10)) << at(2024, 4, 1, 9) << 0LL << false << true;
    }

    void timeline()
    {
        QFETCH(OptionalDateTime, last);
        QFETCH(QDateTime, now);
        const ScopedClock clock(now);
        // The weekend argument is left to its default, which has to be off: 30 March to 1 April
        // 2024 runs from Saturday to Monday, and that row expects a reset.
        const StreakVerification result = verifyStreakTimeline(StreakState{5, last, false}, Clock::today());
        QTEST(result.state.currentStreak, "streak");
        QTEST(result.state.attendanceMarkedToday, "markedToday");
        QTEST(result.needsSave, "needsSave");
        // A reset clears the count only; the date of the last mark stays as it was.
        QCOMPARE(result.state.lastAttendanceDate, last);
    }

    // With weekend attendance on, Saturdays and Sundays in between never break the streak; a
    // weekday missed still does. Off, every day counts. (10 May 2024 is a Friday.)
    void weekends_data()
    {
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("weekendsKeep");
        QTest::addColumn<qint64>("streak");
        QTest::newRow("Friday to Monday, on") << QDate(2024, 5, 10) << QDate(2024, 5, 13) << true << 5LL;
        QTest::newRow("Friday to Monday, off") << QDate(2024, 5, 10) << QDate(2024, 5, 13) << false << 0LL;
        QTest::newRow("Friday to Sunday, on") << QDate(2024, 5, 10) << QDate(2024, 5, 12) << true << 5LL;
        QTest::newRow("Saturday to Monday, on") << QDate(2024, 5, 11) << QDate(2024, 5, 13) << true << 5LL;
        // Monday 13 May was missed, and the weekend before it does not excuse that.
        QTest::newRow("Friday to Tuesday, on") << QDate(2024, 5, 10) << QDate(2024, 5, 14) << true << 0LL;
        QTest::newRow("Thursday to Monday, on") << QDate(2024, 5, 9) << QDate(2024, 5, 13) << true << 0LL;
        QTest::newRow("Monday to Wednesday, on") << QDate(2024, 5, 13) << QDate(2024, 5, 15) << true << 0LL;
        // Both ends look like the first row, a Friday and a Monday, so a rule that compared only
        // the days of the week would wrongly keep this streak.
        QTest::newRow("a year, on") << QDate(2023, 5, 12) << QDate(2024, 5, 13) << true << 0LL;
    }

    void weekends()
    {
        QFETCH(QDate, last);
        QFETCH(QDate, today);
        QFETCH(bool, weekendsKeep);
        const StreakState state{5, QDateTime(last, QTime(9, 0)), false};
        const StreakVerification result = verifyStreakTimeline(state, today, weekendsKeep);
        QTEST(result.state.currentStreak, "streak");
        // Holds because every row has a date and starts at 5, so a streak of 0 can only come from
        // a reset.
        QCOMPARE(result.needsSave, result.state.currentStreak == 0);
        // streakOnDay must come to the same streak as the full check for the same input, so a
        // change to the rule has to reach both.
        QCOMPARE(streakOnDay(state, today, weekendsKeep).state.currentStreak, result.state.currentStreak);
    }

    void theDaylightSavingCaseIsReal()
    {
        // Guards the table above: in this zone the elapsed-time rule would see 0 days here.
        const qint64 seconds = at(2024, 3, 31).secsTo(at(2024, 4, 1));
        // 82,800 seconds, which whole-number division by 86,400 turns into 0. Were the zone not in
        // force, this would be a full day and the spring rows would prove nothing.
        QCOMPARE(seconds, 23 * 3600);
        QCOMPARE(seconds / (24 * 3600), 0);
    }

    void aResetKeepsTheMarkedFlag()
    {
        const StreakVerification result = verifyStreakTimeline(StreakState{3, {}, true}, QDate(2024, 5, 10));
        // Without a date the streak falls from 3 to 0, but the flag is passed through and no save
        // is asked for. The parentheses keep the macro from splitting the braces at their commas.
        QCOMPARE(result.state, (StreakState{0, {}, true}));
        QVERIFY(!result.needsSave);
    }

    void mark()
    {
        const QDateTime now = at(2024, 5, 10, 9, 30, 15, 7);
        const StreakState marked = markAttendance(StreakState{4, at(2024, 5, 9, 8), false}, now);
        QCOMPARE(marked, (StreakState{5, now, true}));
        // A second mark on the same day changes nothing: the streak stays 5, not 6, and the time
        // of the first mark is kept.
        QCOMPARE(markAttendance(marked, now.addSecs(60)), marked);
        QCOMPARE(markAttendance(StreakState{}, now), (StreakState{1, now, true}));
    }

    void fileText_data()
    {
        QTest::addColumn<StreakState>("state");
        QTest::addColumn<QByteArray>("text");
        // The marked flag is true here but absent from the text. The time is written as local
        // time, with no zone, and no line break follows the closing brace.
        QTest::newRow("marked") << StreakState{1, at(2024, 5, 1, 8, 3, 9, 120), true}
                                << QByteArray("{\n  \"currentStreak\": 1,\n  \"lastAttendanceDate\": "
                                              "\"2024-05-01T08:03:09.120\"\n}");
        // Milliseconds are written even when they are zero, so the date always has the same width.
        QTest::newRow("whole second") << StreakState{12, at(2024, 12, 31, 23, 59, 5), false}
                                      << QByteArray("{\n  \"currentStreak\": 12,\n  \"lastAttendanceDate\": "
                                                    "\"2024-12-31T23:59:05.000\"\n}");
        QTest::newRow("never marked")
            << StreakState{} << QByteArray("{\n  \"currentStreak\": 0,\n  \"lastAttendanceDate\": null\n}");
    }

    void fileText()
    {
        QFETCH(StreakState, state);
        QTEST(streakFileText(state), "text");
    }

    void saveAndLoadRoundTrip()
    {
        // Has to exist before the first save or load, as the file is looked for beneath it.
        testing::TemporaryHome home;
        const QDateTime moment = at(2024, 5, 1, 8, 3, 9, 120);
        saveStreakState(StreakState{3, moment, true});
        QCOMPARE(readBytes(home.system() + QStringLiteral("/streak.json")),
                 QByteArray(
                     "{\n  \"currentStreak\": 3,\n  \"lastAttendanceDate\": \"2024-05-01T08:03:09.120\"\n}"));
        const StreakLoad load = loadStreakState();
        QVERIFY(load.ok());
        QVERIFY(load.fileFound);
        // Saved as marked, loaded as unmarked: the flag does not survive the file and must be
        // worked out again from the date.
        QCOMPARE(load.state, (StreakState{3, moment, false}));
    }

    void loadWithoutFileCreatesOnlyTheFolder()
    {
        testing::TemporaryHome home;
        const StreakLoad load = loadStreakState();
        // A missing file is no fault; fileFound is what tells it apart from a file that was read.
        QVERIFY(load.ok());
        QVERIFY(!load.fileFound);
        QCOMPARE(load.state, StreakState{});
        QVERIFY(QFileInfo(home.system()).isDir());
        QVERIFY(!QFileInfo::exists(home.system() + QStringLiteral("/streak.json")));
    }

    void loadReadsTheUsersFile()
    {
        testing::TemporaryHome home;
        QVERIFY(writeBytes(home.system() + QStringLiteral("/streak.json"),
                           R"({"currentStreak": 5, "lastAttendanceDate": "yesterday"})"));
        const StreakLoad load = loadStreakState();
        QVERIFY(!load.ok());
        // The message quotes the offending value, so the user can find it in the file.
        QVERIFY2(load.error.contains(QStringLiteral("yesterday")), qPrintable(load.error));
        QCOMPARE(load.state, (StreakState{5, {}, false}));
    }

    void blockedSystemFolder()
    {
        // A file where the system folder belongs: the folder cannot be created.
        testing::TemporaryHome home;
        QVERIFY(writeBytes(home.system(), "not a folder"));
        // Loading reports the blocked folder through its result and falls back to the empty state,
        // whereas saving throws; callers have to handle the two differently.
        const StreakLoad load = loadStreakState();
        QVERIFY(!load.ok());
        QCOMPARE(load.state, StreakState{});
        QVERIFY_THROWS_EXCEPTION(std::exception, saveStreakState(StreakState{1, at(2024, 5, 1), true}));
        // Neither call may clear the way by replacing or changing what stands there.
        QCOMPARE(readBytes(home.system()), QByteArray("not a folder"));
    }
};

int main(int argc, char *argv[])
{
    // Set before the application object exists, so that no local time is worked out in the old
    // zone; tzset makes the C library take up the new value.
    qputenv("TZ", "Europe/Berlin");
    ::tzset();
    QCoreApplication app(argc, argv);
    const QTimeZone berlin("Europe/Berlin");
    // Without the zone's data the daylight-saving rows would mean nothing, so the run fails here
    // instead of going on in another zone.
    if (!berlin.isValid()) {
        qCritical("the Europe/Berlin time zone is not known here");
        return 1;
    }
    Clock::setTimeZoneOverride(berlin);
    TestStreak test;
    // qExec returns the number of failed tests, so the exit code is zero only when all of them
    // pass.
    return QTest::qExec(&test, argc, argv);
}

#include "test_streak.moc"
