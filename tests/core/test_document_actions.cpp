// What the work-log pages ask of the stored documents, run without a window: creating and deleting
// a project, reading and saving a week, saving a project's settings, and the week's entry list by
// position. Each refusal must leave the stored bytes exactly as they were.

#include "core/errors.h"
#include "core/json_file.h"
#include "core/project_document.h"
#include "core/project_names.h"
#include "core/project_settings.h"
#include "core/workspace.h"
#include "support/files.h"
#include "support/slow_folder.h"
#include "support/temporary_home.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <nlohmann/json.hpp>

using namespace quillmark;
using Json = nlohmann::ordered_json;

namespace {

// "Alpha" with week 1 ("Start", one entry) and week 2 (no title).
QByteArray alphaText()
{
    // Week 1 has a title and an entry and week 2 has neither, so tests can tell whether a save hit
    // the right week.
    Json week1 = newWeekRecord(1);
    week1["title"] = "Start";
    week1["entries"].push_back(Json{{"day", 1}, {"date", "04-03-2024"}, {"hours", 8}, {"title", "Setup"}});
    Json document = Json::object();
    document["projectName"] = "Alpha";
    document["weeks"] = Json::array({week1, newWeekRecord(2)});
    // None of the actions tested here deals with this member. It stands last so that a save that
    // drops or moves unknown members changes the bytes.
    document["notes"] = "kept";
    return documentText(document);
}

// No day is passed, because the list numbers an entry itself when it is added. The last two texts,
// challenges and description, stay empty.
DayEntryInput input(const QString &title, const QString &hours = QStringLiteral("6"))
{
    return {QStringLiteral("05-03-2024"), hours, title, QString(), QString()};
}

// Titles count from 1 and so match the days given on adding. A count above maxDayEntries makes
// addDayEntry throw, so callers must stay within it. A count of 0 gives a week whose entry list
// exists and is empty.
WeekData weekWithEntries(int count)
{
    WeekData week;
    for (int i = 0; i < count; ++i)
        addDayEntry(week, input(QStringLiteral("Task %1").arg(i + 1)));
    return week;
}

// Day and title are joined, as in "1:Setup", so that one list comparison checks the order, the
// numbering and the contents together.
QStringList entryTitles(const WeekData &week)
{
    QStringList titles;
    for (std::size_t i = 0; i < entryCount(week); ++i)
        titles.append(entryTexts(week, i).day + QLatin1Char(':') + entryTexts(week, i).title);
    return titles;
}

} // namespace

// A test first creates its TemporaryHome, which must outlive every call that touches a stored
// document. Two slots bear the names of the functions they test, readStoredWeek and
// saveStoredWeek. Inside the class these names hide the free functions, so the calls need the
// quillmark:: prefix.
class TestDocumentActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void createProject();
    void createNeverReplacesADocument();
    void deleteProject();
    void pathsPastTheWindowsLimit();
    void namesThatDifferOnlyInCase();
    void readStoredWeek_data();
    void readStoredWeek();
    void saveStoredWeek();
    void saveStoredWeekRefuses_data();
    void saveStoredWeekRefuses();
    void saveSettings();
    void entriesByPosition();
    void entryChangesRefused_data();
    void entryChangesRefused();
};

void TestDocumentActions::createProject()
{
    testing::TemporaryHome home;
    QVERIFY(!QDir(home.projects()).exists()); // the projects folder comes with the first project
    // The blank becomes an underscore in the file name only; the document keeps the name as typed.
    // The returned path has a value only when a new document was written.
    const std::optional<QString> path = createProjectDocument(QStringLiteral("Site Visit"));
    QVERIFY(path);
    QCOMPARE(*path, home.projects() + QStringLiteral("/Site_Visit.json"));
    QCOMPARE(testing::readBytes(*path),
             QByteArray("{\n  \"projectName\": \"Site Visit\",\n  \"entries\": []\n}"));
}

