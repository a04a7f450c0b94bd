// Day entry records: the hours rule, the record a save produces, adding with the seven-entry
// limit, editing, deleting with renumbering, and what the dialog and the cards read beside what the
// report prints of the same values.

#include "core/day_entry.h"
#include "core/day_entry_texts.h"
#include "core/errors.h"
#include "core/json_file.h"
#include "core/json_read.h"

#include <QTest>
#include <limits>
#include <nlohmann/json.hpp>

using namespace quillmark;
using Json = nlohmann::ordered_json;

namespace {

Json parse(const char *text)
{
    return Json::parse(text);
}

// The ordered JSON type keeps members in the order they were added, so comparing this text checks
// the order of the members as well as their values and number types.
QByteArray compact(const Json &value)
{
    return QByteArray::fromStdString(value.dump());
}

// Only the hours vary between tests. The line break in the description shows that it is stored as
// part of the text, escaped as \n.
DayEntryInput input(const QString &hours)
{
    return DayEntryInput{QStringLiteral("05-03-2024"), hours, QStringLiteral("Survey"),
                         QStringLiteral("Rain"), QStringLiteral("Measured\nthe site")};
}

} // namespace

// The slots follow a record through its life: typed hours are parsed, a record is made, added,
// replaced and removed, then read back for the dialog, the cards and the report. Lists are plain
// JSON arrays that the tested functions change in place, so tests of a refused call compare the
// list before and after it.
class TestDayEntry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hours_data();
    void hours();
    void recordText();
    void addAppendsWithNextDay();
    void addRefusesAnEighthEntry();
    void replaceKeepsDay_data();
    void replaceKeepsDay();
    void replaceKeepsMembersOfOthers();
    void replaceKeepsHoursLeftAlone_data();
    void replaceKeepsHoursLeftAlone();
    void remove_data();
    void remove();
    void dialogTexts_data();
    void dialogTexts();
    void wrongTypes_data();
    void wrongTypes();
    void shownTexts_data();
    void shownTexts();
    void dayOfTheWrongType();
};

