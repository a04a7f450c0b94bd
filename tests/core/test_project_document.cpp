// The project document and its records: the exact text each writer produces, key order and
// unknown keys through read-modify-write, renumbering, the readers' defaults and wrong types.

#include "core/errors.h"
#include "core/json_file.h"
#include "core/project_document.h"
#include "core/project_settings.h"
#include "core/record_keys.h"
#include "support/document_text.h"
#include "support/files.h"
#include "support/temporary_home.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <functional>
#include <nlohmann/json.hpp>

using namespace quillmark;
using quillmark::testing::emptySettingsText;
using quillmark::testing::readBytes;
using quillmark::testing::writeBytes;
using Json = nlohmann::ordered_json;

namespace {

// The tests use ordered_json, which keeps members in the order they were read. With the default
// json type, keys would come back sorted and the expectations about key order here could not be
// checked.
Json parse(const QByteArray &text)
{
    return parseJsonText(text);
}

// Most checks compare documents as text, not as JSON values, so that key order, indentation and
// the spelling of numbers all count, and a failing QCOMPARE shows the differing text.
QByteArray text(const Json &document)
{
    return documentText(document);
}

QByteArray fixtureText()
{
    // The macro is joined to the literal at compile time. Several tests lean on the fixture's
    // shape: week 1 has one entry, then two weeks both carry number 2, and "settings" stands
    // directly before "notes". Two tests compare the rewritten text with the file's own bytes, so
    // the file must already be laid out exactly as documentText lays it out.
    return readBytes(QStringLiteral(QUILLMARK_FIXTURES_DIR "/core/hand_written_project.json"));
}

// A new project "Site Visit" with its first week added, as the project page writes it.
const QByteArray firstWeekText = "{\n"
                                 "  \"projectName\": \"Site Visit\",\n"
                                 "  \"weeks\": [\n"
                                 "    {\n"
                                 "      \"week\": 1,\n"
                                 "      \"title\": \"\",\n"
                                 "      \"weekSummary\": \"\",\n"
                                 "      \"entries\": []\n"
                                 "    }\n"
                                 "  ],\n" +
                                 emptySettingsText + "}";

using Operation = std::function<void(const Json &)>;

// A week record as the week page leaves it: a title and `entries` day entries.
Json storedWeek(qint64 number, const std::string &title, int entries)
{
    // Starting from newWeekRecord gives the record the writer's own key order; assigning "title"
    // below changes the value in place and does not move the key.
    Json week = newWeekRecord(number);
    week["title"] = title;
    // Days count from 1: storedWeek(2, "Two", 1) holds the single entry {"day":1,"title":"Task
    // 1"}, while a count of 0 skips the loop and leaves the list as newWeekRecord made it.
    for (int day = 1; day <= entries; ++day)
        week["entries"].push_back(Json{{"day", day}, {"title", "Task " + std::to_string(day)}});
    return week;
}

// Used as the change in the merge and save tests. The new week's number comes from the list it is
// given: a list holding week 1 gains week 2, and an empty list gains week 1.
const WeeksChange addWeek = [](Json &weeks) {
    appendWeek(weeks);
};

// Takes an index from 0, not a week number: deleteWeekAt(1) on weeks 1, 2, 3 removes the one
// numbered 2.
WeeksChange deleteWeekAt(int position)
{
    // The position is captured by value because the change is stored in a test row and runs long
    // after this function has returned; a reference would dangle.
    return [position](Json &weeks) {
        removeWeek(weeks, position);
    };
}

} // namespace

// QTest::addColumn and QFETCH carry values through Qt's metatype system, so both function types
// must be declared to it. The macro specialises a Qt template and therefore has to stand outside
// any namespace, before the first use as a column type.
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(WeeksChange)

class TestProjectDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds these slots through moc and runs them in the order declared. A slot ending in
    // _data is not a test itself: it fills the table for the slot of the same name, which then
    // runs once for each row. Renaming one of a pair without the other breaks the link.
    void newDocument_data();
    void newDocument();
    void firstWeekAdded();
    void settingsSavedIntoDocumentWithoutWeeks();
    void settingsReplacedInPlace();
    void weekDataStoredInFirstMatchingWeek();
    void weekDataStoredIntoWeekWithMissingKeys();
    void storingIntoMissingWeekChangesNothing_data();
    void storingIntoMissingWeekChangesNothing();
    void removeWeek_data();
    // This slot and several others share their name with the library function they test. Inside
    // the class the member hides the function, so the test bodies must call quillmark::removeWeek
    // and the like by their qualified names.
    void removeWeek();
    void readWeekData_data();
    void readWeekData();
    void loadProjectCopy();
    void weekRows();
    void wrongTypes_data();
    void wrongTypes();
    void settingsFields();
    void readSettings();
    void settingsTexts_data();
    void settingsTexts();
    void mergeProjectChange_data();
    void mergeProjectChange();
    void mergeProjectChangeFails_data();
    void mergeProjectChangeFails();
    void saveProjectChange_data();
    void saveProjectChange();
    void readProjectCopy_data();
    void readProjectCopy();
    void saveProjectChangeNeverOverwritesWhatItCannotRead_data();
    void saveProjectChangeNeverOverwritesWhatItCannotRead();
    void removeSeenWeek_data();
    void removeSeenWeek();
    void recordKeysFollowTheirRecords();
    void movedFromJsonValueHoldsNull();
    void jsonValueCopiesShareUntilChanged();
};

void TestProjectDocument::newDocument_data()
{
    // Column names and types must match the QFETCH calls in the test slot exactly, since they are
    // looked up by string at run time and not by the compiler.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("Site Visit") << "Site Visit"
                                << QByteArray("{\n  \"projectName\": \"Site Visit\",\n  \"entries\": []\n}");
    QTest::newRow("non-ASCII")
        << QStringLiteral("\u00c9tude \u5de5\u7a0b")
        << QByteArray(
               "{\n  \"projectName\": \"\xc3\x89tude \xe5\xb7\xa5\xe7\xa8\x8b\",\n  \"entries\": []\n}");
    // The name is A "B" C\D. Each quote and the backslash gain one backslash in the JSON text, and
    // the C++ literal doubles the escaping once more.
    QTest::newRow("quote and backslash")
        << "A \"B\" C\\D"
        << QByteArray("{\n  \"projectName\": \"A \\\"B\\\" C\\\\D\",\n  \"entries\": []\n}");
}

void TestProjectDocument::newDocument()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, expected);
    QCOMPARE(text(newProjectDocument(name)), expected);
    // Three line breaks mean four lines: the opening brace, two members and the closing brace.
    // Together with the comparison above, this pins down that the text has no final line break.
    QCOMPARE(expected.count('\n'), 3);
}

