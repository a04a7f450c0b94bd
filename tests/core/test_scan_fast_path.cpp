// The statistics scan's fast reader against the exact one: over the fixture documents, generated
// workspaces and a table of odd documents, both scans must give the same figures and the same
// diagnostic lines; the fast reader must take the plain documents and leave every odd one to the
// exact reader. And the newest day entries kept as the scan goes are those of a full stable sort.

#include "core/scan_fast_path.h"
#include "core/scan_newest.h"
#include "core/workspace_statistics.h"
#include "support/diagnostic_lines.h"
#include "support/files.h"
#include "support/temporary_home.h"
#include "testkit/workspace_generator.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <algorithm>

using namespace quillmark;
using quillmark::testing::readBytes;
using quillmark::testing::writeBytes;

namespace {

// What one scan produced: its figures and the diagnostic lines written while it ran. Keeping them
// together lets compareScans hold the two scans to the same output as well as the same numbers.
struct Run
{
    WorkspaceStatistics statistics;
    QStringList lines;
};

template <class Scan> Run run(Scan scan, const QString &folder)
{
    // The collector has to exist before the scan starts, or the scan's messages would be missed.
    // Each call makes its own, so the lines of one scan do not mix with those of the other.
    const testing::DiagnosticLines diagnostics;
    Run result;
    result.statistics = scan(folder, nullptr);
    result.lines = diagnostics.lines();
    return result;
}

// Every figure as text, so that a difference shows where it is.
QStringList describe(const WorkspaceStatistics &s)
{
    QStringList lines{QStringLiteral("projects %1, hours %2, tasks %3")
                          .arg(s.totalProjects)
                          .arg(s.totalHours)
                          .arg(s.totalTasks)};
    // Seventeen significant digits tell any two doubles apart, so shares that differ only in the
    // last bit still give different text.
    for (const DistributionEntry &e : s.hoursDistribution)
        lines.append(QStringLiteral("share %1=%2").arg(e.label).arg(e.value, 0, 'g', 17));
    // The entries are printed in their stored order, so two tied entries that changed places show
    // up as a difference. Both the date text and the parsed instant are included, since either
    // could differ alone.
    for (const ActivityEntry &e : s.recentActivity)
        lines.append(QStringLiteral("activity %1|%2|%3|%4|%5")
                         .arg(e.projectName, e.taskTitle, e.dateStr)
                         .arg(e.hours)
                         .arg(e.dateObj.toMSecsSinceEpoch()));
    return lines;
}

// Scans `folder` both ways and compares everything; returns the fast scan's result.
Run compareScans(const QString &folder)
{
    const Run reference = run(detail::scanProjectsFolderReference, folder);
    const Run fast = run(scanProjectsFolder, folder);
    // On failure QCOMPARE and QVERIFY leave the enclosing function with a bare return, which a
    // function returning Run cannot have, so they sit in a lambda without a result. A failure
    // therefore ends only the lambda: compareScans still returns, and a caller that loops must ask
    // QTest whether the test has failed.
    [&] {
        // The texts are compared first because their failure message names the differing line,
        // while the equality check after it can only say that something differs.
        QCOMPARE(describe(fast.statistics), describe(reference.statistics));
        QVERIFY(fast.statistics == reference.statistics);
        QCOMPARE(fast.lines, reference.lines);
    }();
    return fast;
}

// Name and date go between the quotes as they are, so they must already be valid inside a JSON
// text.
QByteArray plainProject(const QByteArray &name, const QByteArray &date, int hours)
{
    return "{\"projectName\": \"" + name +
           "\", \"weeks\": [{\"week\": 1, \"entries\": [{\"day\": 1, \"date\": \"" + date +
           "\", \"hours\": " + QByteArray::number(hours) + ", \"title\": \"Plain\"}]}]}";
}

// A document with one week of the given entries (JSON texts).
QByteArray withEntries(const QByteArrayList &entries)
{
    // The fixed name "Odd" also serves as an anchor: several callers replace it, or add members
    // next to it, in the finished bytes.
    return "{\"projectName\": \"Odd\", \"weeks\": [{\"entries\": [" + entries.join(", ") + "]}]}";
}

// The arguments are raw JSON, so texts must bring their own quotes. This is how a row gives a
// member the wrong type: entry("\"8\"") writes hours as a text, entry("null") as null.
QByteArray entry(const QByteArray &hours, const QByteArray &date = "\"05-03-2024\"",
                 const QByteArray &title = "\"T\"")
{
    return "{\"date\": " + date + ", \"hours\": " + hours + ", \"title\": " + title + "}";
}

} // namespace