// Rows that are not accepted carry 0 only to fill the column; hours() does not compare it.
void TestDayEntry::hours_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<qint64>("hours");

    QTest::newRow("whole") << "8" << true << qint64(8);
    QTest::newRow("zero") << "0" << true << qint64(0);
    QTest::newRow("plus sign") << "+8" << true << qint64(8);
    // Parsing and the dialog's check differ: -2 parses and can be stored, while hoursTextAccepted
    // refuses it because a day holds 0 to 24 hours.
    QTest::newRow("negative") << "-2" << true << qint64(-2);
    QTest::newRow("leading zeros") << "007" << true << qint64(7);
    // Nothing typed counts as 0 hours, not as an error, so a record can be saved with the field
    // left empty.
    QTest::newRow("empty") << "" << true << qint64(0);
    QTest::newRow("blanks only") << "   " << true << qint64(0);
    QTest::newRow("blank before") << " 8" << true << qint64(8);
    QTest::newRow("blanks around") << " 8 " << true << qint64(8);
    QTest::newRow("tab after") << "8\t" << true << qint64(8);
    QTest::newRow("fraction") << "7.5" << false << qint64(0);
    QTest::newRow("decimal comma") << "7,5" << false << qint64(0);
    // A typed point is refused even when the value is whole. A stored 8.0 that is left alone is a
    // different case, covered by replaceKeepsHoursLeftAlone.
    QTest::newRow("whole with a point") << "8.0" << false << qint64(0);
    QTest::newRow("letters") << "abc" << false << qint64(0);
    QTest::newRow("unit typed") << "8h" << false << qint64(0);
    QTest::newRow("blank inside") << "1 0" << false << qint64(0);
    QTest::newRow("sign only") << "-" << false << qint64(0);
    QTest::newRow("two signs") << "--2" << false << qint64(0);
    QTest::newRow("hexadecimal") << "0x10" << false << qint64(0);
    QTest::newRow("exponent") << "1e2" << false << qint64(0);
    QTest::newRow("thousands separator") << "1,000" << false << qint64(0);
    // Only the digits 0 to 9 count, though Unicode knows these characters as digits too.
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("\u0668") << false << qint64(0);
    QTest::newRow("full-width digit") << QStringLiteral("\uff18") << false << qint64(0);
    // The stored value is a 64-bit integer.
    QTest::newRow("beyond 32 bits") << "3000000000" << true << qint64(3'000'000'000);
    // One below the smallest 32-bit integer, so a narrower type on the way would change it.
    QTest::newRow("below 32 bits") << "-2147483649" << true << qint64(-2'147'483'649);
    QTest::newRow("largest") << "9223372036854775807" << true << std::numeric_limits<qint64>::max();
    QTest::newRow("smallest") << "-9223372036854775808" << true << std::numeric_limits<qint64>::min();
    // The limit is on the value, not on the length of the text: the sign and the leading zeros do
    // not use up any of the range.
    QTest::newRow("largest with leading zeros")
        << "+0009223372036854775807" << true << std::numeric_limits<qint64>::max();
    // The largest value plus one, 2^63, is refused, although the same digits with a minus sign are
    // the smallest value and accepted two rows above.
    QTest::newRow("one beyond") << "9223372036854775808" << false << qint64(0);
    QTest::newRow("one below") << "-9223372036854775809" << false << qint64(0);
    QTest::newRow("far beyond") << "99999999999999999999999" << false << qint64(0);
}

void TestDayEntry::hours()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(qint64, hours);

    // An empty optional is the refusal. It keeps a refused text apart from a real 0, which the row
    // "zero" returns as a value.
    const std::optional<qint64> parsed = parseHours(text);
    QCOMPARE(parsed.has_value(), accepted);
    if (accepted)
        QCOMPARE(*parsed, hours);
    // The dialog takes what a day holds.
    QCOMPARE(hoursTextAccepted(text, QString()), accepted && hours >= 0 && hours <= 24);
    // A refused text is never stored, as 0 or otherwise: the record is not made.
    if (!accepted) {
        QVERIFY_THROWS_EXCEPTION(QuillmarkError, dayEntryRecord(1, input(text)));
        // The stored hours are 8, and no refused row reads exactly "8", so the rule that keeps
        // untouched hours cannot let one of these texts through.
        Json entries = parse(R"([{"day":1,"hours":8}])");
        const QByteArray before = compact(entries);
        QVERIFY_THROWS_EXCEPTION(QuillmarkError, addDayEntry(entries, input(text)));
        QVERIFY_THROWS_EXCEPTION(QuillmarkError, replaceDayEntry(entries, 0, input(text)));
        // One comparison covers both calls: the hours must be checked before the list is touched,
        // or a failed add or replace would leave a half-made change behind.
        QCOMPARE(compact(entries), before);
    }
}

void TestDayEntry::recordText()
{
    // The blanks around the 7 are dropped and it is written as a number without quotes. The layout
    // is fixed too: two spaces of indent, the day first and no line break at the end.
    QCOMPARE(documentText(dayEntryRecord(3, input(QStringLiteral(" 7 ")))),
             QByteArray("{\n"
                        "  \"day\": 3,\n"
                        "  \"date\": \"05-03-2024\",\n"
                        "  \"hours\": 7,\n"
                        "  \"title\": \"Survey\",\n"
                        "  \"challenges\": \"Rain\",\n"
                        "  \"description\": \"Measured\\nthe site\"\n"
                        "}"));
    // Nothing typed: next day number, empty texts, hours 0.
    QCOMPARE(compact(dayEntryRecord(1, DayEntryInput())),
             QByteArray(R"({"day":1,"date":"","hours":0,"title":"","challenges":"","description":""})"));
}