void TestProjectDocument::firstWeekAdded()
{
    // The project page opens a new project, adds a week and writes the whole document.
    ProjectCopy copy;
    // A new document has a top-level "entries" list but no "weeks", so loading it leaves the
    // copy's default empty week list in place, as the next check confirms.
    quillmark::loadProjectCopy(newProjectDocument(QStringLiteral("Site Visit")), copy);
    QCOMPARE(text(*copy.weeks), text(Json::array()));
    // get() hands out the held JSON for changing, while the * operator used in the checks reads
    // it.
    appendWeek(copy.weeks.get());

    QCOMPARE(text(projectPageDocument(QStringLiteral("Site Visit"), copy)), firstWeekText);

    // Numbering continues from what is in the list: it now holds week 1, so the second call must
    // produce a record identical to newWeekRecord(2), not a second week 1.
    appendWeek(copy.weeks.get());
    QCOMPARE(text((*copy.weeks)[1]), text(newWeekRecord(2)));
}

void TestProjectDocument::settingsSavedIntoDocumentWithoutWeeks()
{
    // This document has neither "weeks" nor "settings". Saving settings must append the record
    // after "entries" and must not bring a "weeks" member into being.
    Json document = newProjectDocument(QStringLiteral("Site Visit"));
    ProjectSettings settings;
    settings.companyName = QStringLiteral("ACME");
    settings.startDate = QStringLiteral("05-03-2024");
    settings.title = QStringLiteral("Report  "); // stored as typed
    // The record is written with all eight keys, so the fields not set above appear as empty
    // strings and are not left out.
    replaceSettings(document, settingsRecord(settings));

    QCOMPARE(text(document), QByteArray("{\n"
                                        "  \"projectName\": \"Site Visit\",\n"
                                        "  \"entries\": [],\n"
                                        "  \"settings\": {\n"
                                        "    \"companyName\": \"ACME\",\n"
                                        "    \"studentName\": \"\",\n"
                                        "    \"collegeName\": \"\",\n"
                                        "    \"internshipRole\": \"\",\n"
                                        "    \"startDate\": \"05-03-2024\",\n"
                                        "    \"endDate\": \"\",\n"
                                        "    \"guideName\": \"\",\n"
                                        "    \"title\": \"Report  \"\n"
                                        "  }\n"
                                        "}"));
}

void TestProjectDocument::settingsReplacedInPlace()
{
    // The expected text is cut from the fixture itself: everything before the settings, the empty
    // record, and everything from "notes" on. Any other byte the writer disturbed would therefore
    // show up.
    const QByteArray original = fixtureText();
    Json document = parse(original);
    replaceSettings(document, defaultSettingsRecord());

    // Only the settings record changed; it kept its place before "notes".
    const qsizetype start = original.indexOf("  \"settings\": {");
    const qsizetype end = original.indexOf("  \"notes\"");
    // indexOf returns -1 when the text is not found. Without this check a changed fixture would
    // lead to a confusing comparison of wrongly cut pieces.
    QVERIFY(start > 0 && end > start);
    QByteArray emptyWithComma = emptySettingsText;
    // emptySettingsText is written for the last member of a document and ends in a line break.
    // Here another member follows, so the comma goes in just before that final character, turning
    // "}" and line break into "}," and line break.
    emptyWithComma.insert(emptyWithComma.size() - 1, ',');
    const QByteArray expected = original.left(start) + emptyWithComma + original.mid(end);
    QCOMPARE(text(document), expected);
}

void TestProjectDocument::weekDataStoredInFirstMatchingWeek()
{
    const QByteArray original = fixtureText();
    Json document = parse(original);

    // Two weeks in the fixture carry number 2. The title "First" shows that reading picks the
    // earlier one, and the store below must hit the same one, or a page would save over a
    // different week than it showed.
    WeekData week = quillmark::readWeekData(document, 2);
    QCOMPARE(week.title, QStringLiteral("First"));
    QCOMPARE(week.summary, QStringLiteral("kept"));
    week.title = QStringLiteral("New title");
    week.summary = QStringLiteral("Summary\nwith a line break");
    // The entry's keys are given in the order in which they must appear in the file, because the
    // list is stored as it stands.
    week.entries.get().push_back(
        Json::parse(R"({"day":1,"date":"","hours":0,"title":"","challenges":"","description":""})"));
    // Title, summary and entries are replaced in the record at the places their keys already had;
    // the rest of the document, including the second week 2, has to stay byte for byte.
    storeWeekData(document, 2, week);

    QByteArray expected = original;
    // The title "First" is part of the searched text, so the replacement touches one of the two
    // weeks numbered 2. The line break inside the summary must appear as the escape \n, not as a
    // real line break, which JSON strings do not allow.
    expected.replace("      \"title\": \"First\",\n      \"weekSummary\": \"kept\",\n      \"entries\": []\n",
                     "      \"title\": \"New title\",\n"
                     "      \"weekSummary\": \"Summary\\nwith a line break\",\n"
                     "      \"entries\": [\n"
                     "        {\n"
                     "          \"day\": 1,\n"
                     "          \"date\": \"\",\n"
                     "          \"hours\": 0,\n"
                     "          \"title\": \"\",\n"
                     "          \"challenges\": \"\",\n"
                     "          \"description\": \"\"\n"
                     "        }\n"
                     "      ]\n");
    // Guards the test itself: if the searched text were not in the fixture, replace would change
    // nothing and the expected text would be the untouched original.
    QVERIFY(expected != original);
    QCOMPARE(text(document), expected);
}

void TestProjectDocument::weekDataStoredIntoWeekWithMissingKeys()
{
    // Week 1 of the fixture has "entries" first and no "weekSummary".
    Json document = parse(fixtureText());
    // An absent "weekSummary" reads as an empty string and is not an error, so that records
    // written by hand can be opened.
    WeekData week = quillmark::readWeekData(document, 1);
    QCOMPARE(week.summary, QString());
    QCOMPARE(week.entries->size(), std::size_t(1));
    QCOMPARE(text((*week.entries)[0]["hours"]), text(Json(7.5)));
    week.summary = QStringLiteral("Added");
    // A key that exists keeps its place, and one that is missing is appended. That is why
    // "entries" stays first and "weekSummary" ends up last in the expected text, while "colour"
    // and "mood", which the program does not know, survive.
    storeWeekData(document, 1, week);

    QCOMPARE(text(document["weeks"][0]), QByteArray("{\n"
                                                    "  \"entries\": [\n"
                                                    "    {\n"
                                                    "      \"day\": 4,\n"
                                                    "      \"date\": \"02-01-2024\",\n"
                                                    "      \"hours\": 7.5,\n"
                                                    "      \"title\": \"Survey\",\n"
                                                    "      \"challenges\": \"\",\n"
                                                    "      \"description\": \"Line one\\nLine two\",\n"
                                                    "      \"mood\": \"good\"\n"
                                                    "    }\n"
                                                    "  ],\n"
                                                    "  \"week\": 1,\n"
                                                    "  \"colour\": \"blue\",\n"
                                                    "  \"title\": \"Onboarding\",\n"
                                                    "  \"weekSummary\": \"Added\"\n"
                                                    "}"));
}

