// The naming rule between display names and project document file names, the listing of the
// projects folder, and the names the New Project dialog refuses.

#include "core/project_names.h"
#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

using namespace quillmark;

// Converts names both ways, lists real folders and puts candidate names to the refusal check. Each
// of these works on plain names or paths, so no window and no settings are needed. A slot ending
// in _data fills a table, and the slot of the same name without that ending is run by Qt Test once
// for each row. The two conversions are not exact inverses, and the tables pin down where a name
// fails to come back. The refusal table covers names that would be lost that way, that would lead
// out of the folder or that would grow too long. Tests that need files make a temporary folder of
// their own, so the slots do not depend on each other.
class TestProjectNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fileNameFromDisplayName_data();
    void fileNameFromDisplayName();
    void displayNameFromFileName_data();
    void displayNameFromFileName();
    void listing_data();
    void listing();
    void listingKeepsTheFolderOrder();
    void listingOfAMissingFolderIsEmpty();
    void nameProblems_data();
    void nameProblems();
};

void TestProjectNames::fileNameFromDisplayName_data()
{
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("fileName");

    QTest::newRow("blank") << "Site Visit"
                           << "Site_Visit.json";
    QTest::newRow("underscore kept") << "site_visit"
                                     << "site_visit.json";
    QTest::newRow("case kept") << "ALPHA beta"
                               << "ALPHA_beta.json";
    // The outer blanks become underscores like the inner one; trimming first would give
    // "Site_Visit.json", the document of another project.
    QTest::newRow("not trimmed") << " Site Visit "
                                 << "_Site_Visit_.json";
    QTest::newRow("two blanks") << "a  b"
                                << "a__b.json";
    // A tab and a no-break space stay as they are, so a replacement of white space in general
    // would break this row.
    QTest::newRow("only U+0020 mapped")
        << QStringLiteral("a\tb\u00a0c") << QStringLiteral("a\tb\u00a0c.json");
    QTest::newRow("non-ASCII") << QStringLiteral("Caf\u00e9 \u5de5\u7a0b")
                               << QStringLiteral("Caf\u00e9_\u5de5\u7a0b.json");
    // The extension is added without looking at the end of the name, which is how a file with a
    // double extension comes about.
    QTest::newRow("already .json") << "x.json"
                                   << "x.json.json";
    // With the extension added, the two dots are the start of an ordinary file name and no longer
    // the step to the parent folder.
    QTest::newRow("dots") << ".."
                          << "...json";
}

void TestProjectNames::fileNameFromDisplayName()
{
    QFETCH(QString, displayName);
    QFETCH(QString, fileName);
    QCOMPARE(projectFileName(displayName), fileName);
}

void TestProjectNames::displayNameFromFileName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("fileNameAgain");

    // The third column is the document the listed name opens: the same file, except where the
    // rule cannot give it back.
    QTest::newRow("Site Visit") << "Site_Visit.json"
                                << "Site Visit"
                                << "Site_Visit.json";
    // An underscore that was typed cannot be told from one that stood for a blank, so the list
    // shows a blank. Mapping that blank forward again still reaches the same file.
    QTest::newRow("typed with underscore") << "site_visit.json"
                                           << "site visit"
                                           << "site_visit.json";
    // Both extensions go, leaving "x", and "x" opens x.json: the listed name leads to a different
    // file from the one it was made from.
    QTest::newRow("every .json removed") << "x.json.json"
                                         << "x"
                                         << "x.json";
    // The text is removed wherever it stands, not just at the end: "a.jsonb.json" loses two pieces
    // and "a" and "b" close up to "ab".
    QTest::newRow(".json inside") << "a.jsonb.json"
                                  << "ab"
                                  << "ab.json";
    QTest::newRow("case kept") << "Notes_2024.json"
                               << "Notes 2024"
                               << "Notes_2024.json";
    QTest::newRow("non-ASCII") << QStringLiteral("\u00dcbung_\u00e9t\u00e9.json")
                               << QStringLiteral("\u00dcbung \u00e9t\u00e9")
                               << QStringLiteral("\u00dcbung_\u00e9t\u00e9.json");
    // The match is case-sensitive, so ".JSON" is part of the name and the way back is exact.
    QTest::newRow("upper-case extension stays") << "a.JSON.json"
                                                << "a.JSON"
                                                << "a.JSON.json";
}

