// The check before a write, without a window: a file's version follows its bytes, not its time
// stamp; a change of a record is applied key by key to the copy another program left, or refused
// where both changed the same value; the week page's and the settings page's saves keep another
// program's change and never write their older copy.

#include "core/application_settings.h"
#include "core/delete_undo.h"
#include "core/errors.h"
#include "core/json_file.h"
#include "core/project_document.h"
#include "core/record_keys.h"
#include "core/stored_version.h"
#include "core/week_change.h"
#include "core/workspace.h"
#include "support/diagnostic_lines.h"
#include "support/files.h"
#include "support/temporary_home.h"

#include <QFileInfo>
#include <QTest>
#include <nlohmann/json.hpp>

using namespace quillmark;
using quillmark::testing::readBytes;
using quillmark::testing::writeBytes;
using Json = nlohmann::ordered_json;

namespace {

// Plays two writers on one file: a test typically reads it through the code under test, rewrites
// it as another program would, then saves or undoes with the version and the copy from its first
// read. The outcome is judged mainly by the file on disk: merged content when both changes fit
// together, and the other writer's exact bytes when ChangedElsewhereError is thrown. The documents
// come from the small builders here and are edited as JSON, so the other writer does not go
// through the code under test. The order of read, foreign write and save is what the tests are
// about and must be kept when one is changed.
Json dayEntry(int day, const std::string &title)
{
    return Json{{"day", day},     {"date", "04-03-2024"}, {"hours", 8},
                {"title", title}, {"challenges", ""},     {"description", ""}};
}

// "Alpha": week 1 titled "Start" with the entries A, B and C.
Json alphaDocument()
{
    // newWeekRecord supplies the other keys of a week, so only what the tests look at is set here.
    // Positions in the entries array count from 0 and the "day" values from 1: B is at position 1
    // and has day 2.
    Json week = newWeekRecord(1);
    week["title"] = "Start";
    week["entries"] = Json::array({dayEntry(1, "A"), dayEntry(2, "B"), dayEntry(3, "C")});
    return Json{{"projectName", "Alpha"}, {"weeks", Json::array({week})}};
}

// Returns a reference into the document, so an assignment through it changes the document itself.
// The position must exist: on a non-const array, operator[] fills up with nulls instead of
// failing.
Json &entryOf(Json &document, std::size_t position)
{
    return document["weeks"][0]["entries"][position];
}

// Date and hours differ from those of dayEntry ("6" against 8), so replacing an entry with this
// input changes more than its title.
DayEntryInput input(const QString &title)
{
    return {QStringLiteral("05-03-2024"), QStringLiteral("6"), title, QString(), QString()};
}

} // namespace

class TestStoredVersion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each slot and again for each row of a table, so a row starts
    // without the files of the one before.
    void init() { m_home = std::make_unique<quillmark::testing::TemporaryHome>(); }
    // Assigning in init alone would build the new home before the old one is destroyed; letting go
    // here keeps the two from existing side by side.
    void cleanup() { m_home.reset(); }

    void versionFollowsBytes();
    void applyChangedKeys_data();
    void applyChangedKeys();
    void weekSaveKeepsOtherChange_data();
    void weekSaveKeepsOtherChange();
    void recordKeysRematch();
    void settingsSaveKeepsOtherChange_data();
    void settingsSaveKeepsOtherChange();
    void projectSettingsKeepOtherChange();
    void undoDelete_data();
    void undoDelete();
    void undoProjectDelete();
    void undoFindsTheDeletedEntryWhereTheDeleteFoundIt();
    void unchangedFilesAreNotReadAgain();
    void aDocumentNotWholeIsReportedWithItsPlace_data();
    void aDocumentNotWholeIsReportedWithItsPlace();

private:
    // Must name the same file that the calls given the project name "Alpha" work on. It can be
    // used only between init and cleanup, as m_home is null otherwise.
    QString alphaPath() const { return m_home->projects() + QStringLiteral("/Alpha.json"); }
    std::unique_ptr<quillmark::testing::TemporaryHome> m_home;
};