void TestProjectDocument::storingIntoMissingWeekChangesNothing_data()
{
    QTest::addColumn<QByteArray>("document");
    // Every row lacks a week numbered 2, the number the test stores into, each for a different
    // reason: no list, a null list, a list with another number, and a record with no number at
    // all.
    QTest::newRow("no weeks key") << QByteArray(R"({"projectName":"a","entries":[]})");
    QTest::newRow("null weeks") << QByteArray(R"({"weeks":null})");
    QTest::newRow("week deleted meanwhile") << QByteArray(R"({"weeks":[{"week":1,"title":"t"}]})");
    QTest::newRow("week without number") << QByteArray(R"({"weeks":[{"title":"t"}]})");
}

void TestProjectDocument::storingIntoMissingWeekChangesNothing()
{
    QFETCH(QByteArray, document);
    Json stored = parse(document);
    WeekData week;
    week.title = QStringLiteral("x");
    // Storing must fail loudly here. Adding the week silently would bring back one that was
    // deleted while its page was open, and ignoring the call would lose what the user typed.
    QVERIFY_THROWS_EXCEPTION(QuillmarkError, storeWeekData(stored, 2, week));
    // The comparison also proves that the failed store left nothing behind, such as an empty
    // "weeks" list in the document that had none.
    QCOMPARE(text(stored), text(parse(document)));
}

void TestProjectDocument::removeWeek_data()
{
    QTest::addColumn<QByteArray>("weeks");
    QTest::addColumn<int>("position");
    QTest::addColumn<QByteArray>("expected");

    // Removing index 1 takes out "b", and "c" moves from number 3 to 2. Its title and entries must
    // travel with it.
    QTest::newRow("middle of three")
        << QByteArray(
               R"([{"week":1,"title":"a"},{"week":2,"title":"b"},{"week":3,"title":"c","entries":[{"day":1}]}])")
        << 1 << QByteArray(R"([{"week":1,"title":"a"},{"week":2,"title":"c","entries":[{"day":1}]}])");
    // Renumbering goes by place in the list and ignores the old numbers: after the first record is
    // removed, the numbers 5 and 9 become 1 and 2. The "week" key is rewritten where it stands,
    // after "title" in one record and before "z" in the other.
    QTest::newRow("first, numbers written by hand")
        << QByteArray(R"([{"week":5},{"title":"x","week":5},{"week":9,"z":0}])") << 0
        << QByteArray(R"([{"title":"x","week":1},{"week":2,"z":0}])");
    QTest::newRow("only week") << QByteArray(R"([{"week":1}])") << 0 << QByteArray("[]");
    // A remaining record that has no number receives one, appended as its last key.
    QTest::newRow("number missing") << QByteArray(R"([{"week":1},{"title":"x"}])") << 0
                                    << QByteArray(R"([{"title":"x","week":1}])");
}

void TestProjectDocument::removeWeek()
{
    QFETCH(QByteArray, weeks);
    QFETCH(int, position);
    QFETCH(QByteArray, expected);

    Json list = parse(weeks);
    quillmark::removeWeek(list, position);
    // dump() without an indent gives compact JSON on one line, which is why the table's texts
    // contain no spaces.
    QCOMPARE(QByteArray::fromStdString(list.dump()), expected);

    Json unchanged = parse(weeks);
    // The valid positions run from 0 to size - 1, so these two calls probe just past each end.
    // Both must throw before anything is removed or renumbered, as the last comparison shows.
    QVERIFY_THROWS_EXCEPTION(QuillmarkError, quillmark::removeWeek(unchanged, int(unchanged.size())));
    QVERIFY_THROWS_EXCEPTION(QuillmarkError, quillmark::removeWeek(unchanged, -1));
    QCOMPARE(text(unchanged), text(parse(weeks)));
}

void TestProjectDocument::readWeekData_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<int>("week");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QByteArray>("entries");

    QTest::newRow("complete")
        << QByteArray(R"({"weeks":[{"week":3,"title":"T","weekSummary":"S","entries":[{"day":1}]}]})") << 3
        << "T"
        << "S" << QByteArray(R"([{"day":1}])");
    // From here, four rows describe a week that cannot be found or has no content. Reading answers
    // each with empty texts and an empty list, whereas storeWeekData throws when the week is
    // missing.
    QTest::newRow("no weeks key") << QByteArray(R"({"projectName":"p","entries":[]})") << 1 << ""
                                  << "" << QByteArray("[]");
    QTest::newRow("null weeks") << QByteArray(R"({"weeks":null})") << 1 << ""
                                << "" << QByteArray("[]");
    QTest::newRow("no such week") << QByteArray(R"({"weeks":[{"week":1,"title":"T"}]})") << 2 << ""
                                  << "" << QByteArray("[]");
    QTest::newRow("keys absent") << QByteArray(R"({"weeks":[{"week":1}]})") << 1 << ""
                                 << "" << QByteArray("[]");
    // A null value counts as an absent key, for the texts as well as for the list; the entries
    // come back as [] and not as null.
    QTest::newRow("keys null")
        << QByteArray(R"({"weeks":[{"week":1,"title":null,"weekSummary":null,"entries":null}]})") << 1 << ""
        << "" << QByteArray("[]");
    QTest::newRow("first of two with the number")
        << QByteArray(R"({"weeks":[{"week":2,"title":"first"},{"week":2,"title":"second"}]})") << 2 << "first"
        << "" << QByteArray("[]");
    // Records whose number is absent or null are passed over, not reported, and the search goes on
    // to the third record. A number of a wrong type is another matter and is covered in
    // wrongTypes_data.
    QTest::newRow("week without number is skipped")
        << QByteArray(R"({"weeks":[{"title":"no number"},{"week":null},{"week":1,"title":"one"}]})") << 1
        << "one"
        << "" << QByteArray("[]");
    // Entries are not checked or normalised on reading: unknown keys, a fraction and even a text
    // as "day" come back unchanged, so that storing the week again does not lose them.
    QTest::newRow("entries kept as read")
        << QByteArray(R"({"weeks":[{"week":1,"entries":[{"hours":7.5,"x":[1]},{"day":"odd"}]}]})") << 1 << ""
        << "" << QByteArray(R"([{"hours":7.5,"x":[1]},{"day":"odd"}])");
}

void TestProjectDocument::readWeekData()
{
    QFETCH(QByteArray, document);
    QFETCH(int, week);
    QFETCH(QString, title);
    QFETCH(QString, summary);
    QFETCH(QByteArray, entries);

    const WeekData data = quillmark::readWeekData(parse(document), week);
    QCOMPARE(data.title, title);
    QCOMPARE(data.summary, summary);
    QCOMPARE(QByteArray::fromStdString(data.entries->dump()), entries);
}

