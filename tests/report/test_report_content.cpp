/*
 * Checks how a project's stored JSON becomes the texts of its report: header lines, week headings,
 * day cards, and the fallbacks for absent, null or oddly typed values. Most tests build a small
 * document, pass it to ReportContent::fromDocument and compare the resulting strings with
 * literals; two read JSON files from the fixtures folder instead. One test compares two readings
 * of a large generated document with each other. The last goes through readProjectReport, with a
 * file in a temporary home, and so also covers absent, malformed and unreadable files.
 */
#include "report/report_content.h"

#include "core/errors.h"
#include "support/files.h"
#include "support/slow_folder.h"
#include "support/temporary_home.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <nlohmann/json.hpp>

using namespace quillmark;
using Json = nlohmann::ordered_json;

namespace {

// Parses a JSON file from the report fixtures folder. A file that can't be opened ends the whole
// test program through qFatal, since no comparison could mean anything without it.
Json fixture(const char *name)
{
    // QUILLMARK_FIXTURES_DIR has to be a string literal macro: it is joined to "/report/" at
    // compile time.
    QFile file(QStringLiteral(QUILLMARK_FIXTURES_DIR "/report/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return Json::parse(file.readAll().toStdString());
}

// Reads one entry through the public path by wrapping it in a document with a single week. It
// stops with qFatal because QVERIFY and QCOMPARE leave the function with a plain return, which a
// function returning a value can't use.
ReportDay onlyDay(const Json &entry)
{
    // The lists are spelled Json::array because a brace list made up of pairs that begin with a
    // string turns into an object.
    const Json document = {{"weeks", Json::array({{{"week", 1}, {"entries", Json::array({entry})}}})}};
    const ReportContent content = ReportContent::fromDocument(document);
    if (content.weeks.size() != 1 || content.weeks[0].days.size() != 1)
        qFatal("expected one day");
    return content.weeks[0].days[0];
}

// Every text and value of the report, one line a day, to compare two readings of a document.
QStringList flattened(const ReportContent &content)
{
    // Three header lines come first, then one line for each week followed by its days, so the size
    // of the list is 3 + weeks + days. The joined fields keep a difference in any of them visible
    // in a comparison.
    QStringList lines{content.projectName, content.header.titleLine(), content.header.studentName};
    for (const ReportWeek &week : content.weeks) {
        lines << week.heading() + QLatin1Char('|') + week.summary;
        // The date and the hours value are optional; an unset one is written as "none", so it
        // can't be mistaken for a value such as 0.
        for (const ReportDay &day : week.days)
            lines << QStringList{day.dayText(),
                                 day.hoursBadge(),
                                 day.taskTitle,
                                 day.challenges,
                                 day.description,
                                 day.calendarDate ? day.calendarDate->toString(Qt::ISODate)
                                                  : QStringLiteral("none"),
                                 day.hoursValue ? QString::number(*day.hoursValue) : QStringLiteral("none")}
                         .join(QLatin1Char('|'));
    }
    return lines;
}

} // namespace

// Qt Test runs each slot ending in _data before the slot of the same name, then calls that slot
// once for each row. Names of such a pair must therefore stay in step.
class TestReportContent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dayCardTexts_data();
    void dayCardTexts();
    void weekHeading_data();
    void weekHeading();
    void headerWithoutSettings_data();
    void headerWithoutSettings();
    void headerAsStored();
    void weeksAndEntriesInStoredOrder();
    void wrongTypesBecomeText();
    void manyWeeksReadSideBySideAsOneByOne();
    void documentOfAnotherKindGivesEmptyReport_data();
    void documentOfAnotherKindGivesEmptyReport();
    void invalidUtf8IsReplaced();
    void storedDocumentToShow_data();
    void storedDocumentToShow();
};

// Each row gives an entry as JSON text and the five texts its card should show. The column names
// are repeated as strings in dayCardTexts, which looks them up at run time.
void TestReportContent::dayCardTexts_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("dayText");
    QTest::addColumn<QString>("badge");
    QTest::addColumn<QString>("task");
    QTest::addColumn<QString>("challenges");
    QTest::addColumn<QString>("description");

