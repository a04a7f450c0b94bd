// Every write the pages make, as the file work they post, against every way a write goes wrong:
// a full disk, a refused write, a read that fails, another program's write at the moment of the
// replace, a document that is a link to a FIFO, a hand-edited file with a value of the wrong type,
// and members the writer does not know at every level. For each row the file afterwards holds the
// old bytes or the new ones (with the other program's change, when there was one), never a third;
// a failure is thrown (so the page can say it); nothing is left beside the file; and the same write
// goes through once the fault has passed.

#include "core/application_settings.h"
#include "core/delete_undo.h"
#include "core/errors.h"
#include "core/file_access.h"
#include "core/file_replace.h"
#include "core/json_file.h"
#include "core/project_document.h"
#include "core/streak.h"
#include "core/week_change.h"
#include "core/workspace.h"
#include "support/files.h"
#include "support/temporary_home.h"
#include "support/write_fault_documents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <functional>
#include <nlohmann/json.hpp>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace quillmark;
using quillmark::testing::readBytes;
using quillmark::testing::TemporaryHome;
using quillmark::testing::writeBytes;
using namespace quillmark::testing;
using Json = nlohmann::ordered_json;

namespace {

enum class Write { DayEntry, AddWeek, ProjectSettings, Undo, Settings, Streak };
enum class Fault { DiskFull, Refused, ReadFails, OtherProgram, LinkToFifo, WrongType, UnknownMembers };

const QString &project = quillmark::testing::faultProjectName;

struct Hook
{
    explicit Hook(FileAccessHook hook) { setFileAccessHook(std::move(hook)); }
    ~Hook() { setFileAccessHook({}); }
};

// One write: the file it writes, the document it starts from, the change it makes, what another
// program changes meanwhile, and the value its own change leaves.
struct Case
{
    QString path;
    Json start;
    // The write, as the page posts it; it calls `arm` right before the write under test (the undo
    // first deletes the day it then puts back).
    std::function<void(const std::function<void()> &arm)> run;
    // Another program's change of a member the write does not touch.
    std::function<void(Json &)> theirs;
    // Whether `stored` holds the write's change.
    std::function<bool(const Json &)> holdsMine;
    // A value of the wrong type in the part the write reads.
    std::function<void(Json &)> spoil;
};

Case makeCase(Write write, bool unknown)
{
    Case c;
    switch (write) {
    case Write::DayEntry:
    case Write::AddWeek:
    case Write::ProjectSettings:
    case Write::Undo:
        c.path = projectFilePath(project, CreateMode::CreateMissing);
        c.start = faultProjectDocument(unknown);
        c.theirs = [](Json &d) {
            d["settings"]["companyName"] = "Theirs Ltd";
        };
        if (write == Write::AddWeek)
            c.spoil = [](Json &d) {
                d["weeks"][0]["week"] = "1";
            };
        else if (write == Write::ProjectSettings)
            c.spoil = [](Json &d) {
                d["settings"] = "Skyline";
            };
        else
            c.spoil = [](Json &d) {
                d["weeks"][0]["title"] = Json::array({1});
            };
        break;
    case Write::Settings:
        c.path = settingsFilePath(CreateMode::CreateMissing);
        c.start = faultSettingsDocument(unknown);
        c.theirs = [](Json &d) {
            d["email"] = "them@example.com";
        };
        c.spoil = [](Json &d) {
            d["weeklyHoursGoal"] = "40";
        };
        break;
    case Write::Streak:
        c.path = streakFilePath(CreateMode::CreateMissing);
        c.start = faultStreakDocument(unknown);
        c.theirs = [](Json &d) {
            d["currentStreak"] = 9;
        };
        c.spoil = [](Json &d) {
            d["currentStreak"] = "25";
        };
        break;
    }
    const QString path = c.path;
    switch (write) {
    case Write::DayEntry:
        c.run = [](const std::function<void()> &arm) {
            arm();
            // As the week page: a week it could not read whole is never saved over.
            const StoredWeek read = readStoredWeekVersion(project, 1);
            if (!read.invalid.isEmpty())
                throw QuillmarkError(read.invalid);
            const WeekChange change = addEntryChange(
                {QStringLiteral("05-03-2024"), QStringLiteral("6"), QStringLiteral("Mine"), {}, {}});
            WeekData proposed = *read.week;
            change(proposed);
            saveWeekChange(project, 1, read.version, proposed, change);
        };
        c.holdsMine = [](const Json &d) {
            return d["weeks"][0]["entries"].size() == 3 && d["weeks"][0]["entries"][2]["title"] == "Mine";
        };
        break;
    case Write::AddWeek:
        c.run = [](const std::function<void()> &arm) {
            arm();
            const std::optional<ProjectCopy> copy = readProjectCopy(project, ProjectCopy());
            saveProjectChange(project, *copy, appendWeekChange());
        };
        c.holdsMine = [](const Json &d) {
            return d["weeks"].size() == 2;
        };
        break;
    case Write::ProjectSettings:
        c.run = [](const std::function<void()> &arm) {
            arm();
            const std::optional<ProjectCopy> copy = readProjectCopy(project, ProjectCopy());
            ProjectSettings settings = projectSettingsTexts(*copy->settings);
            settings.guideName = QStringLiteral("Dr. Mine");
            saveProjectSettingsChange(project, *copy->settings, settings);
        };
        c.holdsMine = [](const Json &d) {
            return d["settings"]["guideName"] == "Dr. Mine";
        };
        break;
    case Write::Undo:
        // The undo of a day deleted just before (the delete itself is a week save, as above).
        c.run = [](const std::function<void()> &arm) {
            const StoredWeek read = readStoredWeekVersion(project, 1);
            const WeekData seen = *read.week;
            const WeekChange change = removeEntryChange(seen, 0);
            WeekData proposed = seen;
            change(proposed);
            const WeekSave deleted = saveWeekChange(project, 1, read.version, proposed, change);
            // The undo is the write under test: the fault starts here.
            arm();
            undoDelete(deleted.undo, restoreEntryByKey(1, seen, 0));
        };
        c.holdsMine = [](const Json &d) {
            return d["weeks"][0]["entries"].size() == 2;
        };
        break;
    case Write::Settings:
        c.run = [](const std::function<void()> &arm) {
            arm();
            // As the settings page: a file it could not read, or not whole, is never saved over.
            const ApplicationSettingsLoad load = loadApplicationSettings();
            if (load.unreadable || load.invalid)
                throw QuillmarkError(load.error);
            ApplicationSettings mine = load.settings;
            mine.username = QStringLiteral("Mine");
            const ApplicationSettingsSave save =
                saveApplicationSettingsChange(load.settings, mine, load.version);
            if (!save.saved)
                throw QuillmarkError(save.error);
        };
        c.holdsMine = [](const Json &d) {
            return d["username"] == "Mine";
        };
        break;
    case Write::Streak:
        c.run = [](const std::function<void()> &arm) {
            arm();
            // As the dashboard: a streak it could not read whole is never marked over.
            const StreakLoad load = loadStreakState();
            if (!load.ok())
                throw QuillmarkError(load.error);
            saveStreakState(markAttendance(load.state, QDateTime(QDate(2024, 5, 10), QTime(9, 0))),
                            load.version);
        };
        c.holdsMine = [](const Json &d) {
            return d["currentStreak"] == 4;
        };
        break;
    }
    return c;
}

} // namespace