void TestDocumentActions::createNeverReplacesADocument()
{
    testing::TemporaryHome home;
    const QString path = home.projects() + QStringLiteral("/Alpha.json");
    // What the file holds makes no difference: a good document, broken JSON and an empty file all
    // block the creation. The result is then empty and nothing is thrown.
    for (const QByteArray &stored : {alphaText(), QByteArray("{ not json"), QByteArray()}) {
        QVERIFY(testing::writeBytes(path, stored));
        QVERIFY(!createProjectDocument(QStringLiteral("Alpha")));
        QCOMPARE(testing::readBytes(path), stored);
    }
}

// The second project's file name begins with the first one's name. A deletion by prefix or pattern
// would take both, so the whole name has to match.
void TestDocumentActions::deleteProject()
{
    testing::TemporaryHome home;
    QVERIFY(testing::writeBytes(home.projects() + QStringLiteral("/Alpha.json"), alphaText()));
    QVERIFY(testing::writeBytes(home.projects() + QStringLiteral("/Alpha_Beta.json"), alphaText()));
    deleteProjectDocument(QStringLiteral("Alpha"));
    QCOMPARE(QDir(home.projects()).entryList(QDir::Files), QStringList{"Alpha_Beta.json"});
    // A project already gone is no error.
    deleteProjectDocument(QStringLiteral("Alpha"));
    QCOMPARE(QDir(home.projects()).entryList(QDir::Files), QStringList{"Alpha_Beta.json"});
}

// Windows limits a plain path to 260 characters; the program declares itself long-path aware and Qt
// hands longer paths to Windows in the form that lifts the limit. A deep Documents folder and a long
// name take the project document past it: every action still works.
void TestDocumentActions::pathsPastTheWindowsLimit()
{
    testing::TemporaryHome home;
    QString documents = home.path();
    // Each round adds 42 characters, until there are at least 200. "/Quillmark/projects/" adds 20
    // and the file name 58, which makes 278 or more and so passes 260 however short the temporary
    // folder is.
    while (documents.size() < 200)
        documents += QStringLiteral("/A folder deep inside the Documents folder");
    QVERIFY(QDir().mkpath(documents));
    // From here on the documents lie below this folder and no longer in home.projects(), which is
    // why the checks below build the path themselves. The override has to come before the first
    // call that looks for a project.
    setDocumentsFolderOverride(documents);
    const QString name = QStringLiteral("Internship at the regional substation upgrade project");
    const std::optional<QString> path = createProjectDocument(name);
    QVERIFY(path);
    QVERIFY2(path->size() > 260, qPrintable(QString::number(path->size())));
    QCOMPARE(QDir(documents + QStringLiteral("/Quillmark/projects")).entryList(QDir::Files),
             QStringList{projectFileName(name)});

    // A new document has no "weeks", and saving a week that is not there is refused. Week 1 is
    // therefore put in by hand before the page's own calls are used.
    Json document = readJsonFile(*path);
    document["weeks"] = Json::array({newWeekRecord(1)});
    writeJsonFile(*path, document);
    // Reading the optional without a check is fine here, since it is empty only when there is no
    // document and this one has just been written.
    WeekData week = *quillmark::readStoredWeek(name, 1);
    addDayEntry(week, input(QStringLiteral("Survey")));
    quillmark::saveStoredWeek(name, 1, week);
    QCOMPARE(entryTitles(*quillmark::readStoredWeek(name, 1)), QStringList{"1:Survey"});

    deleteProjectDocument(name);
    QVERIFY(QDir(documents + QStringLiteral("/Quillmark/projects")).entryList(QDir::Files).isEmpty());
}

