// The one writer: a save failed at each of its steps leaves the old bytes and nothing beside them;
// the replace finds another program's write that lands while the new bytes are written, and a save
// that reads and merges runs again on it; links are followed; what is not a regular file is never
// read nor written; and what killed saves left is removed, but never a running save's file.

#include "core/errors.h"
#include "core/file_access.h"
#include "core/file_replace.h"
#include "core/json_file.h"
#include "core/project_document.h"
#include "core/week_change.h"
#include "core/workspace.h"
#include "support/files.h"
#include "support/temporary_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <functional>
#include <nlohmann/json.hpp>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace quillmark;
using quillmark::testing::readBytes;
using quillmark::testing::TemporaryHome;
using quillmark::testing::writeBytes;
using Json = nlohmann::ordered_json;

namespace {

// Sets a file access hook for the lifetime of the object.
struct Hook
{
    explicit Hook(FileAccessHook hook) { setFileAccessHook(std::move(hook)); }
    ~Hook() { setFileAccessHook({}); }
};

bool isStep(FileOperation operation)
{
    return operation == FileOperation::WriteBytes || operation == FileOperation::Flush ||
           operation == FileOperation::Sync || operation == FileOperation::Rename;
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

class TestFileReplace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every step of a save (write, flush, sync, rename) failing in turn, as on a full disk: the file
    // holds the old bytes, nothing is left beside it, and the message says why in plain words.
    void aSaveFailedAtAnyStepKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("failAt"); // the step that fails, from 1
        QTest::addColumn<bool>("existed");
        for (int step = 1; step <= 4; ++step) {
            QTest::addRow("step %d, replacing", step) << step << true;
            QTest::addRow("step %d, creating", step) << step << false;
        }
    }
    void aSaveFailedAtAnyStepKeepsTheOldFile()
    {
        QFETCH(int, failAt);
        QFETCH(bool, existed);
        TemporaryHome home;
        const QString path = home.path() + QStringLiteral("/doc.json");
        if (existed)
            QVERIFY(writeBytes(path, "old"));
        int steps = 0;
        {
            Hook hook([&](FileOperation operation, const QString &) {
                if (isStep(operation) && ++steps == failAt)
                    throw FileWriteError(WriteProblem::DiskFull,
                                         QStringLiteral("Cannot write doc.json: ") +
                                             FileWriteError::words(WriteProblem::DiskFull));
            });
            try {
                writeFileAtomically(path, "new",
                                    existed ? FileVersion::of(QByteArray("old"))
                                            : FileVersion::of(std::nullopt));
                QFAIL("the save did not fail");
            } catch (const FileWriteError &error) {
                QCOMPARE(error.problem(), WriteProblem::DiskFull);
                QVERIFY2(error.message().endsWith(QStringLiteral("The disk is full")),
                         qPrintable(error.message()));
            }
        }
        QCOMPARE(steps, failAt);
        if (existed)
            QCOMPARE(readBytes(path), QByteArray("old"));
        QCOMPARE(entries(home.path()), existed ? QStringList{QStringLiteral("doc.json")} : QStringList());
        // The next save goes through.
        writeFileAtomically(path, "new");
        QCOMPARE(readBytes(path), QByteArray("new"));
    }

    // Another program writes the file while the save is on its way (between the save's read and
    // its rename): the replace finds it, puts it back and writes nothing.
    void anotherProgramsWriteAtTheReplaceIsKept_data()
    {
        QTest::addColumn<bool>("existed");
        QTest::newRow("the file was there") << true;
        QTest::newRow("no file was there") << false;
    }
    void anotherProgramsWriteAtTheReplaceIsKept()
    {
        QFETCH(bool, existed);
        TemporaryHome home;
        const QString path = home.path() + QStringLiteral("/doc.json");
        if (existed)
            QVERIFY(writeBytes(path, "read"));
        const FileVersion read =
            existed ? FileVersion::of(QByteArray("read")) : FileVersion::of(std::nullopt);
        {
            Hook hook([&](FileOperation operation, const QString &) {
                if (operation == FileOperation::Rename)
                    QVERIFY(writeBytes(path, "theirs"));
            });
            QVERIFY_THROWS_EXCEPTION(ChangedDuringSaveError, writeFileAtomically(path, "mine", read));
        }
        QCOMPARE(readBytes(path), QByteArray("theirs"));
        QCOMPARE(entries(home.path()), QStringList{QStringLiteral("doc.json")});
        // Without a change meanwhile the same conditional save lands.
        writeFileAtomically(path, "mine", FileVersion::of(QByteArray("theirs")));
        QCOMPARE(readBytes(path), QByteArray("mine"));
    }