void TestDayEntry::addAppendsWithNextDay()
{
    // Days written by hand: the new entry is numbered by the count, not by the last day.
    Json entries = parse(R"([{"day":4},{"day":9}])");
    // Two entries are there, so the new one gets day 3, where counting on from the last day would
    // give 10. The existing days 4 and 9 are not renumbered by adding.
    addDayEntry(entries, input(QStringLiteral("8")));
    QCOMPARE(compact(entries[2]), QByteArray(R"({"day":3,"date":"05-03-2024","hours":8,"title":"Survey",)"
                                             R"("challenges":"Rain","description":"Measured\nthe site"})"));
    QVERIFY(entries[2]["hours"].is_number_integer());
}

void TestDayEntry::addRefusesAnEighthEntry()
{
    Json entries = Json::array();
    // The week must not count as full with 0 to 6 entries, and each of these adds must succeed.
    for (int i = 0; i < maxDayEntries; ++i) {
        QVERIFY(!weekIsFull(entries));
        addDayEntry(entries, DayEntryInput());
    }
    // The number is written out here, so a change of maxDayEntries fails the test instead of
    // passing along with the loop.
    QCOMPARE(entries.size(), std::size_t(7));
    QVERIFY(weekIsFull(entries));
    // A full copy, since the refused add must leave the seven entries as they are.
    const Json before = entries;
    QVERIFY_THROWS_EXCEPTION(QuillmarkError, addDayEntry(entries, DayEntryInput()));
    QCOMPARE(compact(entries), compact(before));

    // Editing an entry of a full week works.
    replaceDayEntry(entries, 6, input(QStringLiteral("5")));
    // Index 6 is the seventh entry. It takes the new hours and keeps day 7, because replacing does
    // not change the count and so does not meet the limit.
    QCOMPARE(compact(entries[6]["hours"]), QByteArray("5"));
    QCOMPARE(compact(entries[6]["day"]), QByteArray("7"));
}

// The day is not part of what the dialog hands over, so replacing must carry it over from the old
// record, whatever number stands there.
void TestDayEntry::replaceKeepsDay_data()
{
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<QByteArray>("day");

    QTest::newRow("integer") << QByteArray(R"({"day":2,"hours":7.5})") << QByteArray("2");
    QTest::newRow("written by hand") << QByteArray(R"({"title":"t","day":9})") << QByteArray("9");
    QTest::newRow("fraction kept") << QByteArray(R"({"day":2.5})") << QByteArray("2.5");
    // A record without a day gets an explicit null, not a number worked out from its position;
    // only renumbering gives it one.
    QTest::newRow("absent") << QByteArray(R"({"title":"t"})") << QByteArray("null");
}

void TestDayEntry::replaceKeepsMembersOfOthers()
{
    // Written by a script or a newer version: its members stay where they stood, the entry's own
    // take their new values in their places, and those it lacked follow.
    Json entries = Json::array({parse(R"({"day":2,"mood":"x","hours":7.5,"tags":["a"]})")});
    replaceDayEntry(entries, 0, input(QStringLiteral("-2")));
    // "day" and "hours" keep their places around the foreign "mood" and "tags". The four members
    // the old record lacked are appended in the usual order: date, title, challenges, description.
    QCOMPARE(compact(entries[0]),
             QByteArray(R"({"day":2,"mood":"x","hours":-2,"tags":["a"],"date":"05-03-2024",)"
                        R"("title":"Survey","challenges":"Rain","description":"Measured\nthe site"})"));
}

