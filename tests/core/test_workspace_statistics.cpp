// The workspace statistics: the scan of the projects folder over small fixture workspaces, the
// order and length of the activity list, and the reading of day entry dates.

#include "core/errors.h"
#include "core/workspace_statistics.h"
#include "support/diagnostic_lines.h"
#include "support/files.h"
#include "support/temporary_home.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTest>
#include <limits>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace quillmark;

namespace {

using Files = QMap<QString, QByteArray>; // file name -> content; a name ending in "/" is a folder

// Builds a fixture in the given folder. As in any helper, a failed QVERIFY ends only this function
// and not the calling test, though the test is still marked as failed.
void writeFiles(const QString &folder, const Files &files)
{
    // Done even when there are no files, so that an empty fixture gives an empty projects folder
    // and not an absent one, which has a different result.
    QDir().mkpath(folder);
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (it.key().endsWith(QLatin1Char('/'))) {
            QDir(folder).mkpath(it.key());
            continue;
        }
        QVERIFY(testing::writeBytes(folder + QLatin1Char('/') + it.key(), it.value()));
    }
}

// A project document with the given weeks; each week is a list of JSON entry records.
QByteArray project(const QString &name, const QList<QStringList> &weeks)
{
    // The texts are inserted without JSON escaping, so names and titles used in the fixtures must
    // not contain quotes or backslashes.
    QStringList weekTexts;
    for (const QStringList &entries : weeks)
        weekTexts.append(QStringLiteral("{\"entries\": [%1]}").arg(entries.join(QLatin1Char(','))));
    return QStringLiteral("{\"projectName\": \"%1\", \"weeks\": [%2]}")
        .arg(name, weekTexts.join(QLatin1Char(',')))
        .toUtf8();
}

// The hours go in without quotes, as raw JSON. This lets a row pass "7.5", "-7" or a quoted
// "\"8\"" to get a fraction, a negative number or a text.
QString entry(const QString &hours, const QString &date, const QString &title = QStringLiteral("Task"))
{
    return QStringLiteral("{\"date\": \"%1\", \"hours\": %2, \"title\": \"%3\"}").arg(date, hours, title);
}

// "label=value" per distribution entry, sorted: the listing order of several files is the file
// system's, so tables over several projects compare the entries regardless of their order.
QStringList describe(const QList<DistributionEntry> &distribution)
{
    // The values are floating point and print with six significant digits: 18.0 becomes "18", and
    // a sum near 2 to the power of 64 becomes "1.84467e+19".
    QStringList lines;
    for (const DistributionEntry &e : distribution)
        lines.append(QStringLiteral("%1=%2").arg(e.label).arg(e.value));
    lines.sort();
    return lines;
}

// "project|title|dateStr|hours" per activity entry, in list order.
QStringList describe(const QList<ActivityEntry> &activity)
{
    // Not sorted, unlike the distribution, because the order is part of what is being tested.
    QStringList lines;
    for (const ActivityEntry &e : activity)
        lines.append(QStringLiteral("%1|%2|%3|%4").arg(e.projectName, e.taskTitle, e.dateStr).arg(e.hours));
    return lines;
}

// Uses the system's local time, which is also what parseDate() returns.
QDateTime midnight(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(0, 0));
}

} // namespace