// On Windows and macOS, names that differ only in letter case are one file: creating "site visit"
// while "Site Visit" is stored finds that document and leaves it alone. Elsewhere they are two.
void TestDocumentActions::namesThatDifferOnlyInCase()
{
    testing::TemporaryHome home;
    QVERIFY(createProjectDocument(QStringLiteral("Site Visit")));
    const QString stored = home.projects() + QStringLiteral("/Site_Visit.json");
    // The stored document is given contents that a new one would not have. If the second creation
    // wrote over it, the byte comparison below would fail.
    QVERIFY(testing::writeBytes(stored, alphaText()));

    // The folder itself is asked, because letter case can be treated differently from one volume
    // to another on the same system.
    const bool oneFile = testing::fileNamesIgnoreCase(home.projects());
    QCOMPARE(createProjectDocument(QStringLiteral("site visit")).has_value(), !oneFile);
    QCOMPARE(testing::readBytes(stored), alphaText());
    QCOMPARE(QDir(home.projects()).entryList(QDir::Files).size(), oneFile ? 1 : 2);
#if defined(Q_OS_WIN)
    QVERIFY(oneFile);
#endif
}

void TestDocumentActions::readStoredWeek_data()
{
    QTest::addColumn<QByteArray>("stored"); // null: no document
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("error");       // the exception expected, or empty
    QTest::addColumn<QStringList>("entries"); // "day:title" of each entry read
    QTest::addColumn<QString>("title");

    // A default QByteArray is null and stands for no file at all. One made from "" is empty but
    // not null and stands for an empty file, so the tests ask isNull() and not isEmpty().
    QTest::newRow("no document") << QByteArray() << qint64(1) << QString() << QStringList() << QString();
    QTest::newRow("the week") << alphaText() << qint64(1) << QString() << QStringList{"1:Setup"}
                              << QStringLiteral("Start");
    // A document without the week gives a week with nothing in it, while a missing document gives
    // no value. The page can thus open a week that is not stored, though saving to it is refused.
    QTest::newRow("no such week: empty")
        << alphaText() << qint64(9) << QString() << QStringList() << QString();
    QTest::newRow("title of another type")
        << QByteArray(R"({"weeks": [{"week": 1, "title": 5}]})") << qint64(1)
        << QStringLiteral("QuillmarkError") << QStringList() << QString();
    QTest::newRow("not JSON") << QByteArray("{ not json") << qint64(1) << QStringLiteral("QuillmarkError")
                              << QStringList() << QString();
    // The stored text is good; the failure comes from the folder, which is told to fail the read.
    // The error column alone selects that path.
    QTest::newRow("unreadable") << alphaText() << qint64(1) << QStringLiteral("FileReadError")
                                << QStringList() << QString();
}

void TestDocumentActions::readStoredWeek()
{
    QFETCH(QByteArray, stored);
    QFETCH(qint64, number);
    QFETCH(QString, error);
    QFETCH(QStringList, entries);
    QFETCH(QString, title);

    testing::TemporaryHome home;
    if (!stored.isNull())
        QVERIFY(testing::writeBytes(home.projects() + QStringLiteral("/Alpha.json"), stored));
    // This row asks for the exact exception, so that a read that failed stays distinct from a
    // document whose contents are wrong.
    if (error == QLatin1String("FileReadError")) {
        testing::SlowFolder folder;
        folder.failReads(1);
        QVERIFY_THROWS_EXCEPTION(FileReadError, quillmark::readStoredWeek(QStringLiteral("Alpha"), number));
        return;
    }
    if (!error.isEmpty()) {
        QVERIFY_THROWS_EXCEPTION(QuillmarkError, quillmark::readStoredWeek(QStringLiteral("Alpha"), number));
        return;
    }
    const std::optional<WeekData> week = quillmark::readStoredWeek(QStringLiteral("Alpha"), number);
    // A value must be there exactly when a document was stored, whether or not it has the week
    // asked for.
    QCOMPARE(week.has_value(), !stored.isNull());
    if (!week)
        return;
    QCOMPARE(entryTitles(*week), entries);
    QCOMPARE(week->title, title);
}