void TestDayEntry::replaceKeepsDay()
{
    QFETCH(QByteArray, old);
    QFETCH(QByteArray, day);

    // The record under test stands in the middle, so a replace that hit the wrong index or touched
    // a neighbour would show in the checks below.
    Json entries = Json::array({parse(R"({"day":1})"), Json::parse(old.constData()), parse(R"({"day":3})")});
    replaceDayEntry(entries, 1, input(QStringLiteral("-2")));
    // These old records hold no foreign members, and the result has the usual order whatever order
    // they had: "title" before "day" in the old text still gives the day first.
    QCOMPARE(compact(entries[1]),
             "{\"day\":" + day +
                 R"(,"date":"05-03-2024","hours":-2,"title":"Survey","challenges":"Rain",)"
                 R"("description":"Measured\nthe site"})");
    QCOMPARE(compact(entries[0]), QByteArray(R"({"day":1})"));
    QCOMPARE(compact(entries[2]), QByteArray(R"({"day":3})"));
    // Three entries have the indexes 0 to 2, so 3 is the first one out of range and must throw,
    // not append.
    QVERIFY_THROWS_EXCEPTION(QuillmarkError, replaceDayEntry(entries, 3, DayEntryInput()));
}

// Hours that still read as they were shown are written back unchanged, even where parseHours would
// refuse the text. Only a changed text goes through the parsing rule.
void TestDayEntry::replaceKeepsHoursLeftAlone_data()
{
    QTest::addColumn<QByteArray>("stored"); // the old record's "hours"
    QTest::addColumn<QString>("typed");     // the hours field's text on saving
    QTest::addColumn<QByteArray>("saved");

    QTest::newRow("3,000,000,000 untouched")
        << QByteArray("3000000000") << "3000000000" << QByteArray("3000000000");
    QTest::newRow("-2^63 untouched") << QByteArray("-9223372036854775808") << "-9223372036854775808"
                                     << QByteArray("-9223372036854775808");
    // 2^64-1 does not fit the signed 64-bit hours, so typed anew it would be refused. It is saved
    // here only because the text equals the stored number.
    QTest::newRow("2^64-1 untouched")
        << QByteArray("18446744073709551615") << "18446744073709551615" << QByteArray("18446744073709551615");
    QTest::newRow("2^64-1 changed") << QByteArray("18446744073709551615") << "8" << QByteArray("8");
    // The list functions do not apply the dialog's limit of 24 hours: a changed value far above it
    // is stored as typed.
    QTest::newRow("3,000,000,000 changed")
        << QByteArray("3000000000") << "3000000001" << QByteArray("3000000001");
    // A stored fraction left as shown is written back as it was; changed, it follows the rule.
    QTest::newRow("fraction untouched") << QByteArray("7.5") << "7.5" << QByteArray("7.5");
    QTest::newRow("fraction made whole") << QByteArray("7.5") << "8" << QByteArray("8");
    // The point survives: the value stays a floating-point 8.0 and is not turned into the integer
    // 8.
    QTest::newRow("whole with a point untouched") << QByteArray("8.0") << "8.0" << QByteArray("8.0");
    // Keeping the old value is for numbers only. A stored string is replaced by the integer,
    // although both read as 8.
    QTest::newRow("text that reads as a number") << QByteArray("\"8\"") << "8" << QByteArray("8");
    // An empty byte array means that the old record has no "hours" at all; the empty field then
    // saves as 0, as for a new record.
    QTest::newRow("absent") << QByteArray() << "" << QByteArray("0");
}

void TestDayEntry::replaceKeepsHoursLeftAlone()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, typed);
    QFETCH(QByteArray, saved);

    // The key is added only when the row gives a value, so "absent" differs from a stored null.
    Json old = parse(R"({"day":1,"title":"Old"})");
    if (!stored.isEmpty())
        old["hours"] = Json::parse(stored.constData());
    Json entries = Json::array({old});
    DayEntryInput changed = input(typed);
    // A second field changes in the same save, which shows that the hours are kept while the rest
    // of the record is really written.
    changed.title = QStringLiteral("New title");
    replaceDayEntry(entries, 0, changed);
    QCOMPARE(compact(entries[0]["hours"]), saved);
    QCOMPARE(compact(entries[0]["title"]), QByteArray("\"New title\""));
}