void TestStoredVersion::versionFollowsBytes()
{
    const QString path = m_home->path() + QStringLiteral("/file.json");
    // Unknown and absent are two states: a default version says that nothing was read yet, an
    // absent one that the file was looked for and not there.
    QVERIFY(!FileVersion().isKnown());
    const FileVersion absent = readBeforeWrite(path, FileVersion()).version;
    QVERIFY(absent.isAbsent());
    QVERIFY(!readBeforeWrite(path, FileVersion()).changedElsewhere); // nothing to compare with

    QVERIFY(writeBytes(path, "{\"a\": 1}"));
    const FileBeforeWrite first = readBeforeWrite(path, absent);
    // Going from absent to present counts as a change, so a save based on "no file" notices one
    // that appeared meanwhile.
    QVERIFY(first.changedElsewhere);
    QCOMPARE(*first.bytes, QByteArray("{\"a\": 1}"));

    // Other bytes of the same length, with the time stamp put back: still another file.
    const QDateTime stamp = QFileInfo(path).lastModified();
    QVERIFY(writeBytes(path, "{\"a\": 2}"));
    QFile file(path);
    // setFileTime needs an open file, and ReadWrite opens it without emptying it, so the new bytes
    // stay.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    file.close();
    // Length and time stamp now both match the first version; only the digit differs, so a check
    // by size and time would miss the change.
    QVERIFY(readBeforeWrite(path, first.version).changedElsewhere);

    // The same bytes written again: the same version.
    QVERIFY(writeBytes(path, "{\"a\": 1}"));
    // The file was rewritten twice since, yet its content is back to the first, so a save based on
    // that version need not treat it as foreign.
    QVERIFY(!readBeforeWrite(path, first.version).changedElsewhere);
}

void TestStoredVersion::applyChangedKeys_data()
{
    // The columns are the record as read, the record as edited, and the record now in the file. A
    // key counts as mine only where the first two differ.
    QTest::addColumn<QByteArray>("seen");
    QTest::addColumn<QByteArray>("mine");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("expected"); // empty: refused

    // Only "a" differs between seen and mine, so 2 is written over the stored 1; "b" keeps the
    // stored 5 although mine still holds the old 1.
    QTest::newRow("other key changed elsewhere")
        << QByteArray(R"({"a": 1, "b": 1})") << QByteArray(R"({"a": 2, "b": 1})")
        << QByteArray(R"({"a": 1, "b": 5})") << QByteArray(R"({"a": 2, "b": 5})");
    // "x" stays in front of "a": the change is made inside the stored record, not by rebuilding it
    // from mine.
    QTest::newRow("unknown key added elsewhere kept in place")
        << QByteArray(R"({"a": 1})") << QByteArray(R"({"a": 2})") << QByteArray(R"({"x": 0, "a": 1})")
        << QByteArray(R"({"x": 0, "a": 2})");
    // Both sides went from 1 to 2, so the stored value is already the wanted one and there is
    // nothing to refuse.
    QTest::newRow("same value both ways") << QByteArray(R"({"a": 1})") << QByteArray(R"({"a": 2})")
                                          << QByteArray(R"({"a": 2})") << QByteArray(R"({"a": 2})");
    // Seen 1, mine 2, stored 3: writing either value would lose the other one.
    QTest::newRow("same key changed elsewhere") << QByteArray(R"({"a": 1})") << QByteArray(R"({"a": 2})")
                                                << QByteArray(R"({"a": 3})") << QByteArray();
    // A removal counts as a change like any other, so setting "a" to 2 would silently undo it.
    QTest::newRow("key removed elsewhere")
        << QByteArray(R"({"a": 1})") << QByteArray(R"({"a": 2})") << QByteArray(R"({})") << QByteArray();
    QTest::newRow("new key of mine") << QByteArray(R"({})") << QByteArray(R"({"n": 1})")
                                     << QByteArray(R"({"b": 1})") << QByteArray(R"({"b": 1, "n": 1})");
    // Mine equals seen, so there is no change to apply; writing mine as a whole would put the old
    // 1s over the 9s.
    QTest::newRow("untouched keys take the stored values")
        << QByteArray(R"({"a": 1, "b": 1})") << QByteArray(R"({"a": 1, "b": 1})")
        << QByteArray(R"({"a": 9, "b": 9})") << QByteArray(R"({"a": 9, "b": 9})");
}

