// Workspace lookups: the path texts, which folders each lookup creates, and the failures (documents
// folder unknown, a folder that cannot be created).

#include "core/errors.h"
#include "core/workspace.h"
#include "support/files.h"
#include "support/temporary_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <functional>

using namespace quillmark;
using quillmark::testing::TemporaryHome;
using quillmark::testing::writeBytes;

namespace {

using Lookup = std::function<QString()>;

// One row of the table that three tests share: a call, the path it must return and the folders it
// may leave behind.
struct NamedLookup
{
    const char *name;
    Lookup lookup;
    QString relativePath;       // after the documents folder
    // Compared as a whole list with foldersBelow(), so the entries must be in sorted order,
    // parents before their subfolders.
    QStringList createdFolders; // relative to the documents folder, on an empty documents folder
};

// A lookup added here is run by lookup(), existingFoldersAreKept() and documentsFolderUnknown()
// alike. Rows with DontCreate expect no folders at all. Note the two spellings of one name: the
// project "Site Visit" is stored as Site_Visit.json, while its report keeps the blank in "Site
// Visit_Report.pdf".
QList<NamedLookup> lookups()
{
    // Starts with a slash so that it can be put straight after the documents folder.
    const QString ws = QStringLiteral("/Quillmark");
    return {
        {"workspace, create", [] { return workspaceDirectory(CreateMode::CreateMissing); }, ws, {ws}},
        {"workspace, no creation", [] { return workspaceDirectory(CreateMode::DontCreate); }, ws, {}},
        {"projects list: projects folder",
         [] { return projectsDirectory(CreateMode::CreateMissing); },
         ws + "/projects",
         {ws, ws + "/projects"}},
        {"statistics: projects folder",
         [] { return projectsDirectory(CreateMode::DontCreate); },
         ws + "/projects",
         {}},
        {"project page: document",
         [] { return projectFilePath(QStringLiteral("Site Visit"), CreateMode::CreateMissing); },
         ws + "/projects/Site_Visit.json",
         {ws, ws + "/projects"}},
        {"week page: document",
         [] { return projectFilePath(QStringLiteral("Site Visit"), CreateMode::DontCreate); },
         ws + "/projects/Site_Visit.json",
         {}},
        {"typed underscore: same document",
         [] { return projectFilePath(QStringLiteral("site_visit"), CreateMode::DontCreate); },
         ws + "/projects/site_visit.json",
         {}},
        {"report export",
         [] { return reportFilePath(QStringLiteral("Site Visit")); },
         ws + "/exports/Site Visit_Report.pdf",
         {ws, ws + "/exports"}},
        {"exports folder, no creation",
         [] { return exportsDirectory(CreateMode::DontCreate); },
         ws + "/exports",
         {}},
        // Shown to the user with the system's separators.
        {"default export path",
         [] { return QDir::fromNativeSeparators(defaultExportPathText()); },
         ws + "/exports",
         {}},
        {"streak file",
         [] { return streakFilePath(CreateMode::CreateMissing); },
         ws + "/system/streak.json",
         {ws, ws + "/system"}},
        {"streak purge",
         [] { return streakFilePath(CreateMode::DontCreate); },
         ws + "/system/streak.json",
         {}},
        {"settings file",
         [] { return settingsFilePath(CreateMode::CreateMissing); },
         ws + "/system/settings.json",
         {ws, ws + "/system"}},
        {"system folder, no creation",
         [] { return systemDirectory(CreateMode::DontCreate); },
         ws + "/system",
         {}},
    };
}

// Every folder below `root`, relative to it, sorted.
QStringList foldersBelow(const QString &root)
{
    QStringList found;
    QDir dir(root);
    // Leaving out "." and ".." is what lets the recursion end. Plain files are not listed, so the
    // tests that place files check those separately.
    const QFileInfoList entries = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        // The leading slash lets the levels be joined by simply adding the texts: "/Quillmark" and
        // "/projects" give "/Quillmark/projects".
        const QString relative = QLatin1Char('/') + entry.fileName();
        found.append(relative);
        for (const QString &inner : foldersBelow(entry.filePath()))
            found.append(relative + inner);
    }
    // The order of a folder listing should not matter to the comparison, so the joined paths are
    // sorted again at each level.
    found.sort();
    return found;
}