void TestDayEntry::remove_data()
{
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("expected");

    // After the removal the former third entry becomes day 2. Its date, its fractional hours and
    // the order of its members stay as they were.
    QTest::newRow("second of three")
        << QByteArray(
               R"([{"day":1,"title":"a"},{"day":2,"title":"b"},{"day":3,"date":"03-01-2024","hours":7.5,"title":"c"}])")
        << 1
        << QByteArray(R"([{"day":1,"title":"a"},{"day":2,"date":"03-01-2024","hours":7.5,"title":"c"}])");
    // Days are given by position, starting at 1, not lowered by one: 7 and 9 become 1 and 2.
    QTest::newRow("days written by hand")
        << QByteArray(R"([{"day":4},{"day":7},{"day":9}])") << 0 << QByteArray(R"([{"day":1},{"day":2}])");
    // A member that exists keeps its place when it is renumbered, while a missing one goes to the
    // end, as an ordered JSON object adds new keys there.
    QTest::newRow("day key missing is appended")
        << QByteArray(R"([{"day":1},{"title":"x"}])") << 0 << QByteArray(R"([{"title":"x","day":1}])");
    QTest::newRow("only entry") << QByteArray(R"([{"day":1}])") << 0 << QByteArray("[]");
}

void TestDayEntry::remove()
{
    QFETCH(QByteArray, entries);
    QFETCH(int, index);
    QFETCH(QByteArray, expected);

    Json list = Json::parse(entries.constData());
    removeDayEntry(list, index);
    QCOMPARE(compact(list), expected);
}

void TestDayEntry::dialogTexts_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QStringList>("fields"); // date, hours, title, challenges, description

    QTest::newRow("complete")
        << QByteArray(
               R"({"day":2,"date":"05-03-2024","hours":8,"title":"T","challenges":"C","description":"D"})")
        << "2" << QStringList{"05-03-2024", "8", "T", "C", "D"};
    // The fraction is shown as stored, though it could not be typed. replaceDayEntry can recognise
    // untouched hours only if the field shows this same text.
    QTest::newRow("fractional hours")
        << QByteArray(R"({"day":1,"hours":7.5})") << "1" << QStringList{"", "7.5", "", "", ""};
    QTest::newRow("negative hours") << QByteArray(R"({"hours":-2})") << ""
                                    << QStringList{"", "-2", "", "", ""};
    QTest::newRow("all absent") << QByteArray("{}") << "" << QStringList{"", "", "", "", ""};
    // A null reads like a missing member: an empty text, neither an error nor the word "null".
    QTest::newRow("all null")
        << QByteArray(
               R"({"day":null,"date":null,"hours":null,"title":null,"challenges":null,"description":null})")
        << "" << QStringList{"", "", "", "", ""};
}

void TestDayEntry::dialogTexts()
{
    QFETCH(QByteArray, entry);
    QFETCH(QString, day);
    QFETCH(QStringList, fields);

    const Json record = Json::parse(entry.constData());
    // The day is read on its own because DayEntryInput has no such field; the dialog shows it but
    // does not edit it.
    QCOMPARE(dayNumberText(record), day);
    const DayEntryInput texts = readDayEntryInput(record);
    QCOMPARE(QStringList({texts.date, texts.hours, texts.title, texts.challenges, texts.description}),
             fields);
}

// Missing and null members read as empty, but a value of another type is an error, so the dialog
// does not open with an empty field that would overwrite it on saving.
void TestDayEntry::wrongTypes_data()
{
    QTest::addColumn<QByteArray>("entry");

    QTest::newRow("entry is a string") << QByteArray(R"("x")");
    QTest::newRow("entry is an array") << QByteArray("[]");
    QTest::newRow("date is a number") << QByteArray(R"({"date":5})");
    // Reading is stricter than replacing: this string is refused here, while replaceDayEntry
    // accepts a record that holds one and writes a number over it.
    QTest::newRow("hours is a string") << QByteArray(R"({"hours":"8"})");
    QTest::newRow("hours is a boolean") << QByteArray(R"({"hours":true})");
    QTest::newRow("title is an object") << QByteArray(R"({"title":{}})");
    QTest::newRow("description is an array") << QByteArray(R"({"description":["a"]})");
}