void TestStoredVersion::applyChangedKeys()
{
    QFETCH(QByteArray, seen);
    QFETCH(QByteArray, mine);
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, expected);
    // An empty text can serve as the mark for "refused", since it is not valid JSON and so cannot
    // be a real expectation.
    if (expected.isEmpty()) {
        QVERIFY_THROWS_EXCEPTION(
            ChangedElsewhereError,
            quillmark::applyChangedKeys(Json::parse(seen), Json::parse(mine), Json::parse(stored)));
        return;
    }
    // Comparing the dumps makes the order of the keys count as well; parsing the expected text
    // first removes its spacing from the comparison.
    QCOMPARE(quillmark::applyChangedKeys(Json::parse(seen), Json::parse(mine), Json::parse(stored)).dump(),
             Json::parse(expected).dump());
}

void TestStoredVersion::weekSaveKeepsOtherChange_data()
{
    QTest::addColumn<QString>("change");     // the page's change: edit B, delete B, add, title
    QTest::addColumn<QString>("other");      // what the other program changed: C, B, title, none
    QTest::addColumn<QStringList>("titles"); // the entries stored afterwards; empty: refused
    QTest::addColumn<QString>("title");

    const QString start = QStringLiteral("Start");
    // "B2" is the page's new title and "C*" the other program's, so the expected list shows which
    // change each entry came from.
    QTest::newRow("edit B, C changed") << "edit"
                                       << "C" << QStringList{"A", "B2", "C*"} << start;
    // The page asks for 6 hours and the other program wrote 3 where both had started from 8. The
    // title column is not looked at in refused rows.
    QTest::newRow("edit B, B changed") << "edit"
                                       << "B" << QStringList() << start;
    // With A gone, B has moved from position 1 to 0 and C stands at 1, so an edit that went by the
    // old position would overwrite C.
    QTest::newRow("edit B, A deleted") << "edit"
                                       << "delete A" << QStringList{"B2", "C"} << start;
    QTest::newRow("delete B, C changed") << "delete"
                                         << "C" << QStringList{"A", "C*"} << start;
    // Deleting is refused too, because the hours the other program has just entered in B would
    // vanish unseen.
    QTest::newRow("delete B, B changed") << "delete"
                                         << "B" << QStringList() << start;
    QTest::newRow("add, C changed") << "add"
                                    << "C" << QStringList{"A", "B", "C*", "New"} << start;
    QTest::newRow("title, C changed") << "title"
                                      << "C" << QStringList{"A", "B", "C*"} << QStringLiteral("Mine");
    QTest::newRow("title, title changed") << "title"
                                          << "title" << QStringList() << start;
    // The title belongs to the week and the edit to one of its entries, so the two do not collide.
    QTest::newRow("edit B, title changed")
        << "edit"
        << "title" << QStringList{"A", "B2", "C"} << QStringLiteral("Theirs");
    QTest::newRow("edit B, unchanged") << "edit"
                                       << "none" << QStringList{"A", "B2", "C"} << start;
}