void TestDocumentActions::saveStoredWeek()
{
    testing::TemporaryHome home;
    const QString path = home.projects() + QStringLiteral("/Alpha.json");
    QVERIFY(testing::writeBytes(path, alphaText()));
    WeekData week = *quillmark::readStoredWeek(QStringLiteral("Alpha"), 2);
    week.title = QStringLiteral("Second");
    addDayEntry(week, input(QStringLiteral("Review")));
    quillmark::saveStoredWeek(QStringLiteral("Alpha"), 2, week);

    // Week 2 holds what was saved; week 1, the other members and the key order are as stored.
    Json expected = parseJsonText(alphaText());
    // Week 2 is at index 1 of the list. The expected text is the stored document with just these
    // two members changed, so any other difference in the file fails the comparison.
    expected["weeks"][1]["title"] = "Second";
    expected["weeks"][1]["entries"] = *week.entries;
    QCOMPARE(testing::readBytes(path), documentText(expected));
    QCOMPARE(entryTitles(*quillmark::readStoredWeek(QStringLiteral("Alpha"), 2)), QStringList{"1:Review"});
}

// In each row the save must throw and leave the file as it was. Where there was no file, none may
// appear.
void TestDocumentActions::saveStoredWeekRefuses_data()
{
    QTest::addColumn<QByteArray>("stored"); // null: no document
    QTest::addColumn<qint64>("number");
    QTest::addColumn<bool>("unreadable");

    QTest::newRow("no document") << QByteArray() << qint64(1) << false;
    QTest::newRow("not JSON") << QByteArray("{ not json") << qint64(1) << false;
    QTest::newRow("empty file") << QByteArray("") << qint64(1) << false;
    // Reading a week that is not stored gives an empty one, but saving does not add it to the
    // document.
    QTest::newRow("no such week") << alphaText() << qint64(3) << false;
    // What the page never showed is never replaced.
    QTest::newRow("title of another type")
        << QByteArray(R"({"weeks": [{"week": 1, "title": [1, 2]}]})") << qint64(1) << false;
    QTest::newRow("entries of another type")
        << QByteArray(R"({"weeks": [{"week": 1, "entries": {"day": 1}}]})") << qint64(1) << false;
    QTest::newRow("weeks of another type") << QByteArray(R"({"weeks": {"week": 1}})") << qint64(1) << false;
    QTest::newRow("unreadable") << alphaText() << qint64(1) << true;
}

void TestDocumentActions::saveStoredWeekRefuses()
{
    QFETCH(QByteArray, stored);
    QFETCH(qint64, number);
    QFETCH(bool, unreadable);

    testing::TemporaryHome home;
    const QString path = home.projects() + QStringLiteral("/Alpha.json");
    if (!stored.isNull())
        QVERIFY(testing::writeBytes(path, stored));
    testing::SlowFolder folder;
    if (unreadable)
        folder.failReads(1);
    // Two entries make this week differ from every stored text, so a save that went through by
    // mistake would change the bytes.
    const WeekData week = weekWithEntries(2);
    QVERIFY_THROWS_EXCEPTION(QuillmarkError,
                             quillmark::saveStoredWeek(QStringLiteral("Alpha"), number, week));
    QCOMPARE(QFile::exists(path), !stored.isNull());
    if (!stored.isNull())
        QCOMPARE(testing::readBytes(path), stored);
}