class TestWorkspaceStatistics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest calls this before each test and before each row of a table, so the lines counted in
    // scan() belong to the current row alone.
    void init() { m_diagnostics.clear(); }

    void noProjectsFolderGivesNothingAndCreatesNothing()
    {
        testing::TemporaryHome home;
        // An absent folder gives no statistics at all, whereas the "empty folder" row below
        // expects statistics full of zeros.
        QCOMPARE(compileWorkspaceStatistics(), std::nullopt);
        QVERIFY(!QFileInfo::exists(home.workspace()));
        QVERIFY(m_diagnostics.lines().isEmpty());
    }

    // The faults column is the number of diagnostic lines. A file with a fault still counts as a
    // project, and what was added before the fault stays in the totals.
    void scan_data()
    {
        QTest::addColumn<Files>("files");
        QTest::addColumn<qint64>("projects");
        QTest::addColumn<qint64>("hours");
        QTest::addColumn<qint64>("tasks");
        QTest::addColumn<QStringList>("distribution");
        QTest::addColumn<QStringList>("activity");
        QTest::addColumn<int>("faults");

        const QString w1 = QStringLiteral("01-03-2024"), w2 = QStringLiteral("02-03-2024"),
                      w3 = QStringLiteral("03-03-2024");

        QTest::newRow("empty folder") << Files{} << 0LL << 0LL << 0LL << QStringList{} << QStringList{} << 0;
        // Four names, one project: the ending is matched with its case, so old.JSON is passed
        // over, and archive.json is a folder.
        QTest::newRow("only .json files, not folders")
            << Files{{"notes.txt", "{}"},
                     {"old.JSON", project("Old", {{entry("5", w1)}})},
                     {"archive.json/", {}},
                     {"Alpha.json", project("Alpha", {})}}
            << 1LL << 0LL << 0LL << QStringList{} << QStringList{} << 0;
        // A project without a "weeks" key is valid and simply has no tasks. Its top-level
        // "entries" list is not a fault.
        QTest::newRow("new project") << Files{{"Alpha.json",
                                               "{\n  \"projectName\": \"Alpha\",\n  \"entries\": []\n}"}}
                                     << 1LL << 0LL << 0LL << QStringList{} << QStringList{} << 0;
        // The weeks of a project are added into one share, 8 + 6 + 4 = 18, and their entries are
        // merged into one list with the newest first.
        QTest::newRow("two weeks")
            << Files{{"Alpha.json",
                      project("Alpha", {{entry("8", w1, "A"), entry("6", w2, "B")}, {entry("4", w3, "C")}})}}
            << 1LL << 18LL << 3LL << QStringList{"Alpha=18"}
            << QStringList{"Alpha|C|03-03-2024|4", "Alpha|B|02-03-2024|6", "Alpha|A|01-03-2024|8"} << 0;
        // A project gets a share only when its hours are above zero, but its tasks are counted and
        // listed all the same.
        QTest::newRow("zero hours: tasks and activity, no share")
            << Files{{"Zero.json", project("Zero", {{entry("0", w1, "A"), entry("0", w2, "B")}})}} << 1LL
            << 0LL << 2LL << QStringList{} << QStringList{"Zero|B|02-03-2024|0", "Zero|A|01-03-2024|0"} << 0;
        // 5 - 7 gives a total of -2, which is shown as it is. A sum below zero gets no share.
        QTest::newRow("negative hours are added as they are")
            << Files{{"Neg.json", project("Neg", {{entry("5", w1, "A"), entry("-7", w2, "B")}})}} << 1LL
            << -2LL << 2LL << QStringList{} << QStringList{"Neg|B|02-03-2024|-7", "Neg|A|01-03-2024|5"} << 0;
        // Hand-edited hours near the 64-bit limits: the sums are exact whatever the order in which
        // the files are listed, and shown cut to the 64-bit range instead of wrapping around.
        const QString largest = QString::number(std::numeric_limits<qint64>::max());
        // The total is cut to the largest 64-bit value, but the share is not: it shows the full
        // double sum as a floating-point number.
        QTest::newRow("hours beyond 64 bits stop at the largest value")
            << Files{{"Big.json", project("Big", {{entry(largest, w1, "A"), entry(largest, w2, "B")}})}}
            << 1LL << std::numeric_limits<qint64>::max() << 2LL << QStringList{"Big=1.84467e+19"}
            << QStringList{"Big|B|02-03-2024|" + largest, "Big|A|01-03-2024|" + largest} << 0;
        // The exact sum is the largest value + 5 - 10, so 5 below the limit. Cutting after each
        // file would give 10 below it whenever High.json came first.
        QTest::newRow("sums near the limit are exact in any order")
            << Files{{"Low.json", project("Low", {{entry("-10", w1, "A")}})},
                     {"High.json", project("High", {{entry(largest, w2, "B"), entry("5", w3, "C")}})}}
            << 2LL << std::numeric_limits<qint64>::max() - 5 << 3LL << QStringList{"High=9.22337e+18"}
            << QStringList{"High|C|03-03-2024|5", "High|B|02-03-2024|" + largest, "Low|A|01-03-2024|-10"}
            << 0;
        QTest::newRow("not JSON counts as a project")
            << Files{{"Broken.json", "this is not json"},
                     {"Alpha.json", project("Alpha", {{entry("3", w1)}})}}
            << 2LL << 3LL << 1LL << QStringList{"Alpha=3"} << QStringList{"Alpha|Task|01-03-2024|3"} << 1;

        // A fault in the second of three entries: the week's three tasks, the first entry's hours
        // and activity stay; the rest of the file (also the next week) is not read; no share.
        for (const char *hours : {"7.5", "8.0", "\"8\""}) {
            QTest::addRow("hours %s aborts the file", hours)
                << Files{{"Alpha.json",
                          project("Alpha", {{entry("8", w1, "A"), entry(QString::fromLatin1(hours), w2),
                                             entry("6", w3)},
                                            {entry("5", w3)}})}}
                << 1LL << 8LL << 3LL << QStringList{} << QStringList{"Alpha|A|01-03-2024|8"} << 1;
        }
        // The hours are added before the date is read, so the total is 2 + 3 = 5, while the entry
        // itself does not reach the activity list. The fault also costs the project its share.
        QTest::newRow("a date that is no text: hours counted, no activity")
            << Files{{"Alpha.json", project("Alpha", {{entry("2", w1, "A"),
                                                       QStringLiteral("{\"date\": 5, \"hours\": 3}")}})}}
            << 1LL << 5LL << 2LL << QStringList{} << QStringList{"Alpha|A|01-03-2024|2"} << 1;
        // Each file fails at a deeper level than the one before and gives one fault. The two tasks
        // come from F.json, where the length of the list is counted before the records in it are
        // looked at.
        QTest::newRow("wrong types of the records")
            << Files{{"A.json", "[1, 2]"},
                     {"B.json", "{\"projectName\": 7}"},
                     {"C.json", "{\"projectName\": \"C\", \"weeks\": {}}"},
                     {"D.json", "{\"projectName\": \"D\", \"weeks\": [3]}"},
                     {"E.json", "{\"projectName\": \"E\", \"weeks\": [{\"entries\": \"none\"}]}"},
                     {"F.json", "{\"projectName\": \"F\", \"weeks\": [{\"entries\": [1, 2]}]}"}}
            << 6LL << 0LL << 2LL << QStringList{} << QStringList{} << 6;
        // Absent and null are treated alike and get the default text, but an empty text is kept as
        // it is, hence "Unnamed Asset|||0". Null hours count as 0, so the sum is 2 + 0 + 1 = 3.
        QTest::newRow("defaults for absent and null values")
            << Files{{"Anon.json",
                      "{\"weeks\": [{\"title\": \"no entries\"}, {\"entries\": null},"
                      " {\"entries\": [{\"hours\": 2}, {\"hours\": null, \"title\": \"\", \"date\": \"\"},"
                      " {\"date\": null, \"title\": null, \"hours\": 1}]}]}"}}
            << 1LL << 3LL << 3LL << QStringList{"Unnamed Asset=3"}
            << QStringList{"Unnamed Asset|Untitled Task|No Date|2", "Unnamed Asset|||0",
                           "Unnamed Asset|Untitled Task|No Date|1"}
            << 0;
        // Unlike a date, a title of another type is no fault: the number is turned into text and
        // the entry is kept.
        QTest::newRow("a title that is no text is shown as written")
            << Files{{"T.json", project("T", {{QStringLiteral("{\"title\": 42, \"hours\": 1}")}})}} << 1LL
            << 1LL << 1LL << QStringList{"T=1"} << QStringList{"T|42|No Date|1"} << 0;
        // The 4 hours read from Beta before its fault stay in the total, 8 + 4 + 2 = 14, and both
        // its entries count as tasks, yet Beta has no share.
        QTest::newRow("shares per project; a faulty file gets none")
            << Files{{"Alpha.json", project("Alpha", {{entry("8", w1, "A")}})},
                     {"Beta.json", project("Beta", {{entry("4", w2, "B"), entry("\"x\"", w3)}})},
                     {"Gamma.json", project("Gamma", {{entry("2", w3, "C")}})}}
            << 3LL << 14LL << 4LL << QStringList{"Alpha=8", "Gamma=2"}
            << QStringList{"Gamma|C|03-03-2024|2", "Beta|B|02-03-2024|4", "Alpha|A|01-03-2024|8"} << 1;
    }

    void scan()
    {
        QFETCH(Files, files);
        testing::TemporaryHome home;
        writeFiles(home.projects(), files);

        const std::optional<WorkspaceStatistics> statistics = compileWorkspaceStatistics();
        // Has to come before the uses below, since the optional is read without a further check.
        QVERIFY(statistics);
        QTEST(statistics->totalProjects, "projects");
        QTEST(statistics->totalHours, "hours");
        QTEST(statistics->totalTasks, "tasks");
        QTEST(describe(statistics->hoursDistribution), "distribution");
        QTEST(describe(statistics->recentActivity), "activity");
        // The column is declared as int, and QTEST needs exactly the column's type, so the size is
        // converted.
        QTEST(int(m_diagnostics.lines().size()), "faults");
        for (const QString &line : m_diagnostics.lines())
            QVERIFY2(line.startsWith(QStringLiteral("Skipping corrupted node: ")), qPrintable(line));
    }

    void faultLineNamesFileAndPlace()
    {
        testing::TemporaryHome home;
        // The fault sits in the second entry of the first week. The message counts both from one,
        // so it must say "Week 1, entry 2".
        writeFiles(home.projects(),
                   {{"Alpha.json", project("Alpha", {{entry("1", "01-01-2024"), entry("7.5", "")}})}});
        QVERIFY(compileWorkspaceStatistics());
        QCOMPARE(m_diagnostics.lines().size(), 1);
        QVERIFY2(m_diagnostics.lines().first().contains(QStringLiteral("Alpha.json")),
                 qPrintable(m_diagnostics.lines().first()));
        QVERIFY2(m_diagnostics.lines().first().contains(QStringLiteral("Week 1, entry 2")),
                 qPrintable(m_diagnostics.lines().first()));
    }

    void distributionKeepsListingOrderAndValue()
    {
        testing::TemporaryHome home;
        writeFiles(home.projects(),
                   {{"Only.json",
                     project("Renamed Inside", {{entry("5", "01-01-2024")}, {entry("13", "02-01-2024")}})}});
        const std::optional<WorkspaceStatistics> statistics = compileWorkspaceStatistics();
        QVERIFY(statistics);
        // The label comes from the name inside the document, not from the file name Only.json, and
        // the value is the sum over both weeks, 5 + 13.
        QCOMPARE(statistics->hoursDistribution,
                 (QList<DistributionEntry>{{QStringLiteral("Renamed Inside"), 18.0}}));
        QCOMPARE(statistics->recentActivity.first().dateObj, midnight(2024, 1, 2));
    }

    void activityIsNewestFirst_data()
    {
        QTest::addColumn<QStringList>("entries"); // JSON entry records, in file order
        QTest::addColumn<QStringList>("titles");  // the titles kept, in list order

        // 31-02-2024 is read as 2 March, since February had 29 days that year, and therefore
        // stands between 03-03 and 01-03.
        QTest::newRow("calendar order, with carried-over days")
            << QStringList{entry("1", "04-03-2024", "04-03"), entry("1", "06-03-2024", "06-03"),
                           entry("1", "05-03-2024", "05-03"), entry("1", "31-02-2024", "31-02"),
                           entry("1", "01-03-2024", "01-03"), entry("1", "03-03-2024", "03-03")}
            << QStringList{"06-03", "05-03", "04-03", "03-03", "31-02", "01-03"};
        // Entries of the same instant (the undated ones) keep the order they were read.
        QTest::newRow("undated after 1970, year first last")
            << QStringList{entry("1", "2024-03-05", "year first"),
                           QStringLiteral("{\"hours\": 1, \"title\": \"undated\"}"),
                           entry("1", "02-01-1970", "second day of 1970"), entry("1", QString(), "empty"),
                           entry("1", "04-03-2024", "04-03")}
            << QStringList{"04-03", "second day of 1970", "undated", "empty", "year first"};
        // Nine entries, six kept. The three of 3 January stay in the order they were read; of the
        // two of 2 January only the first, "c", still fits, and "i" is cut.
        QTest::newRow("the six newest of more")
            << QStringList{entry("1", "01-01-2024", "a"), entry("1", "03-01-2024", "b"),
                           entry("1", "02-01-2024", "c"), entry("1", "03-01-2024", "d"),
                           entry("1", "05-01-2024", "e"), entry("1", "01-01-2024", "f"),
                           entry("1", "04-01-2024", "g"), entry("1", "03-01-2024", "h"),
                           entry("1", "02-01-2024", "i")}
            << QStringList{"e", "g", "b", "d", "h", "c"};
    }

    void activityIsNewestFirst()
    {
        QFETCH(QStringList, entries);
        testing::TemporaryHome home;
        // All the records go into a single week, so the order of reading is the order of the list.
        writeFiles(home.projects(), {{"Alpha.json", project("Alpha", {entries})}});

        const std::optional<WorkspaceStatistics> statistics = compileWorkspaceStatistics();
        QVERIFY(statistics);
        QStringList titles;
        for (const ActivityEntry &e : statistics->recentActivity)
            titles.append(e.taskTitle);
        QTEST(titles, "titles");
    }

    void unlistableFolderThrows()
    {
#ifdef Q_OS_UNIX
        // Root may list a folder whatever its permissions say, so no exception would come.
        if (::geteuid() == 0)
            QSKIP("permissions do not apply to root");
#else
        QSKIP("folder permissions are a Unix notion");
#endif
        testing::TemporaryHome home;
        writeFiles(home.projects(), {{"Alpha.json", project("Alpha", {})}});
        // The folder exists but can no longer be read. This must throw, and not be taken for an
        // absent folder, which gives an empty result.
        QVERIFY(QFile::setPermissions(home.projects(), QFileDevice::WriteOwner));
        QVERIFY_THROWS_EXCEPTION(QuillmarkError, compileWorkspaceStatistics());
        // Gives back the rights to read and enter the folder, which are needed to remove the
        // temporary home with its content.
        QFile::setPermissions(home.projects(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void unknownDocumentsFolderThrows()
    {
        testing::TemporaryHome home;
        home.makeDocumentsFolderRelative("Documents");
        QVERIFY_THROWS_EXCEPTION(DocumentsFolderUnknownError, compileWorkspaceStatistics());
    }

    void stopEndsTheScan()
    {
        testing::TemporaryHome home;
        writeFiles(home.projects(), {{"Alpha.json", project("Alpha", {{entry("1", "01-01-2024")}})}});
        // Already set before the scan begins, so not even Alpha.json may be counted. It is atomic
        // so that another thread can set it during a scan.
        const std::atomic_bool stop{true};
        QCOMPARE(scanProjectsFolder(home.projects(), &stop).totalProjects, 0);
    }

    // Texts are read as day-month-year. Numbers out of range carry over into the next unit, and a
    // text that cannot be read gives the epoch and not an invalid date.
    void parseDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        const QDateTime epoch = QDateTime::fromMSecsSinceEpoch(0);

        QTest::newRow("calendar date") << "05-03-2024" << midnight(2024, 3, 5);
        // Blanks around a part and a plus sign before the number are accepted. A blank inside a
        // number is not, as the "inner blank" row shows.
        QTest::newRow("blanks and plus signs") << " 5 -+3 - +2024 " << midnight(2024, 3, 5);
        QTest::newRow("day carries into March") << "31-02-2024" << midnight(2024, 3, 2);
        QTest::newRow("month carries into the year") << "01-13-2024" << midnight(2025, 1, 1);
        // Day 0 counts back from the first of the month: one day before 1 March 2024 is 29
        // February.
        QTest::newRow("day 0 is the last of February") << "00-03-2024" << midnight(2024, 2, 29);
        QTest::newRow("month 0 is December before") << "01-00-2024" << midnight(2023, 12, 1);
        // The parts are day 2024, month 3 and year 5, so the result lies 2023 days after 1 March
        // of the year 5.
        QTest::newRow("year first reads as day 2024 of year 5")
            << "2024-03-05" << QDateTime(QDate(5, 3, 1).addDays(2023), QTime(0, 0));
        // QDate has no year 0 and counts 1 BC as -1, so the year has to be shifted by one.
        QTest::newRow("year 0 is 1 BC") << "01-01-0" << QDateTime(QDate(-1, 1, 1), QTime(0, 0));
        QTest::newRow("five-digit year") << "01-01-10000" << midnight(10000, 1, 1);
        // Day 1 is the first of January, so day 100000001 lies exactly 100,000,000 days later.
        // That is the last day accepted; the last row asks for one more and gets the epoch.
        QTest::newRow("last day of the calendar")
            << "100000001-01-1970" << QDateTime(QDate(1970, 1, 1).addDays(100'000'000), QTime(0, 0));
        // The separator at the end makes a fourth, empty part, so the text is refused although the
        // date before it is complete.
        QTest::newRow("trailing separator") << "05-03-2024-" << epoch;
        QTest::newRow("empty") << "" << epoch;
        QTest::newRow("No Date") << "No Date" << epoch;
        QTest::newRow("two parts") << "05-03" << epoch;
        QTest::newRow("four parts") << "05-03-2024-1" << epoch;
        QTest::newRow("empty part") << "05--2024" << epoch;
        QTest::newRow("fraction") << "5.5-03-2024" << epoch;
        QTest::newRow("hexadecimal") << "0x5-03-2024" << epoch;
        QTest::newRow("inner blank") << "0 5-03-2024" << epoch;
        // Only the ASCII digits count, although Unicode classes these characters as digits too.
        QTest::newRow("wide digits") << QStringLiteral("05-03-\uff12\uff10\uff12\uff14") << epoch;
        // The number must not wrap around into some valid day. The next row fits into 64 bits but
        // leads to a day outside the range.
        QTest::newRow("beyond 64 bits") << "99999999999999999999-01-2024" << epoch;
        QTest::newRow("beyond the calendar") << "999999999-01-2024" << epoch;
        QTest::newRow("a day past the calendar") << "100000002-01-1970" << epoch;
    }

    void parseDate()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        // Qualified because the test method of the same name hides the function.
        const QDateTime parsed = quillmark::parseDate(text);
        QCOMPARE(parsed, expected);
        // Checked on its own, because two QDateTime values are equal when they name the same
        // instant, even with different time specifications.
        QCOMPARE(parsed.timeSpec(), Qt::LocalTime);
    }

private:
    // Lives as long as the test object and gathers the lines of all the tests, which is why init()
    // has to empty it.
    testing::DiagnosticLines m_diagnostics;
};

QTEST_GUILESS_MAIN(TestWorkspaceStatistics)
#include "test_workspace_statistics.moc"