void TestStoredVersion::weekSaveKeepsOtherChange()
{
    QFETCH(QString, change);
    QFETCH(QString, other);
    QFETCH(QStringList, titles);
    QFETCH(QString, title);

    ensureDirectory(m_home->projects());
    writeJsonFile(alphaPath(), alphaDocument());
    // The week and the version come from the same read; the save later needs the version that
    // belongs to exactly this copy.
    const StoredWeek read = readStoredWeekVersion(QStringLiteral("Alpha"), 1);
    QVERIFY(read.week);
    const WeekData &seen = *read.week;

    // A WeekChange is a function that can be run on a week. The save receives both the step and
    // its result, so the step can be run again on a newer copy instead of writing the page's older
    // one.
    WeekChange step;
    if (change == QLatin1String("edit"))
        step = replaceEntryChange(seen, 1, input(QStringLiteral("B2")));
    else if (change == QLatin1String("delete"))
        step = removeEntryChange(seen, 1);
    else if (change == QLatin1String("add"))
        step = addEntryChange(input(QStringLiteral("New")));
    else
        step = detailsChange(seen.title, seen.summary, QStringLiteral("Mine"), seen.summary);
    // The step works on a copy, because seen must stay as it was read.
    WeekData proposed = seen;
    step(proposed);

    // Another program writes between the page's read and its save.
    Json document = alphaDocument();
    if (other == QLatin1String("C"))
        entryOf(document, 2)["title"] = "C*";
    else if (other == QLatin1String("B"))
        entryOf(document, 1)["hours"] = 3;
    else if (other == QLatin1String("delete A"))
        document["weeks"][0]["entries"].erase(0);
    else if (other == QLatin1String("title"))
        document["weeks"][0]["title"] = "Theirs";
    // For "none" the file is not even rewritten, so its bytes still match the version the page
    // holds.
    if (other != QLatin1String("none"))
        writeJsonFile(alphaPath(), document);
    // Read after the foreign write, this is the state that a refusal must leave alone and that the
    // undo must remember.
    const QByteArray theirs = readBytes(alphaPath());

    if (titles.isEmpty()) {
        QVERIFY_THROWS_EXCEPTION(ChangedElsewhereError,
                                 saveWeekChange(QStringLiteral("Alpha"), 1, read.version, proposed, step));
        QCOMPARE(readBytes(alphaPath()), theirs);
        return;
    }
    const WeekSave save = saveWeekChange(QStringLiteral("Alpha"), 1, read.version, proposed, step);
    // The flag tells the page that the file was not the one it had read, even where the merge
    // succeeded.
    QCOMPARE(save.changedElsewhere, other != QLatin1String("none"));
    // The undo holds the file as it stood right before this save, with the other program's change
    // in it, and not as the page first read it.
    QCOMPARE(save.undo.before.value_or(QByteArray()), theirs);
    // The returned version belongs to the bytes just written, so the page can base its next save
    // on it without reading again.
    QCOMPARE(save.version, FileVersion::of(readBytes(alphaPath())));
    // Checked from the file and not from save.week, so the test sees what was really stored.
    const WeekData stored = readWeekData(readJsonFile(alphaPath()), 1);
    QStringList storedTitles;
    for (std::size_t i = 0; i < entryCount(stored); ++i)
        storedTitles.append(entryTexts(stored, i).title);
    QCOMPARE(storedTitles, titles);
    QCOMPARE(stored.title, title);
    QCOMPARE(entryCount(save.week), entryCount(stored));
}

void TestStoredVersion::recordKeysRematch()
{
    RecordKeys keys;
    // Gives out one key for each of three positions; a key is meant to stay with its record when
    // the record moves.
    keys.reset(3);
    const RecordKeys::Key a = keys.at(0), c = keys.at(2);
    const Json before = Json::array({dayEntry(1, "A"), dayEntry(2, "B"), dayEntry(3, "C")});
    // C moves from position 2 to 0 and A from 0 to 1, both unchanged in content. X has B's day
    // number but another title and must not inherit B's key.
    const Json after = Json::array({dayEntry(3, "C"), dayEntry(1, "A"), dayEntry(2, "X")});
    keys.rematch(matchRecords(before, after));
    QCOMPARE(keys.size(), std::size_t(3));
    QCOMPARE(keys.at(0), c);
    QCOMPARE(keys.at(1), a);
    QVERIFY(keys.at(2) != a && keys.at(2) != c && keys.at(2) > c); // a key never given before
}

void TestStoredVersion::settingsSaveKeepsOtherChange_data()
{
    QTest::addColumn<QString>("otherEmail"); // what the other program writes as the email
    QTest::addColumn<QString>("otherName");  // and as the user name
    QTest::addColumn<bool>("refused");

    // The load without a file must give the name "Developer" for this row to work: the name then
    // counts as untouched by the other program, and only the email is theirs.
    QTest::newRow("other key") << "them@example.com"
                               << "Developer" << false;
    QTest::newRow("same key") << "developer@example.com"
                              << "Theirs" << true;
    // Both sides set the name to "Ann", which is agreement and not a conflict.
    QTest::newRow("same value") << "developer@example.com"
                                << "Ann" << false;
}