// Sets the user's documents folder the way a Linux desktop does, through the user-dirs file that
// Qt reads. A failed QVERIFY here is recorded as a failure but leaves only this helper; the
// calling test goes on.
void writeUserDirs(const TemporaryHome &home, const QByteArray &line)
{
    QVERIFY(writeBytes(home.path() + QStringLiteral("/.config/user-dirs.dirs"), line + '\n'));
}

} // namespace

// Lets a data table carry the function itself, so that a test can fetch it and call it.
Q_DECLARE_METATYPE(Lookup)

class TestWorkspace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lookup_data();
    void lookup();
    // Uses the same table. The createdFolders column is not fetched there, because all three
    // subfolders exist beforehand.
    void existingFoldersAreKept_data() { lookup_data(); }
    void existingFoldersAreKept();
    void documentsFolderIsAskedEveryTime();
    void windowsKnownDocumentsFolder();
    void documentsFolderUnknown_data();
    void documentsFolderUnknown();
    void folderCannotBeCreated_data();
    void folderCannotBeCreated();
    void documentsFolderItselfIsCreated();
};

void TestWorkspace::lookup_data()
{
    QTest::addColumn<Lookup>("lookup");
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<QStringList>("createdFolders");
    for (const NamedLookup &entry : lookups())
        QTest::newRow(entry.name) << entry.lookup << entry.relativePath << entry.createdFolders;
}

void TestWorkspace::lookup()
{
    QFETCH(Lookup, lookup);
    QFETCH(QString, relativePath);
    QFETCH(QStringList, createdFolders);

    TemporaryHome home;
    const QString documents = home.documents();
    // Guards the rest of the test: the lookups create folders, and these must end up inside the
    // temporary home.
    QVERIFY(documents.startsWith(home.path()));

    // The fetched variable hides the test method of the same name, so this calls the function from
    // the row.
    QCOMPARE(lookup(), documents + relativePath);
    // The full list is compared, so a folder too many fails just as one too few does. The report
    // export, for example, may create exports but not projects or system.
    QCOMPARE(foldersBelow(documents), createdFolders);
    // Asking again changes nothing and gives the same text.
    QCOMPARE(lookup(), documents + relativePath);
    QCOMPARE(foldersBelow(documents), createdFolders);
}

void TestWorkspace::existingFoldersAreKept()
{
    QFETCH(Lookup, lookup);
    QFETCH(QString, relativePath);

    TemporaryHome home;
    const QString documents = home.documents();
    const QString ws = documents + QStringLiteral("/Quillmark");
    // Fills the three subfolders with a file each, so that a lookup which removed or replaced a
    // folder would be noticed by the lost file.
    for (const char *folder : {"/projects", "/system", "/exports"}) {
        QVERIFY(QDir().mkpath(ws + QLatin1String(folder)));
        QVERIFY(writeBytes(ws + QLatin1String(folder) + QStringLiteral("/keep.json"), "x"));
    }
    QCOMPARE(lookup(), documents + relativePath);
    for (const char *folder : {"/projects", "/system", "/exports"})
        QVERIFY(QFile::exists(ws + QLatin1String(folder) + QStringLiteral("/keep.json")));
    // Nothing may be added to the existing tree either, whichever mode the row uses.
    QCOMPARE(foldersBelow(documents),
             QStringList({"/Quillmark", "/Quillmark/exports", "/Quillmark/projects", "/Quillmark/system"}));
}