    // Dates are read day first: 05-03-2024 is 5 March, a Tuesday. In the raw string \n stays two
    // characters until the JSON parser makes it a line break; the expected text is an ordinary
    // literal and holds the break already.
    QTest::newRow("complete entry")
        << R"({"day": 2, "date": "05-03-2024", "hours": 8, "title": "Wiring", "challenges": "Noise",
              "description": "Pulled cable\nTested"})"
        << "Day 2 | Tuesday , 05-03-2024"
        << "8 hrs"
        << "Wiring"
        << "Noise"
        << "Pulled cable\nTested";
    // A stored empty text is not the same as an absent one: the date and the title stay empty,
    // while challenges and description turn into "-". Without a weekday, two spaces are left
    // before the comma.
    QTest::newRow("empty texts")
        << R"({"day": 1, "date": "", "hours": 0, "title": "", "challenges": "", "description": ""})"
        << "Day 1 |  , "
        << "0 hrs"
        << ""
        << "-"
        << "-";
    // With no key to read, the date, hours and title fall back to "-" as well, unlike the empty
    // texts above.
    QTest::newRow("absent keys") << R"({"day": 3})"
                                 << "Day 3 |  , -"
                                 << "- hrs"
                                 << "-"
                                 << "-"
                                 << "-";
    QTest::newRow("nulls count as absent")
        << R"({"day": 1, "date": null, "hours": null, "title": null, "challenges": null, "description": null})"
        << "Day 1 |  , -"
        << "- hrs"
        << "-"
        << "-"
        << "-";
    // Only a text of length zero gets the dash, so a single space is kept. The date 31-02-2024
    // doesn't exist, yet it gets a weekday: February 2024 has 29 days, so day 31 runs on to 2
    // March, a Saturday. The printed date stays as stored.
    QTest::newRow("blank texts are not empty")
        << R"({"day": 1, "date": "31-02-2024", "hours": 4, "title": " ", "challenges": " ", "description": " "})"
        << "Day 1 | Saturday , 31-02-2024"
        << "4 hrs"
        << " "
        << " "
        << " ";
    // A date in another form gets no weekday but is still printed.
    QTest::newRow("unreadable date printed as stored")
        << R"({"day": 1, "date": "2024/03/05", "hours": 1, "title": "t", "challenges": "c", "description": "d"})"
        << "Day 1 |  , 2024/03/05"
        << "1 hrs"
        << "t"
        << "c"
        << "d";
    // Values that aren't text appear as compact JSON: 2.0 keeps its decimal, the list has no space
    // after its comma, and the number 5032024 isn't taken for a date.
    QTest::newRow("numbers, booleans, lists and objects as JSON text")
        << R"({"day": 2.0, "date": 5032024, "hours": 7.5, "title": false, "challenges": ["a", 1],
              "description": {"k": "v"}})"
        << "Day 2.0 |  , 5032024"
        << "7.5 hrs"
        << "false"
        << R"(["a",1])"
        << R"({"k":"v"})";
    // Stored text is shown without JSON quotes, even where a number is expected.
    QTest::newRow("text where numbers belong") << R"({"day": "4", "date": "05-03-2024", "hours": "eight"})"
                                               << "Day 4 | Tuesday , 05-03-2024"
                                               << "eight hrs"
                                               << "-"
                                               << "-"
                                               << "-";
    // The dash replaces an empty string, not an empty container, which prints as its brackets.
    QTest::newRow("empty list and object are not empty texts")
        << R"({"day": 1, "challenges": [], "description": {}})"
        << "Day 1 |  , -"
        << "- hrs"
        << "-"
        << "[]"
        << "{}";
    // Positions count from 1, so the only entry of the week becomes day 1.
    QTest::newRow("absent day number: its position") << R"({"date": "05-03-2024"})"
                                                     << "Day 1 | Tuesday , 05-03-2024"
                                                     << "- hrs"
                                                     << "-"
                                                     << "-"
                                                     << "-";
    // An entry that isn't an object is kept as a day with every key absent, not dropped.
    QTest::newRow("entry that is no record") << R"("just text")"
                                             << "Day 1 |  , -"
                                             << "- hrs"
                                             << "-"
                                             << "-"
                                             << "-";
}

// QTEST compares a value with the named column of the current row, and a mismatch ends only that
// row.
void TestReportContent::dayCardTexts()
{
    QFETCH(QString, entry);
    const ReportDay day = onlyDay(Json::parse(entry.toStdString()));
    QTEST(day.dayText(), "dayText");
    QTEST(day.hoursBadge(), "badge");
    QTEST(day.taskTitle, "task");
    QTEST(day.challenges, "challenges");
    QTEST(day.description, "description");
}