void TestStoredVersion::settingsSaveKeepsOtherChange()
{
    QFETCH(QString, otherEmail);
    QFETCH(QString, otherName);
    QFETCH(bool, refused);

    const ApplicationSettingsLoad load = loadApplicationSettings();
    // There is no settings file yet, so the load gives default settings together with the version
    // "absent".
    QVERIFY(load.version.isAbsent());
    ApplicationSettings mine = load.settings;
    mine.username = QStringLiteral("Ann");

    // Starts from the same load as mine, so the two differ only in the fields the test sets.
    ApplicationSettings theirs = load.settings;
    theirs.email = otherEmail;
    theirs.username = otherName;
    const QString path = settingsFilePath(CreateMode::CreateMissing);
    writeJsonFile(path, applicationSettingsRecord(theirs));
    const QByteArray theirText = readBytes(path);

    if (refused) {
        QVERIFY_THROWS_EXCEPTION(ChangedElsewhereError,
                                 saveApplicationSettingsChange(load.settings, mine, load.version));
        QCOMPARE(readBytes(path), theirText);
        // What the page then shows: their settings with the user's edit on them.
        ApplicationSettings shown = theirs;
        shown.username = QStringLiteral("Ann");
        // Unlike the save, this merge does not refuse: where both changed the name, the user's
        // "Ann" wins. It only builds what is shown and leaves the file alone.
        QVERIFY(keepChangedSettings(load.settings, mine, theirs) == shown);
        return;
    }
    const ApplicationSettingsSave save = saveApplicationSettingsChange(load.settings, mine, load.version);
    QVERIFY(save.saved);
    // True in both rows that get here, since the file was absent at the load and exists now, even
    // where the two names agree.
    QVERIFY(save.changedElsewhere);
    ApplicationSettings expected = theirs;
    expected.username = QStringLiteral("Ann");
    QVERIFY(save.settings == expected);
    // The whole text is compared, so the merged settings must also be written in the program's
    // usual form.
    QCOMPARE(readBytes(path), documentText(applicationSettingsRecord(expected)));
    QCOMPARE(save.version, FileVersion::of(readBytes(path)));
    // Saved again from what was written: no longer "changed elsewhere".
    QVERIFY(!saveApplicationSettingsChange(save.settings, save.settings, save.version).changedElsewhere);
}

void TestStoredVersion::projectSettingsKeepOtherChange()
{
    ensureDirectory(m_home->projects());
    Json document = alphaDocument();
    document["settings"] = Json{{"companyName", "Old Co"}, {"studentName", "Aarav"}};
    writeJsonFile(alphaPath(), document);
    // A copy taken before the other program's edits, so later changes to the document do not reach
    // it.
    const Json seen = document["settings"];
    ProjectSettings settings = projectSettingsTexts(seen);
    settings.companyName = QStringLiteral("New Co");

    // Another program changes the student's name: both changes are kept.
    document["settings"]["studentName"] = "Asha";
    writeJsonFile(alphaPath(), document);
    // settings still holds "Aarav", but that equals what was seen and so is no change of the
    // page's; only the company name is written.
    QVERIFY(saveProjectSettingsChange(QStringLiteral("Alpha"), seen, settings));
    const Json stored = readJsonFile(alphaPath());
    QCOMPARE(stored["settings"]["companyName"].get<std::string>(), std::string("New Co"));
    QCOMPARE(stored["settings"]["studentName"].get<std::string>(), std::string("Asha"));

    // It changes the company too: refused, their file stays.
    document["settings"]["companyName"] = "Their Co";
    // Replaces the whole file, including the "New Co" just saved. The company was seen as "Old
    // Co", is wanted as "New Co" and is stored as "Their Co", so the same save as before now
    // collides.
    writeJsonFile(alphaPath(), document);
    const QByteArray theirs = readBytes(alphaPath());
    QVERIFY_THROWS_EXCEPTION(ChangedElsewhereError,
                             saveProjectSettingsChange(QStringLiteral("Alpha"), seen, settings));
    QCOMPARE(readBytes(alphaPath()), theirs);
}

void TestStoredVersion::undoDelete_data()
{
    QTest::addColumn<QString>("kind");   // day, week
    QTest::addColumn<QString>("other");  // none, retitled, full, gone
    QTest::addColumn<QString>("result"); // exact, by key, refused

    QTest::newRow("day, unchanged") << "day"
                                    << "none"
                                    << "exact";
    // Putting the old bytes back would wipe out the new title, so only the deleted record is
    // inserted into the present file.
    QTest::newRow("day, retitled meanwhile") << "day"
                                             << "retitled"
                                             << "by key";
    // A week already at its limit has no room for the returning day.
    QTest::newRow("day, week full meanwhile") << "day"
                                              << "full"
                                              << "refused";
    QTest::newRow("day, week gone meanwhile") << "day"
                                              << "gone"
                                              << "refused";
    QTest::newRow("week, unchanged") << "week"
                                     << "none"
                                     << "exact";
    QTest::newRow("week, retitled meanwhile") << "week"
                                              << "retitled"
                                              << "by key";
    // Without a file there is no document to insert the week into, and the undo does not make a
    // new one.
    QTest::newRow("week, file gone meanwhile") << "week"
                                               << "file gone"
                                               << "refused";
}