void TestWorkspace::documentsFolderIsAskedEveryTime()
{
    TemporaryHome home;
    // Asked without creation, so that Documents/Quillmark stays absent and the last check on the
    // first home can show that only the new place was used.
    const QString first = projectsDirectory(CreateMode::DontCreate);
    QCOMPARE(first, home.path() + QStringLiteral("/Documents/Quillmark/projects"));

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The setting changes while the program runs. A documents path remembered from the first call
    // would make the next comparison fail.
    writeUserDirs(home, "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"");
#else
    setDocumentsFolderOverride(home.path() + QStringLiteral("/Papers"));
#endif
    QCOMPARE(projectsDirectory(CreateMode::CreateMissing),
             home.path() + QStringLiteral("/Papers/Quillmark/projects"));
    QVERIFY(QFileInfo(home.path() + QStringLiteral("/Papers/Quillmark/projects")).isDir());
    QVERIFY(!QFileInfo::exists(home.path() + QStringLiteral("/Documents/Quillmark")));

    // A second home while the first still exists: the answer has to follow the newer one, back to
    // its plain Documents folder.
    TemporaryHome other;
    QCOMPARE(documentsDirectory(), other.path() + QStringLiteral("/Documents"));
}

// Without a test's override, Windows names the user's Documents known folder: an absolute path
// with a drive, which the workspace lies in.
void TestWorkspace::windowsKnownDocumentsFolder()
{
#ifdef Q_OS_WIN
    const std::optional<QString> before = documentsFolderOverride();
    // From here to the restoring call the user's real Documents folder is in force, so the
    // workspace is asked for with DontCreate and nothing is written there.
    setDocumentsFolderOverride(std::nullopt);
    const QString documents = documentsDirectory();
    const QString workspace = workspaceDirectory(CreateMode::DontCreate);
    // Restored before the first check, because a failed QVERIFY returns at once and would leave
    // the later tests with the changed setting.
    setDocumentsFolderOverride(before);
    // The second character must be the colon after the drive letter, as in "C:/", which rules out
    // a path that is absolute but has no drive.
    QVERIFY2(QDir::isAbsolutePath(documents) && documents.at(1) == QLatin1Char(':'), qPrintable(documents));
    QCOMPARE(workspace, documents + QStringLiteral("/Quillmark"));
    QCOMPARE(defaultExportPathText(),
             QDir::toNativeSeparators(documents + QStringLiteral("/Quillmark/exports")));
    QVERIFY(defaultExportPathText().contains(QLatin1Char('\\')));
    QVERIFY(!defaultExportPathText().contains(QLatin1Char('/')));
#else
    QSKIP("the known-folder service is Windows'");
#endif
}

// Runs each lookup twice, with a relative documents folder and with an empty one. The modes make
// no difference: also the calls that create nothing must refuse, since a relative path would
// depend on the current folder.
void TestWorkspace::documentsFolderUnknown_data()
{
    QTest::addColumn<QByteArray>("relativeDocuments");
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<Lookup>("lookup");

    for (const NamedLookup &entry : lookups()) {
        QTest::addRow("relative, %s", entry.name)
            << QByteArray("relative/docs") << QByteArray() << entry.lookup;
        QTest::addRow("empty, %s", entry.name) << QByteArray("") << QByteArray() << entry.lookup;
    }
    // The null first column leaves the documents setting alone, so that only HOME makes the folder
    // relative.
    QTest::newRow("relative home") << QByteArray() << QByteArray("relative-home")
                                   << Lookup([] { return projectsDirectory(CreateMode::CreateMissing); });
}

void TestWorkspace::documentsFolderUnknown()
{
    QFETCH(QByteArray, relativeDocuments);
    QFETCH(QByteArray, home);
    QFETCH(Lookup, lookup);

    TemporaryHome temporaryHome;
    // Tests for null and not for empty, so that the rows with an empty text still reach the
    // helper.
    if (!relativeDocuments.isNull())
        temporaryHome.makeDocumentsFolderRelative(relativeDocuments);
    if (!home.isEmpty()) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
        // Set after the temporary home has been built, so that this value is the one the lookup
        // sees.
        qputenv("HOME", home);
#else
        QSKIP("the documents folder follows HOME on Linux only");
#endif
    }

    const QString before = QDir::currentPath();
    QVERIFY_THROWS_EXCEPTION(DocumentsFolderUnknownError, lookup());
    QVERIFY_THROWS_EXCEPTION(DocumentsFolderUnknownError, documentsDirectory());
    // Nothing was created relative to the current folder.
    QVERIFY(!QFileInfo::exists(before + QStringLiteral("/relative")));
    // The names checked are the first parts of the relative paths in the table; a folder created
    // by mistake would begin with one of them.
    QVERIFY(!QFileInfo::exists(before + QStringLiteral("/relative-home")));
    QVERIFY(!QFileInfo::exists(before + QStringLiteral("/Quillmark")));
}