    // The week page's save when another program changes day 4 while the save of day 1 is being
    // written: the save runs again on the new copy, and both changes are in the file.
    void aSaveRacedByAnotherProgramMergesIntoItsCopy()
    {
        TemporaryHome home;
        Json document = newProjectDocument(QStringLiteral("Race"));
        document.erase("entries");
        Json week = newWeekRecord(1);
        for (int day = 1; day <= 4; ++day)
            week["entries"].push_back(
                Json{{"day", day}, {"date", "04-03-2024"}, {"hours", 8}, {"title", "T"}});
        document["weeks"] = Json::array({week});
        const QString path = projectFilePath(QStringLiteral("Race"), CreateMode::CreateMissing);
        writeJsonFile(path, document);
        const StoredWeek read = readStoredWeekVersion(QStringLiteral("Race"), 1);

        const DayEntryInput input{
            QStringLiteral("05-03-2024"), QStringLiteral("6"), QStringLiteral("Mine"), {}, {}};
        const WeekChange change = replaceEntryChange(*read.week, 0, input);
        WeekData proposed = *read.week;
        change(proposed);
        Json theirs = document;
        theirs["weeks"][0]["entries"][3]["title"] = "Theirs";
        bool raced = false;
        WeekSave save;
        {
            Hook hook([&](FileOperation operation, const QString &) {
                if (operation == FileOperation::Rename && !raced) {
                    raced = true;
                    QVERIFY(writeBytes(path, documentText(theirs)));
                }
            });
            save = saveWeekChange(QStringLiteral("Race"), 1, read.version, proposed, change);
        }
        QVERIFY(raced);
        QVERIFY(save.changedElsewhere);
        const Json stored = readJsonFile(path);
        QCOMPARE(stored["weeks"][0]["entries"][0]["title"].get<std::string>(), std::string("Mine"));
        QCOMPARE(stored["weeks"][0]["entries"][3]["title"].get<std::string>(), std::string("Theirs"));
        QCOMPARE(entries(QFileInfo(path).absolutePath()), QStringList{QStringLiteral("Race.json")});
    }

    // A link to a regular file is written through (the link stays a link); a link to anything else
    // is neither read as an empty document nor written.
    void linksAndWhatIsNotARegularFile_data()
    {
        QTest::addColumn<QString>(
            "target"); // what the link names: "file", "fifo", "folder", "loop", "dangling"
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("writable");
        QTest::newRow("link to a file") << "file" << true << true;
        QTest::newRow("link to a link to a file") << "file2" << true << true;
        QTest::newRow("link to a FIFO") << "fifo" << false << false;
        QTest::newRow("link to a folder") << "folder" << false << false;
        QTest::newRow("loop of links") << "loop" << false << false;
        QTest::newRow("link to nothing") << "dangling" << true << true;
    }
    void linksAndWhatIsNotARegularFile()
    {
#ifdef Q_OS_UNIX
        QFETCH(QString, target);
        QFETCH(bool, readable);
        QFETCH(bool, writable);
        TemporaryHome home;
        const QString folder = home.path();
        const QString link = folder + QStringLiteral("/P.json");
        QString named;
        if (target == QLatin1String("file") || target == QLatin1String("file2")) {
            QVERIFY(writeBytes(folder + QStringLiteral("/real.json"), "{}"));
            named = folder + QStringLiteral("/real.json");
            if (target == QLatin1String("file2")) {
                QVERIFY(QFile::link(named, folder + QStringLiteral("/middle.json")));
                named = folder + QStringLiteral("/middle.json");
            }
        } else if (target == QLatin1String("fifo")) {
            named = folder + QStringLiteral("/pipe");
            QCOMPARE(::mkfifo(QFile::encodeName(named).constData(), 0600), 0);
        } else if (target == QLatin1String("folder")) {
            named = folder + QStringLiteral("/dir");
            QVERIFY(QDir().mkdir(named));
        } else if (target == QLatin1String("loop")) {
            named = folder + QStringLiteral("/other.json");
            QVERIFY(QFile::link(link, named));
        } else {
            named = folder + QStringLiteral("/gone.json");
        }
        QVERIFY(QFile::link(named, link));

        if (readable) {
            readFileIfExists(link);
        } else {
            QVERIFY_THROWS_EXCEPTION(FileReadError, readFileIfExists(link));
        }
        if (writable) {
            writeFileAtomically(link, "[]");
            QVERIFY(QFileInfo(link).isSymbolicLink());
            QCOMPARE(readBytes(link), QByteArray("[]"));
        } else {
            try {
                writeFileAtomically(link, "[]");
                QFAIL("written through");
            } catch (const FileWriteError &error) {
                QCOMPARE(error.problem(), WriteProblem::NotRegularFile);
            }
            QVERIFY(QFileInfo(link).isSymbolicLink());
            if (target == QLatin1String("folder"))
                QVERIFY(QFileInfo(named).isDir());
        }
        // Nothing is left beside the link or its target.
        for (const QString &entry : entries(folder))
            QVERIFY2(!isSaveLeftoverName(entry), qPrintable(entry));
#else
        QSKIP("symbolic links and FIFOs of this kind are made on Unix");
#endif
    }