void TestProjectDocument::loadProjectCopy()
{
    // A missing member leaves the copy as it was.
    ProjectCopy copy;
    // Here one member is null and the other is absent; both count as missing, so the copy still
    // shows its defaults.
    quillmark::loadProjectCopy(parse(R"({"projectName":"p","weeks":null})"), copy);
    QCOMPARE(text(*copy.weeks), text(Json::array()));
    QCOMPARE(text(*copy.settings), text(defaultSettingsRecord()));

    // Present members are copied whole, in the document's key order.
    const Json stored = parse(fixtureText());
    // The same copy is loaded again, which shows that present members replace what the copy held
    // and are not added to it.
    quillmark::loadProjectCopy(stored, copy);
    QCOMPARE(text(*copy.weeks), text(stored["weeks"]));
    QCOMPARE(text(*copy.settings), text(stored["settings"]));

    // The page then writes exactly three members; "version" and "notes" are dropped.
    const Json written = projectPageDocument(QStringLiteral("Caf\u00e9 R\u00e9sum\u00e9"), copy);
    // Walking items() yields the keys in stored order, so the comparison below checks the order as
    // well as the set.
    QStringList keys;
    for (const auto &item : written.items())
        keys.append(QString::fromStdString(item.key()));
    QCOMPARE(keys, QStringList({"projectName", "weeks", "settings"}));

    // A document that fails leaves the copy as it was, even where its other member was fine.
    ProjectCopy untouched;
    // The week list is valid and only the settings are wrong. For the copy's weeks to stay empty,
    // both members must be checked before either is assigned.
    QVERIFY_THROWS_EXCEPTION(
        QuillmarkError,
        quillmark::loadProjectCopy(parse(R"({"weeks":[{"week":1}],"settings":"x"})"), untouched));
    QCOMPARE(text(*untouched.weeks), text(Json::array()));
    // The reverse case: the settings record is valid, but the week number is a text. Had the empty
    // record {} been taken over, the comparison with the default record would fail.
    QVERIFY_THROWS_EXCEPTION(
        QuillmarkError,
        quillmark::loadProjectCopy(parse(R"({"weeks":[{"week":"1"}],"settings":{}})"), untouched));
    QCOMPARE(text(*untouched.settings), text(defaultSettingsRecord()));
}

void TestProjectDocument::weekRows()
{
    // Subscripting the parsed temporary is fine here because it lives until the end of the full
    // expression, by which time the rows have been built and returned by value.
    const std::vector<WeekRow> rows = quillmark::weekRows(parse(fixtureText())["weeks"]);
    // Each row is a week number and its count of entries. Weeks sharing a number are not merged,
    // hence {2, 0} twice. The extra parentheses keep the macro from splitting its arguments at the
    // commas inside the braces.
    QCOMPARE(rows, (std::vector<WeekRow>{{1, 1}, {2, 0}, {2, 0}}));
    QCOMPARE(quillmark::weekRows(parse(R"([{"week":1,"entries":null},{"week":2}])")),
             (std::vector<WeekRow>{{1, 0}, {2, 0}}));
    // An empty list is valid input and gives no rows; it must not be reported as an error.
    QVERIFY(quillmark::weekRows(Json::array()).empty());
}

void TestProjectDocument::wrongTypes_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("message");

    // The operations share one signature so that a single test body can run any of them on a row's
    // document. Each goes through a different entry point, as the same wrong type must be caught
    // whichever page meets it first.
    const Operation load = [](const Json &d) {
        ProjectCopy copy;
        quillmark::loadProjectCopy(d, copy);
    };
    const Operation readWeek1 = [](const Json &d) {
        quillmark::readWeekData(d, 1);
    };
    // The document arrives as const, so the operations that write work on a copy of their own.
    const Operation storeWeek1 = [](const Json &d) {
        Json copy = d;
        storeWeekData(copy, 1, WeekData());
    };
    // at() passes on the "weeks" member alone, because weekRows takes the list and not the
    // document.
    const Operation rows = [](const Json &d) {
        quillmark::weekRows(d.at("weeks"));
    };
    const Operation settings = [](const Json &d) {
        readProjectSettings(d.at("settings"));
    };
    const Operation replace = [](const Json &d) {
        Json copy = d;
        replaceSettings(copy, defaultSettingsRecord());
    };

    // The last column is only a part of the expected message: it must name the place and the type
    // found, while the wording around it may change without breaking the test.
    QTest::newRow("document is an array, load")
        << QByteArray("[]") << load << "The project document is an array";
    QTest::newRow("document is a string, week")
        << QByteArray("\"x\"") << readWeek1 << "The project document is a string";
    QTest::newRow("document is an array, settings")
        << QByteArray("[1]") << replace << "The project document is an array";
    QTest::newRow("weeks is an object, load")
        << QByteArray(R"({"weeks":{}})") << load << "\"weeks\" is an object";
    QTest::newRow("weeks is an object, week")
        << QByteArray(R"({"weeks":{"week":1}})") << readWeek1 << "\"weeks\" is an object";
    QTest::newRow("weeks is a string, store")
        << QByteArray(R"({"weeks":"1"})") << storeWeek1 << "\"weeks\" is a string";
    // This record is not an object, so it has no number to be named by. The message counts its
    // position from 1 instead: index 0 is "Week record 1".
    QTest::newRow("week record is a number")
        << QByteArray(R"({"weeks":[1]})") << readWeek1 << "Week record 1 is an integer";
    QTest::newRow("week is a string, week page")
        << QByteArray(R"({"weeks":[{"week":"1"}]})") << readWeek1 << "\"week\" is a string";
    QTest::newRow("week is a string, store")
        << QByteArray(R"({"weeks":[{"week":"1"}]})") << storeWeek1 << "\"week\" is a string";
    // A fraction is refused rather than cut down to 1, which could make it collide with a real
    // week 1.
    QTest::newRow("week is a fraction, rows")
        << QByteArray(R"({"weeks":[{"week":1.5}]})") << rows << "\"week\" is a number with a fraction";
    // Listing weeks demands a number, since each row is identified by it. Looking up a single week
    // is more lenient and skips a record without one.
    QTest::newRow("week is absent, rows")
        << QByteArray(R"({"weeks":[{"title":"x"}]})") << rows << "has no \"week\"";
    QTest::newRow("entries is a number, rows")
        << QByteArray(R"({"weeks":[{"week":1,"entries":3}]})") << rows << "\"entries\" is an integer";
    // Once the week has been found, the message names it by its number, so the user can tell which
    // record of the file to repair.
    QTest::newRow("entries is a number, week") << QByteArray(R"({"weeks":[{"week":1,"entries":3}]})")
                                               << readWeek1 << "Week 1: \"entries\" is an integer";
    QTest::newRow("title is a number") << QByteArray(R"({"weeks":[{"week":1,"title":3}]})") << readWeek1
                                       << "Week 1: \"title\" is an integer, expected a string";
    QTest::newRow("summary is an array") << QByteArray(R"({"weeks":[{"week":1,"weekSummary":[]}]})")
                                         << readWeek1 << "\"weekSummary\" is an array";
    QTest::newRow("settings is a string, load")
        << QByteArray(R"({"settings":"x"})") << load << "\"settings\" is a string";
    // Reading a settings record directly reports it as "The project settings", while loading a
    // whole document reports the member "settings", as the row above expects.
    QTest::newRow("settings is an array")
        << QByteArray(R"({"settings":[]})") << settings << "The project settings is an array";
    QTest::newRow("settings value is a number")
        << QByteArray(R"({"settings":{"companyName":1}})") << settings << "\"companyName\" is an integer";
    QTest::newRow("settings value is a boolean")
        << QByteArray(R"({"settings":{"title":true}})") << settings << "\"title\" is a boolean";
}