class TestWriteFailures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyWriteAgainstEveryFault_data();
    void everyWriteAgainstEveryFault();
};

void TestWriteFailures::everyWriteAgainstEveryFault_data()
{
    QTest::addColumn<Write>("write");
    QTest::addColumn<Fault>("fault");
    const QList<std::pair<Write, const char *>> writes = {{Write::DayEntry, "day entry"},
                                                          {Write::AddWeek, "add week"},
                                                          {Write::ProjectSettings, "project settings"},
                                                          {Write::Undo, "undo delete"},
                                                          {Write::Settings, "settings"},
                                                          {Write::Streak, "attendance"}};
    const QList<std::pair<Fault, const char *>> faults = {
        {Fault::DiskFull, "disk full"},
        {Fault::Refused, "write refused"},
        {Fault::ReadFails, "read fails"},
        {Fault::OtherProgram, "another program at the replace"},
        {Fault::LinkToFifo, "link to a FIFO"},
        {Fault::WrongType, "hand-edited wrong type"},
        {Fault::UnknownMembers, "unknown members"}};
    for (const auto &[write, writeName] : writes) {
        for (const auto &[fault, faultName] : faults) {
            QTest::addRow("%s, %s", writeName, faultName) << write << fault;
        }
    }
}

void TestWriteFailures::everyWriteAgainstEveryFault()
{
    QFETCH(Write, write);
    QFETCH(Fault, fault);
    TemporaryHome home;
    ensureDirectory(projectsDirectory(CreateMode::CreateMissing));
    ensureDirectory(systemDirectory(CreateMode::CreateMissing));
    Case c = makeCase(write, fault == Fault::UnknownMembers);
    QVERIFY(writeBytes(c.path, documentText(c.start)));
    QString fifo;
    if (fault == Fault::LinkToFifo) {
#ifdef Q_OS_UNIX
        fifo = home.path() + QStringLiteral("/pipe");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(QFile::remove(c.path));
        QVERIFY(QFile::link(fifo, c.path));
#else
        QSKIP("FIFOs are made on Unix");
#endif
    }

    bool armed = false;
    QByteArray before; // the file as the write under test finds it
    const auto arm = [&] {
        if (fault == Fault::WrongType) {
            Json spoiled = parseJsonText(readBytes(c.path));
            c.spoil(spoiled);
            QVERIFY(writeBytes(c.path, documentText(spoiled)));
        }
        if (fault != Fault::LinkToFifo)
            before = readBytes(c.path);
        armed = true;
    };
    Json theirs;
    bool theyWrote = false;
    bool failed = false;
    {
        Hook hook([&](FileOperation operation, const QString &path) {
            if (!armed || path != c.path)
                return;
            switch (fault) {
            case Fault::DiskFull:
                if (operation == FileOperation::WriteBytes)
                    throw FileWriteError(WriteProblem::DiskFull,
                                         QStringLiteral("Cannot write: The disk is full"));
                break;
            case Fault::Refused:
                if (operation == FileOperation::Write)
                    throw FileWriteError(WriteProblem::ReadOnly,
                                         QStringLiteral("Cannot write: The folder is read-only"));
                break;
            case Fault::ReadFails:
                if (operation == FileOperation::Read)
                    throw FileReadError(QStringLiteral("Cannot read: The file is in use by another program"));
                break;
            case Fault::OtherProgram:
                if (operation == FileOperation::Rename && !theyWrote) {
                    theyWrote = true;
                    theirs = parseJsonText(readBytes(c.path));
                    c.theirs(theirs);
                    QVERIFY(writeBytes(c.path, documentText(theirs)));
                }
                break;
            default:
                break;
            }
        });
        try {
            c.run(arm);
        } catch (const std::exception &) {
            failed = true;
        }
    }

    // Nothing beside the file, whatever happened.
    for (const QString &folder : {QFileInfo(c.path).absolutePath(), home.path()}) {
        for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
            QVERIFY2(!isSaveLeftoverName(name), qPrintable(name));
    }
    if (fault == Fault::LinkToFifo) {
        QVERIFY2(failed, "the fault was not said");
        QVERIFY(QFileInfo(c.path).isSymbolicLink());
        QVERIFY(!QFileInfo(fifo).isFile()); // still the FIFO: never read as empty, never written
        return;
    }
    const Json stored = parseJsonText(readBytes(c.path));
    switch (fault) {
    case Fault::DiskFull:
    case Fault::Refused:
    case Fault::ReadFails:
    case Fault::WrongType:
        QVERIFY2(failed, "the fault was not said");
        QCOMPARE(readBytes(c.path), before);
        break;
    case Fault::OtherProgram: {
        QVERIFY(theyWrote);
        // The other program's change is there, with the write's own or (refused) alone: the old
        // copy is never written over theirs.
        Json withTheirs = stored;
        c.theirs(withTheirs);
        QVERIFY2(withTheirs == stored, stored.dump().c_str());
        if (failed)
            QVERIFY2(stored == theirs, stored.dump().c_str());
        else
            QVERIFY2(c.holdsMine(stored), stored.dump().c_str());
        return;
    }
    case Fault::UnknownMembers:
        QVERIFY(!failed);
        QVERIFY(c.holdsMine(stored));
        // Every member of others is still there, in its place.
        {
            std::string missing;
            QVERIFY2(keepsMembersOfOthers(c.start, stored, missing), missing.c_str());
        }
        if (c.start.contains("weeks"))
            QVERIFY(stored["weeks"][0]["entries"][0].contains("tag"));
        return;
    case Fault::LinkToFifo:
        break;
    }
    // Once the fault has passed, the same write goes through (the undo's day was deleted by a
    // week save, the row above: it is not deleted again here).
    if (fault != Fault::WrongType && write != Write::Undo) {
        c.run([] {});
        QVERIFY(c.holdsMine(parseJsonText(readBytes(c.path))));
    }
}

QTEST_GUILESS_MAIN(TestWriteFailures)
#include "test_write_failures.moc"