// The task part of the heading appears only when the title's text isn't empty. An absent or null
// summary is an empty text here, not the "-" used on day cards.
void TestReportContent::weekHeading_data()
{
    QTest::addColumn<QString>("week");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("summary");

    QTest::newRow("untitled") << R"({"week": 1, "title": "", "weekSummary": "s"})"
                              << "Week 1"
                              << "s";
    QTest::newRow("titled") << R"({"week": 2, "title": "Cabling"})"
                            << "Week 2  -  Task: Cabling"
                            << "";
    // The heading ends in three spaces: one after "Task:" and the two of the title.
    QTest::newRow("blank title counts") << R"({"week": 3, "title": "  "})"
                                        << "Week 3  -  Task:   "
                                        << "";
    // The test for a title is made on its text, so the number 0 counts as one.
    QTest::newRow("numeric title") << R"({"week": 4, "title": 0})"
                                   << "Week 4  -  Task: 0"
                                   << "";
    QTest::newRow("null title") << R"({"week": 5, "title": null, "weekSummary": null})"
                                << "Week 5"
                                << "";
    QTest::newRow("absent number: position") << R"({"title": "x"})"
                                             << "Week 1  -  Task: x"
                                             << "";
    QTest::newRow("text number") << R"({"week": "two"})"
                                 << "Week two"
                                 << "";
    QTest::newRow("list summary") << R"({"week": 6, "weekSummary": [1, 2]})"
                                  << "Week 6"
                                  << "[1,2]";
    // The bare 7 isn't read as a week number; the week is numbered by its position.
    QTest::newRow("week that is no record") << "7"
                                            << "Week 1"
                                            << "";
}

void TestReportContent::weekHeading()
{
    QFETCH(QString, week);
    const Json document = {{"weeks", Json::array({Json::parse(week.toStdString())})}};
    const ReportContent content = ReportContent::fromDocument(document);
    // A failed comparison returns from the test, so this check has to stand before the accesses to
    // weeks[0].
    QCOMPARE(content.weeks.size(), std::size_t(1));
    QTEST(content.weeks[0].heading(), "heading");
    QTEST(content.weeks[0].summary, "summary");
    QVERIFY(content.weeks[0].days.empty());
}

void TestReportContent::headerWithoutSettings_data()
{
    QTest::addColumn<QString>("document");
    QTest::newRow("new project document") << R"({"projectName": "Site Visit", "entries": []})";
    QTest::newRow("settings null") << R"({"settings": null})";
    QTest::newRow("settings a list") << R"({"settings": ["a", "b"]})";
    QTest::newRow("settings empty") << R"({"settings": {}})";
}

void TestReportContent::headerWithoutSettings()
{
    QFETCH(QString, document);
    const ReportContent content = ReportContent::fromDocument(Json::parse(document.toStdString()));
    // The fixed prefix stays, with its trailing space, when there is no title to follow it.
    QCOMPARE(content.header.titleLine(), QStringLiteral("Daily Work Report - "));
    // QString compares a null and an empty string as equal, so either passes.
    for (const QString &value :
         {content.header.title, content.header.studentName, content.header.companyName,
          content.header.internshipRole, content.header.startDate, content.header.endDate,
          content.header.collegeName, content.header.guideName})
        QCOMPARE(value, QString());
    QVERIFY(content.weeks.empty());
}

void TestReportContent::headerAsStored()
{
    const ReportContent content = ReportContent::fromDocument(fixture("weeks_out_of_order.json"));
    const ReportHeader &header = content.header;
    QCOMPARE(header.titleLine(), QStringLiteral("Daily Work Report - Substation Upgrade"));
    QCOMPARE(header.studentName, QStringLiteral("Asha Verma"));
    QCOMPARE(header.companyName, QStringLiteral("Northwind Electrical"));
    QCOMPARE(header.internshipRole, QStringLiteral("Site Engineer Intern"));
    QCOMPARE(header.startDate, QStringLiteral("04-03-2024"));
    QCOMPARE(header.endDate, QStringLiteral("29-03-2024"));
    QCOMPARE(header.collegeName, QStringLiteral("City Polytechnic"));
    QCOMPARE(header.guideName, QStringLiteral("R. Iyer"));
}

// The expected order 3, 1, 2 would fail if weeks were sorted by number.
void TestReportContent::weeksAndEntriesInStoredOrder()
{
    const ReportContent content = ReportContent::fromDocument(fixture("weeks_out_of_order.json"));
    QStringList headings;
    for (const ReportWeek &week : content.weeks)
        headings << week.heading();
    QCOMPARE(headings,
             QStringList({"Week 3  -  Task: Commissioning", "Week 1", "Week 2  -  Task: Cable routing"}));
    QCOMPARE(content.weeks[1].days.size(), std::size_t(2));
    QCOMPARE(content.weeks[1].days[0].dayText(), QStringLiteral("Day 1 | Monday , 04-03-2024"));
    QCOMPARE(content.weeks[1].days[1].dayText(), QStringLiteral("Day 2 | Tuesday , 05-03-2024"));
    QVERIFY(content.weeks[2].days.empty()); // a week without entries still has its block
}