    void aReadOnlyFolderIsSaidInPlainWords()
    {
#ifdef Q_OS_UNIX
        if (geteuid() == 0)
            QSKIP("folder permissions do not bind the superuser");
        TemporaryHome home;
        const QString folder = home.path() + QStringLiteral("/locked");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/doc.json");
        QVERIFY(writeBytes(path, "old"));
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        try {
            writeFileAtomically(path, "new");
            QFAIL("written into a read-only folder");
        } catch (const FileWriteError &error) {
            QCOMPARE(error.problem(), WriteProblem::ReadOnly);
            QVERIFY2(error.message().endsWith(QStringLiteral("The folder is read-only")),
                     qPrintable(error.message()));
        }
        QFile::setPermissions(folder,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(readBytes(path), QByteArray("old"));
#else
        QSKIP("Windows has no read-only folder that stops writes into it");
#endif
    }

    // A save keeps the mode of the file it replaces.
    void theFileKeepsItsPermissions()
    {
#ifdef Q_OS_UNIX
        TemporaryHome home;
        const QString path = home.path() + QStringLiteral("/doc.json");
        QVERIFY(writeBytes(path, "old"));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
        writeFileAtomically(path, "new");
        struct stat status
        {
        };
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
        QCOMPARE(status.st_mode & 0777, mode_t(0640));
#else
        QSKIP("modes are a Unix matter");
#endif
    }

    void setAsideKeepsTheFileUnderANameThatSaysSo()
    {
        TemporaryHome home;
        const QString path = home.path() + QStringLiteral("/settings.json");
        QVERIFY(writeBytes(path, "{\"weeklyHoursGoal\": \"40\"}"));
        const QString first = setAsideUnreadableFile(path);
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY2(QFileInfo(first).fileName().startsWith(QStringLiteral("settings.unreadable-")),
                 qPrintable(first));
        QVERIFY(first.endsWith(QStringLiteral(".json")));
        QCOMPARE(readBytes(first), QByteArray("{\"weeklyHoursGoal\": \"40\"}"));
        // A second one in the same second gets a name of its own.
        QVERIFY(writeBytes(path, "x"));
        const QString second = setAsideUnreadableFile(path);
        QVERIFY(second != first);
        QCOMPARE(readBytes(second), QByteArray("x"));
        QVERIFY(!isSaveLeftoverName(QFileInfo(first).fileName()));
    }

    void leftoverNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("leftover");
        QTest::newRow("project") << "Site_Visit.json.aB3dE9" << true;
        QTest::newRow("settings") << "settings.json.XyZ012" << true;
        QTest::newRow("report") << "Site Visit_Report.pdf.Qw3rty" << true;
        QTest::newRow("a document") << "Site_Visit.json" << false;
        QTest::newRow("five letters") << "Site_Visit.json.aB3dE" << false;
        QTest::newRow("set aside") << "settings.unreadable-2027-01-03T10-15-00.json" << false;
        QTest::newRow("another kind of file") << "notes.txt.aB3dE9" << false;
    }
    void leftoverNames()
    {
        QFETCH(QString, name);
        QTEST(isSaveLeftoverName(name), "leftover");
    }
};

QTEST_GUILESS_MAIN(TestFileReplace)
#include "test_file_replace.moc"