void TestProjectDocument::wrongTypes()
{
    QFETCH(QByteArray, document);
    QFETCH(Operation, operation);
    QFETCH(QString, message);

    try {
        // Parsing happens inside the try block as well, but each row holds valid JSON, so the
        // error caught is the one raised by the operation.
        operation(parse(document));
        // Reached only when the operation accepted the wrong type without throwing.
        QFAIL("no error");
    } catch (const QuillmarkError &error) {
        // On failure the full message is printed, because the result of contains() alone would say
        // nothing about what was actually reported.
        QVERIFY2(error.message().contains(message), qPrintable(error.message()));
    }
}

void TestProjectDocument::settingsFields()
{
    QStringList keys;
    QStringList labels;
    // The field list is the common source of keys and labels. The order matters: the record
    // compared at the end of this test lists its keys in the same one.
    for (const ProjectSettingsField &field : projectSettingsFields()) {
        keys.append(QLatin1String(field.key));
        labels.append(QLatin1String(field.label));
    }
    QCOMPARE(keys, QStringList({"companyName", "studentName", "collegeName", "internshipRole", "startDate",
                                "endDate", "guideName", "title"}));
    // Labels are matched to keys by position. The last pair shows that they need not agree: the
    // key "title" is shown as "Report Title".
    QCOMPARE(labels, QStringList({"Company Name", "Student Name", "College Name", "Internship Role",
                                  "Start Date", "End Date", "Guide Name", "Report Title"}));
    QCOMPARE(text(defaultSettingsRecord()), QByteArray("{\n"
                                                       "  \"companyName\": \"\",\n"
                                                       "  \"studentName\": \"\",\n"
                                                       "  \"collegeName\": \"\",\n"
                                                       "  \"internshipRole\": \"\",\n"
                                                       "  \"startDate\": \"\",\n"
                                                       "  \"endDate\": \"\",\n"
                                                       "  \"guideName\": \"\",\n"
                                                       "  \"title\": \"\"\n"
                                                       "}"));
}

void TestProjectDocument::readSettings()
{
    // The input has its keys out of order, leaves some out, sets "guideName" to null and adds an
    // unknown "extra". None of this may raise an error.
    const ProjectSettings settings =
        readProjectSettings(parse(R"({"title":"Report","companyName":"ACME","extra":{},
                                                                  "startDate":"05-03-2024","guideName":null})"));
    QCOMPARE(settings.title, QStringLiteral("Report"));
    QCOMPARE(settings.companyName, QStringLiteral("ACME"));
    QCOMPARE(settings.startDate, QStringLiteral("05-03-2024"));
    QCOMPARE(settings.guideName, QString());
    QCOMPARE(settings.studentName, QString());
    // The same value must be reachable by its key as well as through the struct member, so both
    // ways of access have to refer to one field.
    QCOMPARE(settings.value(QStringLiteral("title")), QStringLiteral("Report"));
    // A null JSON value stands for settings that were never saved and equals a default-constructed
    // ProjectSettings, with no exception thrown.
    QCOMPARE(readProjectSettings(Json()), ProjectSettings());

    // Written back in the fixed order, unknown keys not carried.
    ProjectSettings changed = settings;
    // Setting by key must land in the member the writer uses for "endDate", which the written
    // record below confirms.
    changed.setValue(QStringLiteral("endDate"), QStringLiteral("31-12-2025"));
    QCOMPARE(
        QByteArray::fromStdString(settingsRecord(changed).dump()),
        QByteArray(R"({"companyName":"ACME","studentName":"","collegeName":"","internshipRole":"",)"
                   R"("startDate":"05-03-2024","endDate":"31-12-2025","guideName":"","title":"Report"})"));
}

void TestProjectDocument::settingsTexts_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("student");

    // These rows cover the lenient reader. Where readProjectSettings throws on a value of another
    // type, projectSettingsTexts turns it into text, so one odd value does not cost the user the
    // remaining fields.
    QTest::newRow("texts") << QByteArray(R"({"companyName":"ACME","studentName":"Aarav"})") << "ACME"
                           << "Aarav";
    QTest::newRow("absent and null") << QByteArray(R"({"studentName":null})") << ""
                                     << "";
    // One value of another type no longer empties the others.
    QTest::newRow("number") << QByteArray(R"({"companyName":42,"studentName":"Aarav"})") << "42"
                            << "Aarav";
    // Values that are not strings appear as their JSON text: 7.5 becomes "7.5" and true becomes
    // "true".
    QTest::newRow("fraction and boolean") << QByteArray(R"({"companyName":7.5,"studentName":true})") << "7.5"
                                          << "true";
    // Nested values become compact JSON in a single text, and the accented letter must arrive
    // unescaped.
    QTest::newRow("object and list") << QByteArray(R"({"companyName":{"a":"é"},"studentName":[1,"x"]})")
                                     << QStringLiteral("{\"a\":\"\u00e9\"}") << "[1,\"x\"]";
    // With no keys to look up, a list gives empty fields throughout; the strict reader rejects the
    // same record with an error.
    QTest::newRow("record is a list") << QByteArray(R"(["ACME"])") << ""
                                      << "";
    QTest::newRow("record is null") << QByteArray("null") << ""
                                    << "";
}

void TestProjectDocument::settingsTexts()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, company);
    QFETCH(QString, student);

    const ProjectSettings texts = projectSettingsTexts(parse(record));
    QCOMPARE(texts.companyName, company);
    QCOMPARE(texts.studentName, student);
    // No row sets "title", so it has to stay empty whatever shape the other values have.
    QCOMPARE(texts.title, QString());
}

