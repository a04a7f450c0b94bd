// When the daily reminder is looked at (from 17:00, once a day), and whether a day is logged in any
// project.

#include "core/clock.h"
#include "core/day_reminder.h"
#include "support/files.h"
#include "support/temporary_home.h"

#include <QTest>

using namespace quillmark;
using namespace quillmark::testing;

using OptionalDate = std::optional<QDate>;
// Lets QTest hold an optional date in a data column and hand it back under the same type.
Q_DECLARE_METATYPE(OptionalDate)

class TestDayReminder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void due_data()
    {
        // Each row below must stream its values in this column order, and the fetches in due()
        // must use the same names and types.
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<OptionalDate>("lastLookedAt");
        QTest::addColumn<bool>("due");
        QTest::addColumn<QDateTime>("next");
        const QDate day(2026, 12, 7);
        const auto at = [](const QDate &date, int hour, int minute = 0) {
            return Clock::localDateTime(date, QTime(hour, minute));
        };
        QTest::newRow("morning") << at(day, 9) << OptionalDate() << false << at(day, 17);
        QTest::newRow("a minute before") << at(day, 16, 59) << OptionalDate() << false << at(day, 17);
        // The limit is inclusive: 16:59 is not due, 17:00 is.
        QTest::newRow("at five") << at(day, 17) << OptionalDate() << true << at(day, 17);
        // When a look is already due, the next one is now (22:30), not the 17:00 that has passed.
        QTest::newRow("started late") << at(day, 22, 30) << OptionalDate() << true << at(day, 22, 30);
        QTest::newRow("looked at today")
            << at(day, 18) << OptionalDate(day) << false << at(day.addDays(1), 17);
        QTest::newRow("looked at yesterday")
            << at(day, 17, 5) << OptionalDate(day.addDays(-1)) << true << at(day, 17, 5);
        // The last look was on the 7th and it is now the 8th, but 00:10 is before 17:00, so the
        // next look is at 17:00 on the 8th.
        QTest::newRow("after midnight")
            << at(day.addDays(1), 0, 10) << OptionalDate(day) << false << at(day.addDays(1), 17);
    }

    void due()
    {
        QFETCH(QDateTime, now);
        QFETCH(OptionalDate, lastLookedAt);
        QTEST(dayReminderDue(now, lastLookedAt), "due");
        QTEST(nextDayReminder(now, lastLookedAt), "next");
    }

    void loggedOnTheDay()
    {
        TemporaryHome home;
        const QDate day(2026, 12, 7);
        QVERIFY(!anyDayEntryDatedOn(day)); // no projects folder at all
        // This file stays in place for the checks below, so one that cannot be parsed must neither
        // throw nor hide the entries of other projects.
        QVERIFY(writeBytes(home.projects() + QStringLiteral("/Broken.json"), "{ not json"));
        QVERIFY(writeBytes(home.projects() + QStringLiteral("/Other.json"),
                           R"({"weeks": [{"week": 1, "entries": [{"day": 1, "date": "06-12-2026"}]}]})"));
        QVERIFY(!anyDayEntryDatedOn(day));
        // The dashboard's reading of dates: 7-12-2026 is 7 December.
        QVERIFY(writeBytes(
            home.projects() + QStringLiteral("/Site.json"),
            R"({"weeks": [{"week": 1}, {"week": 2, "entries": [{"day": 1, "date": "7-12-2026"}]}]})"));
        // The match sits in the second week, after a week with no "entries" key, which must be
        // passed over.
        QVERIFY(anyDayEntryDatedOn(day));
        QVERIFY(!anyDayEntryDatedOn(day.addDays(1)));
    }
};

QTEST_GUILESS_MAIN(TestDayReminder)
#include "test_day_reminder.moc"