void TestDayEntry::wrongTypes()
{
    QFETCH(QByteArray, entry);
    const Json record = Json::parse(entry.constData());
    QVERIFY_THROWS_EXCEPTION(QuillmarkError, readDayEntryInput(record));

    // Renumbering a list holding such a record as an element that is not an object fails whole.
    if (!record.is_object()) {
        // The good record comes first on purpose. Renumbering entry by entry would turn its 5 into
        // 1 before meeting the bad one, so the types must be checked ahead of the first change.
        Json entries = Json::array({parse(R"({"day":5})"), record});
        const Json before = entries;
        QVERIFY_THROWS_EXCEPTION(QuillmarkError, renumberDayEntries(entries));
        QCOMPARE(compact(entries), compact(before));
        QVERIFY_THROWS_EXCEPTION(QuillmarkError, dayNumberText(record));
    }
}

// The two columns differ only for null, lists and objects: the card leaves them empty, and the
// report prints their compact JSON. Numbers and booleans read the same in both.
void TestDayEntry::shownTexts_data()
{
    QTest::addColumn<QByteArray>("value"); // a title as stored
    QTest::addColumn<QString>("card");     // as the card and the dialog show it
    QTest::addColumn<QString>("printed");  // as the report and the settings show it

    QTest::newRow("text") << QByteArray(R"("Survey")") << "Survey"
                          << "Survey";
    QTest::newRow("empty text") << QByteArray(R"("")") << ""
                                << "";
    QTest::newRow("integer") << QByteArray("12") << "12"
                             << "12";
    QTest::newRow("fraction") << QByteArray("7.5") << "7.5"
                              << "7.5";
    QTest::newRow("negative") << QByteArray("-2") << "-2"
                              << "-2";
    QTest::newRow("beyond the signed range") << QByteArray("18446744073709551615") << "18446744073709551615"
                                             << "18446744073709551615";
    QTest::newRow("true") << QByteArray("true") << "true"
                          << "true";
    QTest::newRow("false") << QByteArray("false") << "false"
                           << "false";
    QTest::newRow("null") << QByteArray("null") << ""
                          << "null";
    // The blank after the comma is gone in the printed text, because the value is written out anew
    // and not copied from the source.
    QTest::newRow("list") << QByteArray(R"(["a", 1])") << ""
                          << R"(["a",1])";
    QTest::newRow("empty list") << QByteArray("[]") << ""
                                << "[]";
    QTest::newRow("object") << QByteArray(R"({"k": "v"})") << ""
                            << R"({"k":"v"})";
    QTest::newRow("empty object") << QByteArray("{}") << ""
                                  << "{}";
}

void TestDayEntry::shownTexts()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, card);
    QFETCH(QString, printed);

    const Json stored = Json::parse(value.constData());
    // The inner pairs each start with a string, which the JSON library turns into an object with
    // the members "day" and "title". The same value stands in both, so one row tests both texts.
    const DayEntryTexts texts = dayEntryTexts(Json{{"day", stored}, {"title", stored}});
    QCOMPARE(texts.day, card);
    QCOMPARE(texts.title, card);
    QCOMPARE(valueText(stored), printed);
}

void TestDayEntry::dayOfTheWrongType()
{
    // The exception is caught by hand because its message matters: it must name the member and the
    // type found. dayEntryTexts, by contrast, shows a day stored as a string without an error, as
    // the row "text" of shownTexts expects.
    try {
        dayNumberText(parse(R"({"day":"1"})"));
        QFAIL("no error");
    } catch (const QuillmarkError &error) {
        QVERIFY2(error.message().contains(QStringLiteral("\"day\" is a string")),
                 qPrintable(error.message()));
    }
}

// Runs the slots with a core application and no window system, so the tests also work where there
// is no display.
QTEST_GUILESS_MAIN(TestDayEntry)
#include "test_day_entry.moc"