void TestReportContent::wrongTypesBecomeText()
{
    const ReportContent content = ReportContent::fromDocument(fixture("wrong_types.json"));
    QCOMPARE(content.header.companyName, QStringLiteral("17"));
    QCOMPARE(content.header.studentName, QStringLiteral(R"(["Asha","Verma"])"));
    QCOMPARE(content.header.collegeName, QStringLiteral(R"({"name":"City"})"));
    QCOMPARE(content.header.internshipRole, QStringLiteral("true"));
    QCOMPARE(content.header.startDate, QStringLiteral("20240304"));
    QCOMPARE(content.header.endDate, QString());
    QCOMPARE(content.header.guideName, QStringLiteral("2.5"));
    QCOMPARE(content.header.title, QString());

    QCOMPARE(content.weeks.size(), std::size_t(3));
    QCOMPARE(content.weeks[0].heading(), QStringLiteral("Week two  -  Task: 5"));
    QCOMPARE(content.weeks[0].summary, QStringLiteral(R"(["a",1])"));
    QVERIFY(content.weeks[0].days.empty()); // "entries" that is not a list
    QCOMPARE(content.weeks[1].heading(), QStringLiteral("Week 2"));
    // Four spaces follow the colon: the separator's one and a title of three blanks, which still
    // counts as a title.
    QCOMPARE(content.weeks[2].heading(), QStringLiteral("Week 3  -  Task:    "));
    const auto &days = content.weeks[2].days;
    QCOMPARE(days.size(), std::size_t(3));
    QCOMPARE(days[0].dayText(), QStringLiteral("Day 1 |  , -"));
    QCOMPARE(days[1].dayText(), QStringLiteral("Day 2.0 |  , 5032024"));
    QCOMPARE(days[1].hoursBadge(), QStringLiteral("7.5 hrs"));
    QCOMPARE(days[1].taskTitle, QStringLiteral("false"));
    QCOMPARE(days[2].dayText(), QStringLiteral("Day 3 |  , -"));
    QCOMPARE(days[2].hoursBadge(), QStringLiteral("eight hrs"));
    QCOMPARE(days[2].taskTitle, QStringLiteral("-"));
}

void TestReportContent::manyWeeksReadSideBySideAsOneByOne()
{
    // Thousands of weeks are read on several threads, each let go once read: the report is the one
    // a reading of the kept document gives, week for week, wrong types and gaps included.
    Json weeks = Json::array();
    for (int w = 0; w < 3000; ++w) {
        // Every seventh week has its number as text, so w = 7 stores "8" where w = 8 stores 9.
        Json week = {{"week", w % 7 == 0 ? Json(std::to_string(w + 1)) : Json(w + 1)},
                     {"title", "Task " + std::to_string(w)}};
        // Every fifth week lacks a summary and, of the rest, every eleventh has a number: w = 11
        // stores 11, while w = 55 stores nothing.
        if (w % 5 != 0)
            week["weekSummary"] = w % 11 == 0 ? Json(w) : Json("Summary ü " + std::to_string(w));
        Json entries = Json::array();
        // Weeks get 0 to 7 days in turn; w = 9 gets one. Hours alternate between text and numbers,
        // and every even d has a null description.
        for (int d = 0; d < w % 8; ++d)
            entries.push_back({{"day", d + 1},
                               {"date", std::to_string(1 + d) + "-03-2025"},
                               {"hours", d % 3 == 0 ? Json("7.5") : Json(d)},
                               {"description", d % 2 ? Json("Worked") : Json(nullptr)}});
        if (w % 13 != 0)
            week["entries"] = std::move(entries);
        // Every 97th item, the first included, is plain text in place of the week just built.
        weeks.push_back(w % 97 == 0 ? Json("not a week") : std::move(week));
    }
    Json document = {{"projectName", "Many"}, {"weeks", std::move(weeks)}, {"settings", {{"title", "T"}}}};
    // This reading must come first: it leaves the document whole, while the second one is given
    // the document to consume.
    const QStringList expected = flattened(ReportContent::fromDocument(document));
    // Guards against two readings that agree because both lost data. 375 rounds of 0 to 7 days
    // make 10500; the weeks without entries or replaced by text take away 907, which leaves 9593
    // days.
    QVERIFY(expected.size() > 3 + 3000 + 9000); // the weeks and their days are all there
    QCOMPARE(flattened(ReportContent::fromDocument(std::move(document))), expected);
}