// Two things are checked separately. compareScans shows that both scans agree, but equal results
// do not tell which reader did the work, so some slots also call FastDocumentReader directly and
// look at what read() returns.
class TestScanFastPath : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fixtures_data()
    {
        QTest::addColumn<QString>("path");
        QDirIterator it(QStringLiteral(QUILLMARK_FIXTURES_DIR), {QStringLiteral("*.json")}, QDir::Files,
                        QDirIterator::Subdirectories);
        // Rows come from the folder's content, so a new fixture document is tested without any
        // change here.
        while (it.hasNext()) {
            const QString path = it.next();
            QTest::newRow(qPrintable(QDir(QStringLiteral(QUILLMARK_FIXTURES_DIR)).relativeFilePath(path)))
                << path;
        }
    }

    // Each fixture document alone, beside a plain project so that its contributions mix.
    void fixtures()
    {
        QFETCH(QString, path);
        testing::TemporaryHome home;
        QVERIFY(writeBytes(home.projects() + QStringLiteral("/Fixture.json"), readBytes(path)));
        QVERIFY(writeBytes(home.projects() + QStringLiteral("/Plain.json"),
                           plainProject("Plain", "05-03-2024", 3)));
        compareScans(home.projects());
    }

    void sampleWorkspace()
    {
        const Run fast =
            compareScans(QStringLiteral(QUILLMARK_FIXTURES_DIR "/sample-workspace/Quillmark/projects"));
        // Fixed expectations guard against two scans that agree only because both found nothing,
        // as they would with a wrong path.
        QCOMPARE(fast.statistics.totalProjects, 3);
        QVERIFY(!fast.statistics.recentActivity.isEmpty());
    }

    // The seeds are fixed and differ per row, and the last row covers projects whose task total is
    // 0.
    void generated_data()
    {
        QTest::addColumn<int>("projects");
        QTest::addColumn<int>("weeks");
        QTest::addColumn<unsigned>("seed");
        QTest::newRow("one project, one week") << 1 << 1 << 1u;
        QTest::newRow("three projects, four weeks") << 3 << 4 << 2u;
        // The same dates in every project: the newest six are all ties.
        QTest::newRow("forty projects, two weeks") << 40 << 2 << 3u;
        QTest::newRow("no weeks") << 5 << 0 << 4u;
    }

    void generated()
    {
        QFETCH(int, projects);
        QFETCH(int, weeks);
        QFETCH(unsigned, seed);
        testing::TemporaryHome home;
        QVERIFY(testkit::generateWorkspace(home.documents(), projects, weeks, seed));
        const Run fast = compareScans(home.projects());
        QCOMPARE(fast.statistics.totalProjects, projects);
        // The generator writes seven entries per week: three projects of four weeks give 3 * 4 * 7
        // = 84. The cast comes first so that the whole product is computed in 64 bits.
        QCOMPARE(fast.statistics.totalTasks, qint64(projects) * weeks * 7);
        QVERIFY(fast.lines.isEmpty());

        // The fast reader takes every generated document itself.
        detail::FastDocumentReader reader;
        detail::DocumentSummary summary;
        // Only the return value matters here, as the figures were already compared by the scans
        // above.
        for (const QFileInfo &file : QDir(home.projects()).entryInfoList(QDir::Files))
            QVERIFY2(reader.read(file.filePath(), summary), qPrintable(file.fileName()));
    }

    // False in the second column is not an error: it means that read() declines and the document
    // is left to the exact reader. Both scans must agree on every row, whichever value it has.
    void oddDocuments_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<bool>("fast"); // whether the fast reader takes it itself

        const QByteArray plain = withEntries({entry("3"), entry("4", "\"06-03-2024\"")});
        QTest::newRow("plain") << plain << true;
        // Only the 2 hours inside "weeks" count. The top-level "entries" with 99 hours and the
        // numeric "title" under "settings" share names with members that matter but stand in the
        // wrong place, so names must be matched together with their level.
        QTest::newRow("unknown members everywhere")
            << QByteArray(
                   "{\"a\": [1, {\"b\": null}], \"projectName\": \"U\", \"entries\": [{\"hours\": 99}],"
                   " \"weeks\": [{\"x\": true, \"entries\": [{\"hours\": 2, \"extra\": 1.5e3,"
                   " \"date\": \"01-01-2024\"}], \"y\": \"\"}], \"settings\": {\"title\": 5}}")
            << true;
        QTest::newRow("escaped member names and texts")
            << QByteArray("{\"project\\u004eame\": \"Caf\\u00e9 \\ud83d\\ude00\", \"weeks\": [{\"entries\": "
                          "[{\"\\u0068ours\": 5, \"date\": \"\\u0030\\u0031-03-2024\", \"title\": "
                          "\"a\\nb\\u0000c\"}]}]}")
            << true;
        // A comparison that stops at the NUL would take the first member for "hours" and trip over
        // its text value. Names must be compared by their full length.
        QTest::newRow("a member name with a NUL is another member")
            << withEntries({"{\"hours\\u0000\": \"x\", \"hours\": 1}"}) << true;

        // Not JSON, or JSON the exact reader takes and the fast one leaves to it.
        QTest::newRow("empty file") << QByteArray() << false;
        QTest::newRow("blanks only") << QByteArray(" \n\t ") << false;
        QTest::newRow("not JSON") << QByteArray("this is not json") << false;
        QTest::newRow("truncated") << plain.left(plain.size() / 2) << false;
        QTest::newRow("byte order mark") << "\xEF\xBB\xBF" + plain << false;
        QTest::newRow("text after the document") << plain + " x" << false;
        // The NUL is appended as a one-byte array, since a string literal would end before it and
        // add nothing.
        QTest::newRow("NUL after the document") << plain + QByteArray(1, '\0') << false;
        QTest::newRow("trailing comma") << QByteArray("{\"projectName\": \"A\",}") << false;
        QTest::newRow("invalid UTF-8 in a title")
            << withEntries({entry("1", "\"01-01-2024\"", "\"\xff\"")}) << false;
        // C0 80 is a two-byte spelling of U+0000, which UTF-8 forbids. The bytes are checked even
        // in members whose values are not used.
        QTest::newRow("overlong UTF-8 in an unread member")
            << QByteArray("{\"projectName\": \"A\", \"settings\": {\"x\": \"\xC0\x80\"}}") << false;
        // ED A0 80 would decode to U+D800, half of a surrogate pair, which is not valid UTF-8. The
        // next row reaches the same code through an escape.
        QTest::newRow("encoded surrogate") << QByteArray("{\"projectName\": \"\xED\xA0\x80\"}") << false;
        QTest::newRow("lone surrogate escape") << QByteArray("{\"projectName\": \"\\ud800\"}") << false;
        QTest::newRow("raw control character in a text")
            << QByteArray("{\"projectName\": \"a\x01z\"}") << false;
        QTest::newRow("raw tab in a text") << QByteArray("{\"projectName\": \"a\tz\"}") << false;
        QTest::newRow("leading zero in an unread member")
            << QByteArray("{\"settings\": {\"n\": 01}}") << false;
        // The largest double is about 1.8e308, so 1e400 has no finite value.
        QTest::newRow("number overflow in an unread member")
            << QByteArray("{\"projectName\": \"A\", \"settings\": {\"n\": 1e400}}") << false;
        // The number is 10 to the power of 20, while unsigned 64-bit integers end near 1.8 times
        // 10 to the power of 19.
        QTest::newRow("integer beyond 64 bits in an unread member")
            << withEntries({entry("2")}).replace("\"Odd\"", "\"Odd\", \"n\": 100000000000000000000") << false;
        // Even 40 levels are more than the fast reader takes on. The nesting comes after a valid
        // week, so 2 hours have already been read when it gives up, and they must not be counted
        // again when the exact reader starts over.
        for (const int depth : {40, 600, 3000}) {
            QByteArray deep = "{\"projectName\": \"Deep\", \"weeks\": [{\"entries\": [" + entry("2") +
                              "]}], \"settings\": ";
            deep += QByteArray(depth, '[') + QByteArray(depth, ']') + "}";
            QTest::addRow("nesting %d levels deep", depth) << deep << false;
        }

        // Records of another type.
        QTest::newRow("an array") << QByteArray("[1, 2]") << false;
        QTest::newRow("a text") << QByteArray("\"project\"") << false;
        QTest::newRow("null") << QByteArray("null") << false;
        QTest::newRow("projectName a number") << QByteArray("{\"projectName\": 7}") << false;
        QTest::newRow("projectName null") << QByteArray("{\"projectName\": null, \"weeks\": []}") << true;
        QTest::newRow("projectName empty") << QByteArray("{\"projectName\": \"\", \"weeks\": []}") << true;
        QTest::newRow("weeks an object") << QByteArray("{\"weeks\": {}}") << false;
        // Null is accepted in place of the whole list, whereas a null element inside the list, two
        // rows below, is not.
        QTest::newRow("weeks null") << QByteArray("{\"projectName\": \"N\", \"weeks\": null}") << true;
        QTest::newRow("a week a number") << QByteArray("{\"weeks\": [3]}") << false;
        // The good week comes first on purpose: the scans must also agree on what a document
        // contributes before the record of the wrong type.
        QTest::newRow("a week null") << QByteArray("{\"weeks\": [{\"entries\": [" + entry("2") + "]}, null]}")
                                     << false;
        QTest::newRow("entries null or absent")
            << QByteArray("{\"weeks\": [{\"entries\": null}, {\"title\": \"none\"}, {\"entries\": []}]}")
            << true;
        QTest::newRow("entries a text") << QByteArray("{\"weeks\": [{\"entries\": \"none\"}]}") << false;
        QTest::newRow("entries an object") << QByteArray("{\"weeks\": [{\"entries\": {}}]}") << false;
        // Valid entries stand on both sides of the number, so a scan that treats what follows the
        // bad entry differently from the reference shows in the totals.
        QTest::newRow("an entry a number") << withEntries({entry("2"), "1", entry("3")}) << false;
        QTest::newRow("an entry an array") << withEntries({entry("2"), "[]"}) << false;

        // Hours.
        for (const char *hours : {"0", "-3", "-0", "null", "9223372036854775807", "-9223372036854775808"})
            QTest::addRow("hours %s", hours) << withEntries({entry("2"), entry(hours)}) << true;
        // The fast reader takes only plain integers that fit a signed 64-bit value. "8.0" and
        // "1e2" are whole numbers but not written as integers, and 9223372036854775808 is one
        // above the largest value accepted in the loop before.
        for (const char *hours :
             {"7.5", "8.0", "1e2", "-0.0", "\"8\"", "true", "[]", "{}", "9223372036854775808",
              "18446744073709551615", "18446744073709551616", "-9223372036854775809", "1e-400"})
            QTest::addRow("hours %s", hours) << withEntries({entry("2"), entry(hours), entry("3")}) << false;
        // Each value fits but their sum does not. The 5 and the plain projects beside this
        // document are then added to a total already past the range, and both scans must still end
        // on the same figure.
        QTest::newRow("hours beyond the 64-bit total")
            << withEntries({entry("9223372036854775807"), entry("9223372036854775807"), entry("5")}) << true;
        // An entry without members and one whose members are all null are both left to the fast
        // reader.
        QTest::newRow("absent members")
            << withEntries({"{}", "{\"date\": null, \"title\": null, \"hours\": null}"}) << true;

        // Dates and titles.
        QTest::newRow("date a number") << withEntries({entry("2"), entry("3", "5")}) << false;
        // The type of a date decides who reads the document, not its meaning: an empty text,
        // another field order and a 31st of February are all texts, so the fast reader keeps them.
        QTest::newRow("date empty or year first")
            << withEntries({entry("2", "\"\""), entry("3", "\"2024-03-05\""), entry("1", "\"31-02-2024\"")})
            << true;
        QTest::newRow("title a number") << withEntries({entry("2", "\"01-01-2024\"", "42")}) << false;
        QTest::newRow("title an object")
            << withEntries({entry("2", "\"01-01-2024\"", "{\"a\": [1, \"\xc3\xa9\"]}")}) << false;
        QTest::newRow("title empty") << withEntries({entry("2", "\"01-01-2024\"", "\"\"")}) << true;

        // Repeated members: the exact reader keeps the last one.
        QTest::newRow("projectName twice") << QByteArray("{\"projectName\": \"A\", \"projectName\": \"B\","
                                                         " \"weeks\": [{\"entries\": [{\"hours\": 2}]}]}")
                                           << false;
        // The 2 hours of the first list are read before the second, empty list replaces it. A
        // reader that adds up as it goes would have to take them back, so a repeated member that
        // matters goes to the exact reader.
        QTest::newRow("weeks twice")
            << QByteArray("{\"weeks\": [{\"entries\": [{\"hours\": 2}]}], \"weeks\": [{\"entries\": []}]}")
            << false;
        QTest::newRow("entries twice")
            << QByteArray("{\"weeks\": [{\"entries\": [{\"hours\": 2}], \"entries\": null}]}") << false;
        QTest::newRow("hours twice") << withEntries({"{\"hours\": 2, \"hours\": 7.5}"}) << false;
        QTest::newRow("date twice") << withEntries({"{\"date\": \"01-01-2024\", \"date\": \"09-09-2024\"}"})
                                    << false;
        QTest::newRow("title twice") << withEntries({"{\"title\": \"A\", \"title\": \"B\"}"}) << false;
        // Repeating a member that is not used changes no figure, so this one stays with the fast
        // reader.
        QTest::newRow("an unread member twice")
            << withEntries({entry("2")}).replace("{\"projectName\"", "{\"x\": 1, \"x\": 2, \"projectName\"")
            << true;
    }

    // The odd document between plain projects of the same dates: its contributions before a
    // fault, its place among equal dates and the diagnostic line must all be the exact reader's.
    void oddDocuments()
    {
        QFETCH(QByteArray, document);
        QFETCH(bool, fast);
        testing::TemporaryHome home;
        const QString odd = home.projects() + QStringLiteral("/Odd.json");
        QVERIFY(writeBytes(odd, document));
        // These projects use the date that entry() writes by default, which makes ties with the
        // odd document's entries.
        for (const char *name : {"First", "Second", "Third"})
            QVERIFY(
                writeBytes(home.projects() + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".json"),
                           plainProject(name, "05-03-2024", 2)));
        compareScans(home.projects());

        detail::FastDocumentReader reader;
        detail::DocumentSummary summary;
        // The scan does not reveal which reader served the file, so the fast reader is asked
        // directly here.
        QCOMPARE(reader.read(odd, summary), fast);
    }

    // Seeded random edits of a small document (bytes replaced, inserted, removed, the end cut):
    // whatever each edit makes of it, both scans agree.
    void editedDocuments()
    {
        // The base mixes escapes, raw UTF-8, nulls, negative numbers and an unused array, so a
        // single changed byte can land in many different constructs.
        const QByteArray base =
            "{\"projectName\": \"Caf\\u00e9 \xc3\xa9\", \"weeks\": [{\"week\": 1, \"entries\": [{\"day\": 1,"
            " \"date\": \"05-03-2024\", \"hours\": 8, \"title\": \"A\\nB\", \"x\": [1.5e3, -0, true, null]},"
            " {\"hours\": -3, \"date\": null}, {\"date\": \"06-03-2024\", \"hours\": 2}]}],"
            " \"settings\": {\"a\": \"\\ud83d\\ude00\"}}";
        static const char characters[] =
            "{}[]\":,.-+eE0189 \t\n\\ubnlx\x7f\x01\xc3\xa9\xff\xed\xa0\xef\xbb\xbf\0";
        // The length is given because a QByteArray made from the bare pointer would stop at the
        // NUL and lose it. The minus one drops the literal's own terminator.
        const QByteArray alphabet(characters, sizeof(characters) - 1); // with the NUL
        testing::TemporaryHome home;
        QVERIFY(writeBytes(home.projects() + QStringLiteral("/Plain.json"),
                           plainProject("Plain", "05-03-2024", 2)));
        const QString path = home.projects() + QStringLiteral("/Edited.json");
        // A fixed seed repeats the same edits on every run, so a failure can be reproduced.
        QRandomGenerator random(5);
        for (int round = 0; round < 300; ++round) {
            QByteArray document = base;
            // Each round starts from the base again and makes one to three edits, because
            // bounded(3) yields 0 to 2.
            for (int edit = 1 + int(random.bounded(3)); edit > 0; --edit) {
                // The position may equal the size, which makes an insertion an append. The added 1
                // also keeps the bound above zero when an earlier edit has emptied the document.
                const qsizetype at = random.bounded(int(document.size()) + 1);
                const char c = alphabet.at(random.bounded(int(alphabet.size())));
                switch (random.bounded(4)) {
                case 0:
                    // At the very end there is no byte to replace, so that draw changes nothing.
                    if (at < document.size())
                        document[at] = c;
                    break;
                case 1:
                    document.insert(at, c);
                    break;
                case 2:
                    document.remove(at, 1);
                    break;
                // A cut at position 0 leaves an empty file, which both scans must handle alike as
                // well.
                default:
                    document.truncate(at);
                }
            }
            QVERIFY(writeBytes(path, document));
            compareScans(home.projects());
            // A failure inside compareScans does not leave this loop, so it is asked for here,
            // before the next round overwrites the document. Percent encoding keeps control bytes
            // and broken UTF-8 readable in the message.
            if (QTest::currentTestFailed())
                QFAIL(document.toPercentEncoding().constData());
        }
    }

    void unreadableFile()
    {
#ifdef Q_OS_UNIX
        testing::TemporaryHome home;
        const QString locked = home.projects() + QStringLiteral("/Locked.json");
        QVERIFY(writeBytes(locked, plainProject("Locked", "01-01-2024", 1)));
        QVERIFY(writeBytes(home.projects() + QStringLiteral("/Open.json"),
                           plainProject("Open", "01-01-2024", 1)));
        QVERIFY(QFile::setPermissions(locked, QFileDevice::WriteOwner));
        // Some users, such as root, can read the file whatever its permissions say. There would
        // then be no unreadable file to test, so the slot is skipped.
        if (QFile(locked).open(QIODevice::ReadOnly))
            QSKIP("permissions do not apply to this user");
        const Run fast = compareScans(home.projects());
        // The one line belongs to the locked file; the readable one beside it adds none.
        QCOMPARE(fast.lines.size(), 1);
#else
        QSKIP("file permissions are a Unix notion");
#endif
    }

    // Many entries of few distinct dates over several files, some of them read by the exact
    // reader: the six kept are the first six of the reference's full stable sort.
    void newestSixWithTies()
    {
        testing::TemporaryHome home;
        // With 72 entries on four date values, at least one value occurs 18 times or more, far
        // beyond the six places, so the order among ties is really put to the test.
        const QByteArrayList dates = {"\"01-03-2024\"", "\"02-03-2024\"", "\"\"", "null"};
        QRandomGenerator random(11);
        for (int p = 0; p < 8; ++p) {
            QByteArrayList entries;
            for (int e = 0; e < 9; ++e) {
                // The title carries project and entry number, as in "P2E5", so that every entry
                // can be told apart and a wrong choice among equal dates is visible.
                entries.append(entry(QByteArray::number(random.bounded(5)), dates.at(random.bounded(4)),
                                     "\"P" + QByteArray::number(p) + "E" + QByteArray::number(e) + "\""));
            }
            QByteArray document =
                withEntries(entries).replace("\"Odd\"", "\"P" + QByteArray::number(p) + "\"");
            // This applies to projects 1, 4 and 7, so the kept entries have to be merged from both
            // readers.
            if (p % 3 == 1) // a byte order mark: read by the exact reader
                document.prepend("\xEF\xBB\xBF");
            QVERIFY(writeBytes(home.projects() + QStringLiteral("/P%1.json").arg(p), document));
        }
        const Run fast = compareScans(home.projects());
        QCOMPARE(fast.statistics.recentActivity.size(), WorkspaceStatistics::recentActivityLimit);
        // 8 projects with 9 entries each make 72: entries with an empty or null date, or with 0
        // hours, count as tasks too.
        QCOMPARE(fast.statistics.totalTasks, 72);
    }

    // The rows cover fewer items than places, nothing but ties, hardly any ties, and the smallest
    // limits. With limit zero nothing may be kept.
    void newestFirstIsAStableSort_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("distinct");
        QTest::newRow("fewer than the limit") << 6 << 4 << 3;
        QTest::newRow("all equal") << 6 << 20 << 1;
        QTest::newRow("few distinct") << 6 << 200 << 3;
        QTest::newRow("many distinct") << 6 << 200 << 1000;
        QTest::newRow("limit one") << 1 << 50 << 2;
        QTest::newRow("limit zero") << 0 << 10 << 2;
    }

    void newestFirstIsAStableSort()
    {
        QFETCH(int, limit);
        QFETCH(int, count);
        QFETCH(int, distinct);
        // The seed is derived from the row, so each row has its own repeatable sequence. For 6, 4
        // and 3 it is 47514 + 124 + 3 = 47641.
        QRandomGenerator random(quint32(limit * 7919 + count * 31 + distinct));
        for (int round = 0; round < 20; ++round) {
            std::vector<std::pair<qint64, int>> offered;
            detail::NewestFirst<int> newest(limit);
            for (int i = 0; i < count; ++i) {
                // The instants are centred on zero so that negative ones occur: distinct 3 gives
                // -1 to 1, and distinct 1 gives only 0.
                const qint64 instant = random.bounded(distinct) - distinct / 2;
                offered.emplace_back(instant, i);
                newest.add(instant, i);
            }
            // Only the instants are compared, and a stable sort leaves equal ones in the order
            // they were offered. The number i records that order: with all instants equal and a
            // limit of six, items 0 to 5 must remain.
            std::stable_sort(offered.begin(), offered.end(),
                             [](const auto &a, const auto &b) { return a.first > b.first; });
            // Without the minimum, resize would pad a short list: four offered items and a limit
            // of six would gain two zero pairs that were never offered.
            offered.resize(std::min<size_t>(offered.size(), size_t(limit)));
            QCOMPARE(newest.items(), offered);
        }
    }
};

QTEST_GUILESS_MAIN(TestScanFastPath)
#include "test_scan_fast_path.moc"