void TestProjectNames::displayNameFromFileName()
{
    QFETCH(QString, fileName);
    QFETCH(QString, displayName);
    QFETCH(QString, fileNameAgain);
    // The namespace must be written out, because the slot of the same name hides the function
    // inside this class.
    QCOMPARE(quillmark::displayNameFromFileName(fileName), displayName);
    QCOMPARE(projectFileName(displayName), fileNameAgain);
}

void TestProjectNames::listing_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("displayNames"); // in any order here; the order has its own test

    QTest::newRow("empty") << QStringList() << QStringList() << QStringList();
    QTest::newRow("projects") << QStringList{"Site_Visit.json", "Alpha.json"} << QStringList()
                              << QStringList{"Site Visit", "Alpha"};
    // Two files only where names that differ in letter case are two files (not on Windows, macOS).
    const QTemporaryDir probe;
    if (!quillmark::testing::fileNamesIgnoreCase(probe.path()))
        QTest::newRow("names that differ only in case")
            << QStringList{"Site_Visit.json", "site_visit.json"} << QStringList()
            << QStringList{"Site Visit", "site visit"};
    // Only names that end in lower-case ".json" count; "a.json.bak" and "b.json~" contain it but
    // go on after it.
    QTest::newRow("upper-case extension and other files")
        << QStringList{"notes.JSON", "notes.Json", "readme.txt", "a.json.bak", "b.json~", "Kept.json"}
        << QStringList() << QStringList{"Kept"};
    QTest::newRow("folders are not projects")
        << QStringList{"Kept.json"} << QStringList{"old.json", "archive"} << QStringList{"Kept"};
    // Two files may give the same display name; the list keeps both and does not merge them.
    QTest::newRow("double extension")
        << QStringList{"x.json.json", "x.json"} << QStringList() << QStringList{"x", "x"};
    // On Unix, QDir leaves out names that begin with a dot unless it is asked for them, so this
    // row fails if the listing relies on its default filter.
    QTest::newRow("hidden files are listed")
        << QStringList{".hidden.json"} << QStringList() << QStringList{".hidden"};
    QTest::newRow("temporary file of an unfinished save")
        << QStringList{"Site_Visit.json.aB3xYz"} << QStringList() << QStringList();
}

void TestProjectNames::listing()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, folders);
    QFETCH(QStringList, displayNames);

    QTemporaryDir dir;
    for (const QString &name : files) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{}");
    }
    for (const QString &name : folders)
        QVERIFY(QDir(dir.path()).mkdir(name));
    // A folder named like a project holding a project of its own is not descended into.
    QDir(dir.path()).mkpath(QStringLiteral("nested"));
    // This file is there in each row, even "empty", so a listing that went into subfolders would
    // show an extra "Inner" everywhere.
    QFile inner(dir.filePath(QStringLiteral("nested/Inner.json")));
    QVERIFY(inner.open(QIODevice::WriteOnly));

    QStringList listed = listProjectDisplayNames(dir.path());
    // The listing comes in the folder's order, which differs between file systems, so both sides
    // are sorted before they are compared.
    listed.sort();
    displayNames.sort();
    QCOMPARE(listed, displayNames);
}