void TestProjectDocument::mergeProjectChange_data()
{
    QTest::addColumn<QByteArray>("copyWeeks"); // the page's copy, as it read the document earlier
    QTest::addColumn<QByteArray>("stored");    // the document as stored now; empty: none
    QTest::addColumn<WeeksChange>("change");
    QTest::addColumn<QByteArray>("weeks");    // the weeks of the result
    QTest::addColumn<QByteArray>("settings"); // the settings of the result

    // This is what the page's copy holds in every row: one untitled week without entries. Any
    // other title or entry in a result must therefore have come from the stored document.
    const QByteArray oneWeek = text(Json::array({newWeekRecord(1)}));
    const QByteArray noSettings = text(defaultSettingsRecord());

    // An empty "stored" column stands for a project file that does not exist. The change is then
    // applied to the copy's own weeks.
    QTest::newRow("no document: the copy as it is")
        << oneWeek << QByteArray() << addWeek << text(Json::array({newWeekRecord(1), newWeekRecord(2)}))
        << noSettings;
    // The stored document exists but has no "weeks" member, so there is nothing to prefer over the
    // copy and the result is the same as without a document.
    QTest::newRow("new document without weeks: the copy's weeks")
        << oneWeek << text(newProjectDocument(QStringLiteral("Alpha"))) << addWeek
        << text(Json::array({newWeekRecord(1), newWeekRecord(2)})) << noSettings;

    // The week page stored entries and a title, and added nothing the copy knew of.
    Json weekPage = newProjectDocument(QStringLiteral("Alpha"));
    // The stored week has the same number as the copy's but carries a title and two entries. If
    // the copy were written as it stands, those would be lost.
    weekPage["weeks"] = Json::array({storedWeek(1, "Renamed", 2)});
    QTest::newRow("week page's entries kept when adding")
        << oneWeek << text(weekPage) << addWeek
        << text(Json::array({storedWeek(1, "Renamed", 2), newWeekRecord(2)})) << noSettings;

    // The settings dialog stored a record the copy never saw.
    Json settingsDialog = weekPage;
    ProjectSettings acme;
    acme.companyName = QStringLiteral("Acme");
    // Appended to the document from the week page, so this row checks that stored weeks and stored
    // settings are both preferred in the same merge.
    settingsDialog["settings"] = settingsRecord(acme);
    QTest::newRow("settings dialog's record kept")
        << oneWeek << text(settingsDialog) << addWeek
        << text(Json::array({storedWeek(1, "Renamed", 2), newWeekRecord(2)})) << text(settingsRecord(acme));

    // Three weeks with 0, 1 and 2 entries: the differing counts make it visible if renumbering
    // ever mixed up the contents of two weeks.
    Json threeWeeks = newProjectDocument(QStringLiteral("Alpha"));
    threeWeeks["weeks"] =
        Json::array({storedWeek(1, "One", 0), storedWeek(2, "Two", 1), storedWeek(3, "Three", 2)});
    // After index 1 is removed, "Three" becomes week 2 but keeps its two entries.
    Json twoLeft = Json::array({storedWeek(1, "One", 0), storedWeek(2, "Three", 2)});
    QTest::newRow("delete renumbers the stored weeks")
        << oneWeek << text(threeWeeks) << deleteWeekAt(1) << text(twoLeft) << noSettings;
    // The copy showed one week, but the document now holds three: the position counts in the
    // stored list, as the rows are rebuilt from it after every save.
    QTest::newRow("delete the last stored week")
        << oneWeek << text(threeWeeks) << deleteWeekAt(2)
        << text(Json::array({storedWeek(1, "One", 0), storedWeek(2, "Two", 1)})) << noSettings;
}

void TestProjectDocument::mergeProjectChange()
{
    QFETCH(QByteArray, copyWeeks);
    QFETCH(QByteArray, stored);
    QFETCH(WeeksChange, change);
    QFETCH(QByteArray, weeks);
    QFETCH(QByteArray, settings);

    ProjectCopy copy;
    copy.weeks.get() = parse(copyWeeks);
    // The merge takes a pointer, with null meaning that no document exists. An empty column cannot
    // be parsed, so it is mapped to a null pointer below.
    const Json document = stored.isEmpty() ? Json() : parse(stored);
    const ProjectCopy merged =
        quillmark::mergeProjectChange(stored.isEmpty() ? nullptr : &document, copy, change);
    QCOMPARE(text(*merged.weeks), weeks);
    QCOMPARE(text(*merged.settings), settings);
    // The page's own copy is a value: it changes only when the save has completed.
    QCOMPARE(text(*copy.weeks), copyWeeks);
}

void TestProjectDocument::mergeProjectChangeFails_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<WeeksChange>("change");
    QTest::addColumn<QString>("message");

    QTest::newRow("document is an array")
        << QByteArray("[]") << addWeek << "The project document is an array";
    QTest::newRow("weeks is a string")
        << QByteArray(R"({"weeks":"1"})") << addWeek << "\"weeks\" is a string";
    QTest::newRow("week without number")
        << QByteArray(R"({"weeks":[{"title":"x"}]})") << addWeek << "has no \"week\"";
    // The number is 2 to the power of 64, one more than the largest unsigned 64-bit integer. The
    // parser can hold it only as a floating-point number, so it must be refused as a week number
    // instead of being rounded.
    QTest::newRow("week number too large for an integer")
        << QByteArray(R"({"weeks":[{"week":18446744073709551616}]})") << addWeek << "\"week\"";
    // The weeks are fine and the change would succeed; the wrong settings alone must stop the
    // merge.
    QTest::newRow("settings is an array")
        << QByteArray(R"({"weeks":[],"settings":[]})") << addWeek << "\"settings\" is an array";
    // The list has one week, at index 0, so index 1 is the first one out of range. The message
    // counts from 0, like the change itself.
    QTest::newRow("no week at the position")
        << QByteArray(R"({"weeks":[{"week":1}]})") << deleteWeekAt(1) << "no week at position 1";
}

void TestProjectDocument::mergeProjectChangeFails()
{
    QFETCH(QByteArray, stored);
    QFETCH(WeeksChange, change);
    QFETCH(QString, message);

    const Json document = parse(stored);
    try {
        // The copy is a plain default one, so any failure can come only from the stored document
        // or from the change applied to it.
        quillmark::mergeProjectChange(&document, ProjectCopy(), change);
        QFAIL("no error");
    } catch (const QuillmarkError &error) {
        QVERIFY2(error.message().contains(message), qPrintable(error.message()));
    }
}

void TestProjectDocument::saveProjectChange_data()
{
    QTest::addColumn<QByteArray>("stored"); // empty: no document
    QTest::addColumn<QByteArray>("expected");

    // Saving without a file must give the same bytes as the page's own way of writing a new
    // project with one week, which firstWeekAdded checks.
    QTest::newRow("no document: created") << QByteArray() << firstWeekText;
    // The empty top-level "entries" of a new document gives way to the weeks.
    QTest::newRow("new document") << QByteArray("{\n  \"projectName\": \"Site Visit\",\n  \"entries\": []\n}")
                                  << firstWeekText;
    // Members the project page does not know stay in their places; its own are set in theirs, or
    // appended in their order.
    Json stored = Json::object();
    // The members are inserted in a deliberate order, with the page's "weeks" between two that it
    // does not know, so that a writer which moved its own members to the front would be caught.
    stored["supervisor"] = "A. Rao";
    stored["weeks"] = Json::array({storedWeek(1, "Kept", 1)});
    stored["company"] = Json{{"name", "Skyline"}};
    Json expected = Json::object();
    expected["supervisor"] = "A. Rao";
    expected["weeks"] = Json::array({storedWeek(1, "Kept", 1), newWeekRecord(2)});
    expected["company"] = Json{{"name", "Skyline"}};
    // Neither "projectName" nor "settings" is in the stored document, so they come last, in this
    // order, while "weeks" changes where it stands.
    expected["projectName"] = "Site Visit";
    expected["settings"] = defaultSettingsRecord();
    QTest::newRow("members of others are kept in place") << text(stored) << text(expected);
    // A top-level entry list that holds anything is data, not a new project's placeholder.
    Json legacy = parse("{\"projectName\": \"Site Visit\", \"entries\": [{\"day\": 1}]}");
    // The list holds one entry, so it must remain in its place, with "weeks" and "settings"
    // appended after it. Compare the row "new document", where the empty list disappears.
    Json legacyExpected = legacy;
    legacyExpected["weeks"] = Json::array({newWeekRecord(1)});
    legacyExpected["settings"] = defaultSettingsRecord();
    QTest::newRow("a filled top-level entry list is kept") << text(legacy) << text(legacyExpected);
}