// Puts a plain file at the workspace itself or at one of its subfolders. In the first two rows the
// blocked folder is a parent of the one asked for.
void TestWorkspace::folderCannotBeCreated_data()
{
    QTest::addColumn<QString>("fileInTheWay"); // relative to the documents folder
    QTest::addColumn<Lookup>("lookup");

    QTest::newRow("workspace is a file, projects")
        << "/Quillmark" << Lookup([] { return projectsDirectory(CreateMode::CreateMissing); });
    QTest::newRow("workspace is a file, streak")
        << "/Quillmark" << Lookup([] { return streakFilePath(CreateMode::CreateMissing); });
    QTest::newRow("projects is a file, project page")
        << "/Quillmark/projects"
        << Lookup([] { return projectFilePath(QStringLiteral("Site Visit"), CreateMode::CreateMissing); });
    QTest::newRow("system is a file, settings")
        << "/Quillmark/system" << Lookup([] { return settingsFilePath(CreateMode::CreateMissing); });
    QTest::newRow("exports is a file, report")
        << "/Quillmark/exports" << Lookup([] { return reportFilePath(QStringLiteral("Site Visit")); });
}

void TestWorkspace::folderCannotBeCreated()
{
    QFETCH(QString, fileInTheWay);
    QFETCH(Lookup, lookup);

    TemporaryHome home;
    const QString documents = home.documents();
    // Creates only the folders above the blocking file. For "/Quillmark/projects" that is the
    // workspace, for "/Quillmark" just the documents folder.
    QVERIFY(QDir().mkpath(QFileInfo(documents + fileInTheWay).path()));
    QVERIFY(writeBytes(documents + fileInTheWay, "x"));

    // Caught by hand and not with the throwing macro, because the text of the message is checked
    // as well.
    try {
        lookup();
        QFAIL("the lookup did not fail");
    } catch (const QuillmarkError &error) {
        const QString message = error.message();
        // Only the part common to all rows is compared here, since the folder that was asked for
        // differs from row to row.
        QVERIFY2(message.startsWith(QStringLiteral("Cannot create folder ") +
                                    QDir::toNativeSeparators(documents + QStringLiteral("/Quillmark"))),
                 qPrintable(message));
        // The end must name the actual obstacle. For the streak lookup that is the file Quillmark,
        // although the folder wanted was Quillmark/system.
        QVERIFY2(message.endsWith(QDir::toNativeSeparators(documents + fileInTheWay) +
                                  QStringLiteral(" is a file, not a folder")),
                 qPrintable(message));
    }
    // The failed lookup must not have replaced the user's file with a folder.
    QVERIFY(QFileInfo(documents + fileInTheWay).isFile());
}

void TestWorkspace::documentsFolderItselfIsCreated()
{
    TemporaryHome home;
    const QString documents = home.documents();
    // With the documents folder gone too, the lookup has three levels to create: Documents,
    // Quillmark and system.
    QVERIFY(QDir(documents).removeRecursively());
    QCOMPARE(systemDirectory(CreateMode::CreateMissing), documents + QStringLiteral("/Quillmark/system"));
    QVERIFY(QFileInfo(documents + QStringLiteral("/Quillmark/system")).isDir());
}

// Supplies main() with a QCoreApplication, so the tests need no display. The moc file is included
// below because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestWorkspace)
#include "test_workspace.moc"