void TestReportContent::documentOfAnotherKindGivesEmptyReport_data()
{
    QTest::addColumn<QString>("document");
    // The settings inside the list must not be picked up as the report's own.
    QTest::newRow("list") << R"([{"settings": {"title": "x"}}])";
    QTest::newRow("null") << "null";
    QTest::newRow("text") << R"("weeks")";
    QTest::newRow("weeks an object") << R"({"weeks": {"week": 1}})";
    QTest::newRow("weeks a number") << R"({"weeks": 3})";
}

void TestReportContent::documentOfAnotherKindGivesEmptyReport()
{
    QFETCH(QString, document);
    const ReportContent content = ReportContent::fromDocument(Json::parse(document.toStdString()));
    QCOMPARE(content.header.titleLine(), QStringLiteral("Daily Work Report - "));
    QVERIFY(content.weeks.empty());
}

// The bytes 0xFF and 0xFE occur nowhere in valid UTF-8. The title is a plain text and the
// challenges a list, so both ways of turning a value into text are covered; by default the JSON
// library's dump throws on such bytes.
void TestReportContent::invalidUtf8IsReplaced()
{
    // A document built in memory may hold bytes that are not UTF-8; dumping them must not throw.
    Json entry = {
        {"day", 1}, {"title", std::string("ok \xff")}, {"challenges", Json::array({std::string("\xfe")})}};
    const ReportDay day = onlyDay(entry);
    QCOMPARE(day.taskTitle, QStringLiteral("ok \uFFFD"));
    QVERIFY(day.challenges.startsWith(QLatin1String("[\"")));
}

void TestReportContent::storedDocumentToShow_data()
{
    QTest::addColumn<QByteArray>("stored"); // null: no document
    QTest::addColumn<bool>("unreadable");
    QTest::addColumn<QString>("outcome"); // the title line shown, "none", or the exception

    QTest::newRow("no document") << QByteArray() << false << QStringLiteral("none");
    // An object without keys counts as no document, whereas the new project below, which has keys
    // but no settings, gives a report with an empty title.
    QTest::newRow("empty object") << QByteArray("{}") << false << QStringLiteral("none");
    QTest::newRow("list") << QByteArray(R"([{"settings": {"title": "x"}}])") << false
                          << QStringLiteral("none");
    QTest::newRow("number") << QByteArray("5") << false << QStringLiteral("none");
    QTest::newRow("new project") << QByteArray(R"({"projectName": "Alpha", "entries": []})") << false
                                 << QStringLiteral("Daily Work Report - ");
    QTest::newRow("with settings") << QByteArray(R"({"settings": {"title": "Bridges"}})") << false
                                   << QStringLiteral("Daily Work Report - Bridges");
    QTest::newRow("not JSON") << QByteArray("{ not json") << false << QStringLiteral("QuillmarkError");
    // The bytes are those of the row "with settings", so only the failing read accounts for the
    // different outcome.
    QTest::newRow("unreadable") << QByteArray(R"({"settings": {"title": "Bridges"}})") << true
                                << QStringLiteral("FileReadError");
}

void TestReportContent::storedDocumentToShow()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, unreadable);
    QFETCH(QString, outcome);

    testing::TemporaryHome home;
    // A null QByteArray writes no file at all, which isn't the same case as an empty file.
    if (!stored.isNull())
        QVERIFY(testing::writeBytes(home.projects() + QStringLiteral("/Alpha.json"), stored));
    if (unreadable) {
        // The failure is set up after the file is written and stays in scope until the read has
        // been tried.
        testing::SlowFolder folder;
        folder.failReads(1);
        QVERIFY_THROWS_EXCEPTION(FileReadError, readProjectReport(QStringLiteral("Alpha")));
        return;
    }
    // The macro also accepts exceptions derived from the named type.
    if (outcome == QLatin1String("QuillmarkError")) {
        QVERIFY_THROWS_EXCEPTION(QuillmarkError, readProjectReport(QStringLiteral("Alpha")));
        return;
    }
    // From here on no exception is expected: an empty optional stands for "none", anything else
    // for its title line.
    const std::optional<ReportContent> content = readProjectReport(QStringLiteral("Alpha"));
    QCOMPARE(content ? content->header.titleLine() : QStringLiteral("none"), outcome);
}

// Supplies a main with a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestReportContent)
#include "test_report_content.moc"