void TestStoredVersion::undoDelete()
{
    QFETCH(QString, kind);
    QFETCH(QString, other);
    QFETCH(QString, result);

    // Hand-written text (not this program's form) with unusual day numbers: only the exact undo
    // gives these bytes back.
    ensureDirectory(m_home->projects());
    Json document = alphaDocument();
    // A second week is needed so that deleting the first leaves something whose number has to
    // follow.
    document["weeks"].push_back(newWeekRecord(2));
    entryOf(document, 0)["day"] = 5;
    const QByteArray original = QByteArray::fromStdString(document.dump(4));
    QVERIFY(writeBytes(alphaPath(), original));

    // The two ways back: undo serves while the file is still as the delete left it, and restore
    // puts the one record into a file that has changed since.
    DeleteUndo undo;
    RestoreByKey restore;
    if (kind == QLatin1String("day")) {
        const StoredWeek read = readStoredWeekVersion(QStringLiteral("Alpha"), 1);
        WeekData proposed = *read.week;
        const WeekChange change = removeEntryChange(*read.week, 1);
        change(proposed);
        const WeekSave save = saveWeekChange(QStringLiteral("Alpha"), 1, read.version, proposed, change);
        undo = save.undo;
        // The first 1 is the number of the week, the last one the position of B in the entries
        // that were read.
        restore = restoreEntryByKey(1, *read.week, 1);
    } else {
        ProjectCopy copy;
        loadProjectCopy(readJsonFile(alphaPath()), copy);
        // Here 0 is the position of the week, not its number; the rows as seen go with it so that
        // the save can tell which week was meant.
        saveProjectChange(QStringLiteral("Alpha"), copy, removeSeenWeekChange(0, weekRows(*copy.weeks)),
                          &undo);
        restore = restoreWeekByKey(0);
    }
    // Makes sure that the delete changed the file; otherwise an undo that did nothing would pass
    // as exact.
    QVERIFY(readBytes(alphaPath()) != original);

    Json now = readJsonFile(alphaPath());
    if (other == QLatin1String("retitled")) {
        now["weeks"][0]["title"] = "Theirs";
    } else if (other == QLatin1String("full")) {
        // The delete left two entries, A and C. Days 3 up to maxDayEntries add maxDayEntries - 2
        // more, which fills the week exactly.
        for (int day = 3; day <= maxDayEntries; ++day)
            now["weeks"][0]["entries"].push_back(dayEntry(day, "X"));
    } else if (other == QLatin1String("gone")) {
        // Week 2 now stands first, so a restore that went by position would put the day into the
        // wrong week.
        now["weeks"].erase(0);
    }
    if (other == QLatin1String("file gone"))
        QVERIFY(QFile::remove(alphaPath()));
    else if (other != QLatin1String("none"))
        writeJsonFile(alphaPath(), now);
    const QByteArray before = readBytes(alphaPath());

    if (result == QLatin1String("refused")) {
        QVERIFY_THROWS_EXCEPTION(ChangedElsewhereError, quillmark::undoDelete(undo, restore));
        // A refused undo must not have written anything, not even part of the record.
        QCOMPARE(readBytes(alphaPath()), before);
        return;
    }
    const UndoKind done = quillmark::undoDelete(undo, restore);
    if (result == QLatin1String("exact")) {
        QCOMPARE(done, UndoKind::Exact);
        // Equal down to the four-space indent and the day number 5, which a rewrite in the
        // program's own form would not give.
        QCOMPARE(readBytes(alphaPath()), original);
        return;
    }
    QCOMPARE(done, UndoKind::ByKey);
    // Their change stays, and the deleted record is back in its place, the list renumbered.
    Json expected = now;
    if (kind == QLatin1String("day")) {
        Json &entries = expected["weeks"][0]["entries"];
        // B goes back to position 1, between A and C, and the days are then counted 1, 2, 3; the 5
        // that A once had does not return.
        entries.insert(entries.begin() + 1, document["weeks"][0]["entries"][1]);
        for (std::size_t i = 0; i < entries.size(); ++i)
            entries[i]["day"] = i + 1;
    } else {
        Json &weeks = expected["weeks"];
        // The week comes back with its entries as they were, so A keeps day 5 here: only the list
        // of weeks is renumbered. The retitled week moves to second place and must have the number
        // 2.
        weeks.insert(weeks.begin(), document["weeks"][0]);
        weeks[1]["week"] = 2;
    }
    QCOMPARE(readBytes(alphaPath()), documentText(expected));
}