void TestProjectDocument::saveProjectChange()
{
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, expected);

    // Must be created before the save: it supplies the projects directory that saveProjectChange
    // then writes to, and keeps the test apart from the user's real projects.
    testing::TemporaryHome home;
    // The space in the project name becomes an underscore in the file name, while the document
    // itself keeps "Site Visit".
    const QString path = home.projects() + QStringLiteral("/Site_Visit.json");
    if (!stored.isEmpty())
        QVERIFY(writeBytes(path, stored));
    const ProjectCopy written =
        quillmark::saveProjectChange(QStringLiteral("Site Visit"), ProjectCopy(), addWeek);
    QCOMPARE(readBytes(path), expected);
    // The returned copy must describe what was written. Rebuilding the document from it, with the
    // earlier document supplying the members the page does not know, has to give the same bytes as
    // the file.
    const Json before = stored.isEmpty() ? Json() : parse(stored);
    QCOMPARE(text(projectPageDocument(QStringLiteral("Site Visit"), written,
                                      stored.isEmpty() ? nullptr : &before)),
             expected);
    // Hidden files are listed too, so that a temporary file left over from the save would make the
    // comparison fail.
    QCOMPARE(QDir(home.projects()).entryList(QDir::Files | QDir::Hidden), QStringList{"Site_Visit.json"});
}

void TestProjectDocument::saveProjectChangeNeverOverwritesWhatItCannotRead_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<WeeksChange>("change");

    // The rows fail at different stages: while decoding or parsing the file, while checking its
    // members, and while applying the change. In each case the write must not have begun.
    QTest::newRow("not JSON") << QByteArray("{ not json") << addWeek;
    // A file that exists but is empty is not the same as no file. Treating it as a new project
    // would write over a file whose content could not be read.
    QTest::newRow("empty file") << QByteArray() << addWeek;
    QTest::newRow("invalid UTF-8") << QByteArray("{\"projectName\": \"\xff\xfe\"}") << addWeek;
    QTest::newRow("weeks of another type") << QByteArray(R"({"weeks": {"week": 1}})") << addWeek;
    // The document itself is readable here; it is the change that throws, as an empty list has no
    // index 0.
    QTest::newRow("change fails") << QByteArray(R"({"weeks": []})") << deleteWeekAt(0);
}

void TestProjectDocument::saveProjectChangeNeverOverwritesWhatItCannotRead()
{
    QFETCH(QByteArray, stored);
    QFETCH(WeeksChange, change);

    testing::TemporaryHome home;
    const QString path = home.projects() + QStringLiteral("/Alpha.json");
    // Written without a condition, unlike in saveProjectChange, so the empty row really creates an
    // empty file.
    QVERIFY(writeBytes(path, stored));
    QVERIFY_THROWS_EXCEPTION(QuillmarkError,
                             quillmark::saveProjectChange(QStringLiteral("Alpha"), ProjectCopy(), change));
    // Comparing bytes shows that the file was not even rewritten with equivalent content, and the
    // directory listing shows that nothing was left beside it.
    QCOMPARE(readBytes(path), stored);
    QCOMPARE(QDir(home.projects()).entryList(QDir::Files | QDir::Hidden), QStringList{"Alpha.json"});
}

void TestProjectDocument::readProjectCopy_data()
{
    QTest::addColumn<QByteArray>("stored"); // null: no document
    QTest::addColumn<QByteArray>("weeks");  // empty: nothing read, or an error
    QTest::addColumn<QByteArray>("settings");

    // A default copy, used to spell out what the weeks should be when the stored ones are not
    // taken.
    const ProjectCopy start;
    // The expected settings hold a single key: the stored record is taken over as it is and not
    // filled up with the remaining fields.
    const QByteArray acme = text(Json{{"companyName", "Acme"}});
    const QByteArray oneWeek = text(Json::array({storedWeek(1, "One", 1)}));
    // The null QByteArray matters: the test tells a missing file from a present one by isNull(),
    // not by isEmpty().
    QTest::newRow("no document") << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("weeks and settings")
        << QByteArray(R"({"weeks": )" + oneWeek + R"(, "settings": {"companyName": "Acme"}})") << oneWeek
        << acme;
    // The weeks are not shown, but the settings dialog starts from the stored record.
    QTest::newRow("unreadable weeks, settings taken")
        << QByteArray(R"({"weeks": {"week": 1}, "settings": {"companyName": "Acme"}})") << text(*start.weeks)
        << acme;
    // With neither weeks nor settings usable, there is nothing to return, so reading reports an
    // error instead of a copy full of defaults.
    QTest::newRow("unreadable weeks, no settings")
        << QByteArray(R"({"weeks": 5})") << QByteArray() << QByteArray();
    // The leniency runs one way: valid weeks do not make up for a settings record of a wrong type,
    // and the call must throw.
    QTest::newRow("settings of another type")
        << QByteArray(R"({"weeks": [], "settings": "Acme"})") << QByteArray() << QByteArray();
    QTest::newRow("not JSON") << QByteArray("{ not json") << QByteArray() << QByteArray();
}

void TestProjectDocument::readProjectCopy()
{
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, weeks);
    QFETCH(QByteArray, settings);

    testing::TemporaryHome home;
    if (!stored.isNull())
        QVERIFY(writeBytes(home.projects() + QStringLiteral("/Alpha.json"), stored));
    // An empty "weeks" column has two meanings, kept apart by "stored": with a file an exception
    // is expected, without one an empty optional. An expected empty week list is the text [] and
    // so does not come this way.
    if (!stored.isNull() && weeks.isEmpty()) {
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 quillmark::readProjectCopy(QStringLiteral("Alpha"), ProjectCopy()));
        return;
    }
    const std::optional<ProjectCopy> copy =
        quillmark::readProjectCopy(QStringLiteral("Alpha"), ProjectCopy());
    // Having no file is an ordinary answer, given as an empty optional, and must not be confused
    // with a failure to read.
    QCOMPARE(copy.has_value(), !stored.isNull());
    if (!copy)
        return;
    QCOMPARE(text(*copy->weeks), weeks);
    QCOMPARE(text(*copy->settings), settings);
}