void TestDocumentActions::saveSettings()
{
    testing::TemporaryHome home;
    ProjectSettings settings;
    settings.companyName = QStringLiteral("  Acme  "); // kept as typed
    settings.title = QStringLiteral("Report");

    // With no document the result is false and nothing is created. Saving a week in the same
    // situation throws, so callers have to handle the two differently.
    QVERIFY(!saveProjectSettings(QStringLiteral("Alpha"), settings));
    QVERIFY(!QFile::exists(home.projects() + QStringLiteral("/Alpha.json")));

    const QString path = home.projects() + QStringLiteral("/Alpha.json");
    QVERIFY(testing::writeBytes(path, alphaText()));
    QVERIFY(saveProjectSettings(QStringLiteral("Alpha"), settings));
    Json expected = parseJsonText(alphaText());
    // The stored document has no settings yet, so the new key goes to the end, behind "notes". The
    // file must show it in that place.
    expected["settings"] = settingsRecord(settings);
    QCOMPARE(testing::readBytes(path), documentText(expected));

    // A "settings" the dialog could not show is never replaced; nor is a document of another kind.
    for (const QByteArray &stored : {QByteArray(R"({"weeks": [], "settings": "Acme"})"),
                                     QByteArray(R"({"settings": ["Acme", "Kim"]})"), QByteArray("[1, 2]")}) {
        // Each text is valid JSON, so parsing alone would not stop the save. It is the type of
        // "settings", or of the whole document in the last one, that must be checked before
        // writing.
        QVERIFY(testing::writeBytes(path, stored));
        QVERIFY_THROWS_EXCEPTION(QuillmarkError, saveProjectSettings(QStringLiteral("Alpha"), settings));
        QCOMPARE(testing::readBytes(path), stored);
    }

    // The page's copy takes the same record.
    ProjectCopy copy;
    setCopySettings(copy, settings);
    QCOMPARE(documentText(*copy.settings), documentText(settingsRecord(settings)));
}

void TestDocumentActions::entriesByPosition()
{
    WeekData week = weekWithEntries(3);
    QCOMPARE(entryTitles(week), (QStringList{"1:Task 1", "2:Task 2", "3:Task 3"}));
    // Position 1 is the second entry. It keeps day 2 when replaced, whereas the removal below
    // moves it to the front and makes it day 1.
    replaceDayEntry(week, 1, input(QStringLiteral("Edited")));
    QCOMPARE(entryTitles(week), (QStringList{"1:Task 1", "2:Edited", "3:Task 3"}));
    removeDayEntry(week, 0);
    QCOMPARE(entryTitles(week), (QStringList{"1:Edited", "2:Task 3"}));
    QVERIFY(!weekIsFull(week));
    QVERIFY(weekIsFull(weekWithEntries(maxDayEntries)));
}

void TestDocumentActions::entryChangesRefused_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("change");
    QTest::addColumn<qint64>("position");

    // Adding takes no position, so the 0 in this row is not used.
    QTest::newRow("add to a full week") << maxDayEntries << QStringLiteral("add") << qint64(0);
    QTest::newRow("replace past the end") << 2 << QStringLiteral("replace") << qint64(2);
    QTest::newRow("remove past the end") << 2 << QStringLiteral("remove") << qint64(2);
    QTest::newRow("remove from an empty week") << 0 << QStringLiteral("remove") << qint64(0);
    QTest::newRow("texts past the end") << 1 << QStringLiteral("texts") << qint64(1);
    // Cut down to 32 bits, 2^32 becomes 0, which is a valid position in a week of one entry. The
    // range must therefore be checked on the full value, or the wrong entry would be replaced.
    QTest::newRow("a position beyond any int") << 1 << QStringLiteral("replace") << (qint64(1) << 32);
}

void TestDocumentActions::entryChangesRefused()
{
    QFETCH(int, entries);
    QFETCH(QString, change);
    QFETCH(qint64, position);

    WeekData week = weekWithEntries(entries);
    // This copies the list itself and not the pointer to it. Otherwise the last line would compare
    // the list with itself and could never fail.
    const Json before = *week.entries;
    const auto at = std::size_t(position);
    // One callable covers all four changes, so a single check of the exception serves every row.
    // The last branch only reads, yet a position past the end is refused there too.
    const auto act = [&] {
        if (change == QLatin1String("add"))
            addDayEntry(week, input(QStringLiteral("Eighth")));
        else if (change == QLatin1String("replace"))
            replaceDayEntry(week, at, input(QStringLiteral("Edited")));
        else if (change == QLatin1String("remove"))
            removeDayEntry(week, at);
        else
            entryTexts(week, at);
    };
    QVERIFY_THROWS_EXCEPTION(QuillmarkError, act());
    QCOMPARE(documentText(*week.entries), documentText(before));
}

QTEST_GUILESS_MAIN(TestDocumentActions)
#include "test_document_actions.moc"