void TestStoredVersion::undoProjectDelete()
{
    ensureDirectory(m_home->projects());
    // A project without weeks and in hand-made spacing: the undo has to give back bytes, whatever
    // the document looks like.
    const QByteArray original = "{\n    \"projectName\": \"Alpha\"\n}\n";
    QVERIFY(writeBytes(alphaPath(), original));
    const DeleteUndo undo = deleteProjectDocumentWithUndo(QStringLiteral("Alpha"));
    QVERIFY(!QFile::exists(alphaPath()));
    // Deleting a whole file leaves no document that a record could be put back into, so the
    // fallback given here only refuses. It is not needed while the file is still missing, as the
    // delete left it.
    QCOMPARE(quillmark::undoDelete(undo, refuseRestoreByKey()), UndoKind::Exact);
    QCOMPARE(readBytes(alphaPath()), original);

    // A new project of that name took its place meanwhile: refused, the new file stays.
    const DeleteUndo again = deleteProjectDocumentWithUndo(QStringLiteral("Alpha"));
    QVERIFY(createProjectDocument(QStringLiteral("Alpha")));
    const QByteArray made = readBytes(alphaPath());
    QVERIFY_THROWS_EXCEPTION(ChangedElsewhereError, quillmark::undoDelete(again, refuseRestoreByKey()));
    QCOMPARE(readBytes(alphaPath()), made);

    // Nothing was there to delete: nothing to undo.
    QVERIFY(QFile::remove(alphaPath()));
    const DeleteUndo none = deleteProjectDocumentWithUndo(QStringLiteral("Alpha"));
    QVERIFY(!none.before);
    // With nothing remembered the undo still reports Exact, and it must not create an empty file
    // in the process.
    QCOMPARE(quillmark::undoDelete(none, refuseRestoreByKey()), UndoKind::Exact);
    QVERIFY(!QFile::exists(alphaPath()));
}

// The user deletes B while another program had deleted A (so B was first in the file the delete
// changed), and the file changes again before the undo: B comes back, never C.
void TestStoredVersion::undoFindsTheDeletedEntryWhereTheDeleteFoundIt()
{
    ensureDirectory(m_home->projects());
    writeJsonFile(alphaPath(), alphaDocument());
    // The page sees A, B, C, with B at position 1.
    const StoredWeek read = readStoredWeekVersion(QStringLiteral("Alpha"), 1);
    Json theirs = alphaDocument();
    theirs["weeks"][0]["entries"].erase(0);
    writeJsonFile(alphaPath(), theirs);

    // Made from the page's copy, where position 1 is B. In the file the save meets, B is at 0 and
    // C at 1, and after the delete C alone is left.
    const WeekChange change = removeEntryChange(*read.week, 1);
    WeekData proposed = *read.week;
    change(proposed);
    const WeekSave save = saveWeekChange(QStringLiteral("Alpha"), 1, read.version, proposed, change);
    QVERIFY(save.changedElsewhere);
    Json now = readJsonFile(alphaPath());
    // A further change after the delete rules out putting the old bytes back and forces the
    // restore by key.
    now["weeks"][0]["title"] = "Later";
    writeJsonFile(alphaPath(), now);

    // The position 1 is that of the page's copy. Taken as a position in the file the delete
    // changed, it would pick C, which would then be there twice.
    QCOMPARE(quillmark::undoDelete(save.undo, restoreEntryByKey(1, *read.week, 1)), UndoKind::ByKey);
    const WeekData stored = readWeekData(readJsonFile(alphaPath()), 1);
    QCOMPARE(entryCount(stored), std::size_t(2));
    QCOMPARE(entryTexts(stored, 0).title, QStringLiteral("B"));
    QCOMPARE(entryTexts(stored, 1).title, QStringLiteral("C"));
    QCOMPARE(stored.title, QStringLiteral("Later"));
}