void TestProjectDocument::removeSeenWeek_data()
{
    QTest::addColumn<QByteArray>("stored"); // "weeks" as stored when the delete is written
    QTest::addColumn<QList<int>>("seen");   // the week numbers shown when the bin was pressed
    QTest::addColumn<int>("position");
    QTest::addColumn<QByteArray>("expected"); // "weeks" afterwards; empty when refused

    const QByteArray three = R"([{"week":1,"title":"A"},{"week":2,"title":"B"},{"week":3,"title":"C"}])";
    QTest::newRow("the list as seen") << three << QList<int>{1, 2, 3} << 1
                                      << QByteArray(R"([{"week":1,"title":"A"},{"week":2,"title":"C"}])");
    // In the three refused rows, index 1 exists in the stored list, so the refusal cannot come
    // from a range check; it must come from comparing the stored weeks with those seen.
    QTest::newRow("a week added elsewhere") << three << QList<int>{1, 2} << 1 << QByteArray();
    QTest::newRow("a week deleted elsewhere") << three << QList<int>{1, 2, 3, 4} << 1 << QByteArray();
    // Both lists have two weeks, so comparing lengths would not be enough. The stored numbers 1, 3
    // differ from the 1, 2 on screen, and index 1 would now remove "C".
    QTest::newRow("renumbered elsewhere") << QByteArray(R"([{"week":1,"title":"B"},{"week":3,"title":"C"}])")
                                          << QList<int>{1, 2} << 1 << QByteArray();
}

void TestProjectDocument::removeSeenWeek()
{
    QFETCH(QByteArray, stored);
    QFETCH(QList<int>, seen);
    QFETCH(int, position);
    QFETCH(QByteArray, expected);

    // The rows as the page would have shown them. The stored records have no entries, so a count
    // of 0 agrees with them and the week numbers alone decide.
    std::vector<WeekRow> rows;
    for (int number : seen)
        rows.push_back({number, 0});
    Json weeks = parse(stored);
    if (expected.isEmpty()) {
        // Never a neighbour: nothing is removed when the list is not the one the user saw.
        QVERIFY_THROWS_EXCEPTION(QuillmarkError, quillmark::removeSeenWeek(weeks, position, rows));
        // The stored texts in the table are already compact, which allows a direct comparison with
        // dump().
        QCOMPARE(QByteArray::fromStdString(weeks.dump()), stored);
    } else {
        quillmark::removeSeenWeek(weeks, position, rows);
        QCOMPARE(QByteArray::fromStdString(weeks.dump()), expected);
    }
}

void TestProjectDocument::recordKeysFollowTheirRecords()
{
    RecordKeys keys;
    keys.reset(3);
    // The keys are copied out now because the later calls change what the positions hold. The test
    // then follows each record by its key, as code that must find a record again after the list
    // has changed would do.
    const RecordKeys::Key first = keys.at(0), second = keys.at(1), third = keys.at(2);
    QVERIFY(first != second && second != third && first != third);

    // The first record deleted: the second is found at position 0, the first nowhere.
    keys.erase(0);
    // Two keys remain and each has moved down by one, yet they still lead to their records. A
    // remembered position would now point at a neighbour.
    QCOMPARE(keys.positionOf(second), std::optional<std::size_t>(0));
    QCOMPARE(keys.positionOf(third), std::optional<std::size_t>(1));
    QVERIFY(!keys.positionOf(first));

    // A record added gets a key never given before, even in the place of a deleted one.
    const RecordKeys::Key added = keys.insert(0);
    QVERIFY(added != first && added != second && added != third);
    QCOMPARE(keys.positionOf(second), std::optional<std::size_t>(1));

    // Read again: every earlier key names nothing.
    keys.reset(3);
    // Although the list again has three records, a reset starts over with new keys, so a key from
    // before the reading cannot match a record by accident.
    for (const RecordKeys::Key old : {first, second, third, added})
        QVERIFY(!keys.positionOf(old));

    // With three records, the positions to erase are 0 to 2, so 3 is one too far. For inserting, 3
    // would be the place after the last record, and 4 lies beyond it.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, keys.erase(3));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, keys.insert(4));
}

void TestProjectDocument::movedFromJsonValueHoldsNull()
{
    // Standard containers such as std::vector move their elements when growing only if the move
    // cannot throw, and otherwise copy them. These checks stop the build if a change to JsonValue
    // loses that property.
    static_assert(std::is_nothrow_move_constructible_v<JsonValue>);
    static_assert(std::is_nothrow_move_assignable_v<JsonValue>);
    // The nested braces make an object: a list of pairs that each start with a string is read by
    // the JSON library as keys and values.
    JsonValue original(Json{{"week", 1}});
    JsonValue moved(std::move(original));
    QCOMPARE(QByteArray::fromStdString(moved->dump()), QByteArray(R"({"week":1})"));
    // A moved-from holder is still usable, and holds null.
    QVERIFY(original->is_null()); // NOLINT(bugprone-use-after-move)
    // Copying from an emptied holder must work as well and gives another null, so callers need no
    // check before they copy.
    const JsonValue copy(original);
    QVERIFY(copy->is_null());
    // Writing through get() gives the emptied holder a value again, so it can be reused and need
    // not be replaced.
    original.get() = Json::array({1});
    QCOMPARE(QByteArray::fromStdString(original->dump()), QByteArray("[1]"));
    JsonValue target(Json("old"));
    // Move assignment drops the target's earlier value "old" and leaves null in the source, the
    // same rule as for move construction.
    target = std::move(moved);
    QCOMPARE(QByteArray::fromStdString(target->dump()), QByteArray(R"({"week":1})"));
    QVERIFY(moved->is_null()); // NOLINT(bugprone-use-after-move)
}

void TestProjectDocument::jsonValueCopiesShareUntilChanged()
{
    JsonValue first(Json{{"week", 1}});
    // Copying a holder shares one JSON value between the two, so passing whole projects around by
    // value stays cheap. Equal addresses below prove the sharing, which equal content could not.
    const JsonValue second = first;
    // Reading either copies nothing, also through a holder that is not const.
    QCOMPARE(&*first, &*second);
    // Asking for write access while the value is shared first gives this holder a copy of its own.
    // The second holder keeps the number 1, and the two addresses now differ.
    first.get()["week"] = 2;
    QVERIFY(&*first != &*second);
    QCOMPARE(QByteArray::fromStdString(second->dump()), QByteArray(R"({"week":1})"));
    QCOMPARE(QByteArray::fromStdString(first->dump()), QByteArray(R"({"week":2})"));
    // A holder changed while no other shares it keeps its value in place.
    const Json *before = &*first;
    // After the split above, this holder is the sole owner, so a second copy would be wasted work.
    // The unchanged address proves that none is made.
    first.get()["title"] = "x";
    QCOMPARE(&*first, before);
}

// Supplies main() with a core application and no GUI, so the tests run without a display. The moc
// include after it is needed because the Q_OBJECT class is defined in a .cpp file and not in a
// header.
QTEST_GUILESS_MAIN(TestProjectDocument)
#include "test_project_document.moc"