void TestProjectNames::listingKeepsTheFolderOrder()
{
    QTemporaryDir dir;
    // With this many files, sorting by name would put Project_10 before Project_2, which shows up
    // wherever the file system itself does not sort. The files stay empty, since the listing goes
    // by name alone.
    for (int i = 0; i < 40; ++i) {
        QFile file(dir.filePath(QStringLiteral("Project_%1.json").arg(i)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The file system's own order, read without Qt.
    QStringList expected;
    for (const auto &entry : std::filesystem::directory_iterator(dir.path().toStdString()))
        expected.append(
            quillmark::displayNameFromFileName(QString::fromStdString(entry.path().filename().string())));

    // Neither side is sorted here: the test expects two readings of an unchanged folder to give
    // the same order.
    QCOMPARE(listProjectDisplayNames(dir.path()), expected);
    QCOMPARE(listProjectFileNames(dir.path()).size(), 40);
}

void TestProjectNames::listingOfAMissingFolderIsEmpty()
{
    QTemporaryDir dir;
    QVERIFY(listProjectDisplayNames(dir.filePath(QStringLiteral("missing"))).isEmpty());
}

void TestProjectNames::nameProblems_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("refused");

    QTest::newRow("plain") << "Site Visit" << false;
    QTest::newRow("underscore") << "site_visit" << false;
    QTest::newRow("non-ASCII") << QStringLiteral("Caf\u00e9 \u00fcber \u5de5\u7a0b") << false;
    // The rocket lies outside the 16-bit range, so QString holds it as two surrogates; a check
    // made on single QChars must not refuse either half.
    QTest::newRow("emoji") << QStringLiteral("Launch \U0001F680") << false;
    QTest::newRow("dot") << "." << false;      // stored as "..json", a file in the projects folder
    QTest::newRow("dot dot") << ".." << false; // stored as "...json"
    QTest::newRow("slash") << "a/b" << true;
    QTest::newRow("leading slash") << "/etc" << true;
    QTest::newRow("relative step") << "../outside" << true;
    QTest::newRow("backslash") << "a\\b" << true;
    QTest::newRow("windows step") << "..\\outside" << true;
    QTest::newRow("line break") << "a\nb" << true;
    QTest::newRow("tab") << "a\tb" << true;
    // Built from a QChar because a plain literal turned into a QString would end at the NUL and
    // test an empty name instead.
    QTest::newRow("nul") << QString(QChar(0)) + QStringLiteral("x") << true;
    // U+007F and the U+0085 of the next row are control characters above U+0020, so a test for
    // codes below the blank would miss them.
    QTest::newRow("delete") << QStringLiteral("a\u007fb") << true;
    QTest::newRow("C1 control") << QStringLiteral("a\u0085b") << true;
    // The list would show "x.json" as "x", and "a.json b" as "a b".
    QTest::newRow("ends in .json") << "x.json" << true;
    QTest::newRow(".json inside") << "a.json b" << true;
    // Accepted because only the lower-case extension is removed for the list: x.JSON.json is shown
    // as "x.JSON" again.
    QTest::newRow("other case") << "x.JSON" << false;
    // Both the document and the report ("<name>_Report.pdf", 11 bytes more) must fit 255 bytes.
    QTest::newRow("244 bytes") << QString(244, QLatin1Char('a')) << false;
    // 245 + 11 = 256, one byte over the limit.
    QTest::newRow("245 bytes") << QString(245, QLatin1Char('a')) << true;
    // The limit counts UTF-8 bytes: 122 letters of two bytes make 244, and the next row's 123 make
    // 246, although 123 characters would look short enough.
    QTest::newRow("122 two-byte letters") << QString(122, QChar(0x00e9)) << false;
    QTest::newRow("123 two-byte letters") << QString(123, QChar(0x00e9)) << true;
}

void TestProjectNames::nameProblems()
{
    QFETCH(QString, name);
    QFETCH(bool, refused);
    const std::optional<QString> problem = projectNameProblem(name);
    // No value means that the name is accepted; a refusal must also bring a text to show.
    QCOMPARE(problem.has_value(), refused);
    if (problem)
        QVERIFY(!problem->isEmpty());
}

// This main creates a QCoreApplication, so the tests run without a display. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestProjectNames)
#include "test_project_names.moc"