void TestStoredVersion::aDocumentNotWholeIsReportedWithItsPlace_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("place");
    QTest::addColumn<bool>("settingsTaken"); // what the project page could take of it
    QTest::newRow("not JSON") << QByteArray("{ \"weeks\": [") << QStringLiteral("line 1") << false;
    // The week number is text where a number belongs, but the settings are a proper object, so the
    // project page can still take those.
    QTest::newRow("week number text")
        << QByteArray(R"({"weeks": [{"week": "1", "entries": []}], "settings": {}})")
        << QStringLiteral("\"week\"") << true;
    QTest::newRow("settings text") << QByteArray(R"({"weeks": [], "settings": "Skyline"})")
                                   << QStringLiteral("\"settings\"") << false;
}

// Read, but not whole: the reads say why, where and in which file, and never throw it as a
// failure the page would take for an empty document.
void TestStoredVersion::aDocumentNotWholeIsReportedWithItsPlace()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, place);
    QFETCH(bool, settingsTaken);
    QVERIFY(writeBytes(alphaPath(), text));
    // An empty copy and an unknown version mean that the caller holds nothing yet, so the file is
    // read in full.
    const ProjectRead project = readProjectCopyVersion(QStringLiteral("Alpha"), ProjectCopy(), FileVersion());
    QVERIFY2(project.invalid.contains(QStringLiteral("Alpha.json")) && project.invalid.contains(place),
             qPrintable(project.invalid));
    QCOMPARE(project.path, alphaPath());
    QCOMPARE(project.copy.has_value(), settingsTaken);
    // A file that is not whole gets a version too, so a later read can tell whether it has been
    // changed since.
    QVERIFY(project.version == FileVersion::of(text));
    if (QByteArray(QTest::currentDataTag()) == "settings text")
        return; // the week page does not read the settings
    const StoredWeek week = readStoredWeekVersion(QStringLiteral("Alpha"), 1);
    QVERIFY2(week.invalid.contains(QStringLiteral("Alpha.json")) && week.invalid.contains(place),
             qPrintable(week.invalid));
    // The week page gets no week at all, even where JSON could be parsed, so it cannot save over
    // the document from a partial copy.
    QVERIFY(!week.week);
    QCOMPARE(week.path, alphaPath());
}

// A page told that its folder changed reads its file again; a file still at the version the page
// holds is not parsed again, and a broken settings file is not reported once more.
void TestStoredVersion::unchangedFilesAreNotReadAgain()
{
    QVERIFY(writeBytes(alphaPath(), documentText(alphaDocument())));
    const StoredWeek first = readStoredWeekVersion(QStringLiteral("Alpha"), 1);
    QVERIFY(first.week);
    // Given a version that still fits, the read leaves the week out. Here an empty week means
    // "unchanged", not "missing", and the equal version tells the two apart.
    const StoredWeek again = readStoredWeekVersion(QStringLiteral("Alpha"), 1, first.version);
    QVERIFY(!again.week);
    QVERIFY(again.version == first.version);
    Json changed = alphaDocument();
    entryOf(changed, 0)["title"] = "A by them";
    QVERIFY(writeBytes(alphaPath(), documentText(changed)));
    // Still asks with the first version, which no longer fits, so this time the week is read and
    // comes with a new version.
    const StoredWeek later = readStoredWeekVersion(QStringLiteral("Alpha"), 1, first.version);
    QVERIFY(later.week);
    QVERIFY(!(later.version == first.version));

    // The value after the colon is missing, so the settings cannot be parsed.
    QVERIFY(writeBytes(settingsFilePath(CreateMode::CreateMissing), "{\"username\": "));
    // Created just before the load, so that the count below starts with what the load reports.
    quillmark::testing::DiagnosticLines lines;
    const ApplicationSettingsLoad broken = loadApplicationSettings();
    QCOMPARE(lines.lines().size(), 1);
    const ApplicationSettingsLoad still = loadApplicationSettings(broken.version);
    // The count is still 1: the second load was given the version of the broken file and found it
    // unchanged, so it did not report it again.
    QCOMPARE(lines.lines().size(), 1);
    QVERIFY(still.version == broken.version);
}

QTEST_GUILESS_MAIN(TestStoredVersion)
#include "test_stored_version.moc"
