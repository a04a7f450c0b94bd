// JSON text files: the exact text form, decoding errors, absent files, crash-safe writes that
// leave the old file when they fail, and deletion.

#include "core/errors.h"
#include "core/json_file.h"
#include "support/files.h"
#include "support/held_file.h"
#include "support/temporary_home.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <nlohmann/json.hpp>

#ifdef Q_OS_UNIX
#include <csignal>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>
#endif

using namespace quillmark;
using quillmark::testing::readBytes;
using quillmark::testing::TemporaryHome;
using quillmark::testing::writeBytes;
using Json = nlohmann::ordered_json;

namespace {

// The folder macro expands to a string literal, so the compiler joins it with the subfolder inside
// QStringLiteral. The name is read as Latin-1, so a fixture with other letters in its name would
// not be found.
QString fixture(const char *name)
{
    return QStringLiteral(QUILLMARK_FIXTURES_DIR "/core/") + QLatin1String(name);
}

} // namespace

// Qt Test runs the private slots in declaration order and calls a slot once per row of the slot
// with the same name plus _data. Slots that write make their own TemporaryHome, so none relies on
// files left by an earlier one.
class TestJsonFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textForm_data();
    void textForm();
    void invalidUtf8CannotBeWritten();
    void decodes_data();
    void decodes();
    void notJson_data();
    void notJson();
    void largeDocumentsReadAsTheParserReadsThem_data();
    void largeDocumentsReadAsTheParserReadsThem();
    void readWriteKeepsKeyOrderAndUnknownKeys();
    void absentFile();
    void aFileBeyondTheSizeLimitIsNotRead();
    void writeCreatesAndReplaces();
    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();
    void writeStoppedMidwayKeepsTheOldFile();
    void writeIntoReadOnlyFolderKeepsTheOldFile();
    void removeFile();
    void fileHeldByAnotherProgram_data();
    void fileHeldByAnotherProgram();
};

// The expected texts fix the stored form: two spaces per level, one member or element per line,
// empty containers kept on one line, and no line end after the last brace.
void TestJsonFile::textForm_data()
{
    QTest::addColumn<QByteArray>("input"); // compact JSON
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("new project document")
        << QByteArray(R"({"projectName":"Site Visit","entries":[]})")
        << QByteArray("{\n  \"projectName\": \"Site Visit\",\n  \"entries\": []\n}");
    QTest::newRow("empty object and array")
        << QByteArray(R"({"a":{},"b":[],"c":[{}]})")
        << QByteArray("{\n  \"a\": {},\n  \"b\": [],\n  \"c\": [\n    {}\n  ]\n}");
    QTest::newRow("nesting") << QByteArray(R"({"weeks":[{"week":1,"entries":[{"day":1}]}]})")
                             << QByteArray(
                                    "{\n  \"weeks\": [\n    {\n      \"week\": 1,\n      \"entries\": [\n"
                                    "        {\n          \"day\": 1\n        }\n      ]\n    }\n  ]\n}");
    // Holds because Json is ordered_json. The library's plain json type sorts its keys and would
    // give a, m, z.
    QTest::newRow("key order kept") << QByteArray(R"({"z":1,"a":2,"m":3})")
                                    << QByteArray("{\n  \"z\": 1,\n  \"a\": 2,\n  \"m\": 3\n}");
    QTest::newRow("non-ASCII unescaped")
        << QByteArray("{\"projectName\":\"Caf\\u00e9 \\u5de5\\u7a0b \\ud83d\\ude80\"}")
        << QByteArray("{\n  \"projectName\": \"Caf\xc3\xa9 \xe5\xb7\xa5\xe7\xa8\x8b \xf0\x9f\x9a\x80\"\n}");
    QTest::newRow("escapes") << QByteArray(R"({"t":"say \"hi\" C:\\dir\n\ttab\u0001\u001f\r/"})")
                             << QByteArray(R"({
  "t": "say \"hi\" C:\\dir\n\ttab\u0001\u001f\r/"
})");
    // A number keeps its kind: 8 stays an integer and 8.0 a float with its decimal part.
    // 5000000000 does not fit in 32 bits, so it shows that integers are not narrowed.
    QTest::newRow("numbers")
        << QByteArray(R"({"hours":8,"half":7.5,"neg":-2,"whole float":8.0,"big":5000000000})")
        << QByteArray("{\n  \"hours\": 8,\n  \"half\": 7.5,\n  \"neg\": -2,\n  \"whole float\": 8.0,\n"
                      "  \"big\": 5000000000\n}");
    QTest::newRow("literals") << QByteArray(R"({"n":null,"t":true,"f":false})")
                              << QByteArray("{\n  \"n\": null,\n  \"t\": true,\n  \"f\": false\n}");
    QTest::newRow("empty document") << QByteArray("{}") << QByteArray("{}");
}

void TestJsonFile::textForm()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, text);

    const Json document = parseJsonText(input);
    QCOMPARE(documentText(document), text);

    // Written to disk byte for byte, and read back to the same value.
    TemporaryHome home;
    const QString path = home.path() + QStringLiteral("/doc.json");
    writeJsonFile(path, document);
    QCOMPARE(readBytes(path), text);
    // Compared as text because the library counts 8 and 8.0 as equal values, while their texts
    // differ.
    QCOMPARE(documentText(readJsonFile(path)), documentText(document));
}

void TestJsonFile::invalidUtf8CannotBeWritten()
{
    Json document = Json::object();
    // The byte 0xff cannot occur in UTF-8. A std::string takes it unchecked, so the fault shows up
    // when the document is turned into text.
    document["name"] = std::string("bad \xff byte");
    QVERIFY_THROWS_EXCEPTION(QuillmarkError, documentText(document));

    TemporaryHome home;
    const QString path = home.path() + QStringLiteral("/doc.json");
    // With a document already in place, the failed write below can be seen to leave its content
    // alone.
    QVERIFY(writeBytes(path, "{}"));
    QVERIFY_THROWS_EXCEPTION(QuillmarkError, writeJsonFile(path, document));
    QCOMPARE(readBytes(path), QByteArray("{}"));
}

void TestJsonFile::decodes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The value written back by dump() without indentation, so a row compares the decoded content
    // and not the layout of its input.
    QTest::addColumn<QByteArray>("compact");

    QTest::newRow("UTF-8 letters") << QByteArray("{\"n\": \"\xc3\xa9t\xc3\xa9\"}")
                                   << QByteArray("{\"n\":\"\xc3\xa9t\xc3\xa9\"}");
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf{\"a\": 1}") << QByteArray("{\"a\":1}");
    QTest::newRow("white space and line ends")
        << QByteArray("\r\n{ \"a\" :\t[ 1 , 2 ] }\r\n") << QByteArray("{\"a\":[1,2]}");
    QTest::newRow("duplicate key: last wins")
        << QByteArray("{\"a\": 1, \"a\": 2}") << QByteArray("{\"a\":2}");
    QTest::newRow("top-level array") << QByteArray("[1]") << QByteArray("[1]");
    // An escaped lone surrogate names no character: it reads as U+FFFD, the rest as written.
    const QByteArray replacement("\xef\xbf\xbd");
    // Covers a lone high surrogate before a plain letter and one at the end of a string, with
    // lower-case and upper-case hex digits.
    QTest::newRow("lone high surrogate")
        << QByteArray(R"({"a": "x\ud800y", "b": "\uD83D"})")
        << QByteArray("{\"a\":\"x" + replacement + "y\",\"b\":\"" + replacement + "\"}");
    QTest::newRow("lone low surrogate")
        << QByteArray(R"({"a": "\udc00"})") << QByteArray("{\"a\":\"" + replacement + "\"}");
    QTest::newRow("high surrogate before another escape")
        << QByteArray(R"({"a": "\ud800\u0041\ud800\n"})")
        << QByteArray("{\"a\":\"" + replacement + "A" + replacement + "\\n\"}");
    // A proper pair must not be taken for two lone halves, in a key as well as in a value. d83d
    // and de00 combine to U+1F600, the bytes f0 9f 98 80.
    QTest::newRow("surrogate pair") << QByteArray(R"({"\ud83d\ude00": "\uD83D\uDE00"})")
                                    << QByteArray("{\"\xf0\x9f\x98\x80\":\"\xf0\x9f\x98\x80\"}");
    QTest::newRow("escaped backslash before u")
        << QByteArray(R"({"a": "\\ud800"})") << QByteArray(R"({"a":"\\ud800"})");
}

void TestJsonFile::decodes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, compact);
    // dump() throws on text that is not valid UTF-8, so this also shows that the replaced
    // surrogates left valid strings.
    QCOMPARE(QByteArray::fromStdString(parseJsonText(bytes).dump()), compact);
}

void TestJsonFile::notJson_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // A file with no bytes is a broken document, neither an absent one nor an empty object.
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("text") << QByteArray("not json");
    QTest::newRow("cut off") << QByteArray("{\"weeks\": [");
    QTest::newRow("trailing comma") << QByteArray("{\"a\": [1,]}");
    QTest::newRow("trailing garbage") << QByteArray("{} x");
    QTest::newRow("single quotes") << QByteArray("{'a': 1}");
    QTest::newRow("invalid UTF-8 in a string") << QByteArray("{\"a\": \"\xff\"}");
    // In UTF-8 the byte e9 opens a three-byte sequence, but the closing quote follows it here, so
    // the string is malformed.
    QTest::newRow("Latin-1 letter") << QByteArray("{\"a\": \"caf\xe9\"}");
    // The length is given because the text holds zero bytes: without it the QByteArray would end
    // after the brace, at three bytes instead of six.
    QTest::newRow("UTF-16") << QByteArray("\xff\xfe{\0}\0", 6);
}

void TestJsonFile::notJson()
{
    QFETCH(QByteArray, bytes);

    TemporaryHome home;
    const QString path = home.path() + QStringLiteral("/broken.json");
    QVERIFY(writeBytes(path, bytes));
    // FileMissingError has its own handler ahead of the general one, so a broken file reported as
    // absent fails the test with a clear reason.
    try {
        readJsonFile(path);
        QFAIL("decoding did not fail");
    } catch (const FileMissingError &) {
        QFAIL("a present file was reported missing");
    } catch (const QuillmarkError &error) {
        // Only the start is compared: the path in the platform's separators, then the fixed text.
        // The parser's own detail may follow.
        QVERIFY2(error.message().startsWith(QDir::toNativeSeparators(path) +
                                            QStringLiteral(": Not a valid JSON document")),
                 qPrintable(error.message()));
    }
    // The IfExists variant forgives absence alone; content that cannot be decoded still throws.
    QVERIFY_THROWS_EXCEPTION(QuillmarkError, readJsonFileIfExists(path));
}

void TestJsonFile::largeDocumentsReadAsTheParserReadsThem_data()
{
    // Documents of several MB, whose largest array is parsed in parts side by side: each must give
    // the value, or the error with its place, that parsing the text as one gives.
    QTest::addColumn<QByteArray>("bytes");

    // The titles hold brackets, braces and escaped quotes, so code that looks for element
    // boundaries must track strings and escapes. A week takes about 355 bytes, and 12,000 of them
    // come to some 4.26 million, just above the 4,194,304 that the test requires; shortening the
    // text would fail that check.
    QByteArray weeks;
    for (int week = 1; week <= 12000; ++week) {
        weeks += (week > 1 ? ",\n  " : "") + QByteArray("{\"week\": ") + QByteArray::number(week) +
                 ", \"entries\": [{\"day\": 1, \"title\": \"Checked [the] {brackets}, \\\"quoted\\\"\", "
                 "\"hours\": 7.5}," +
                 " {\"day\": 2, \"hours\": " + QByteArray::number(week % 9) + "}], \"weekSummary\": \"Ünit " +
                 QByteArray("summary ").repeated(25) + "\"}";
    }
    // Builds the document around the big array with three places to add text: before the "weeks"
    // member, inside the array after its last element, and after the array but before the closing
    // brace.
    const auto document = [&weeks](const QByteArray &before, const QByteArray &inside,
                                   const QByteArray &after) {
        return "{\"projectName\": \"Big\", " + before + "\"weeks\": [" + weeks + inside + "]" + after + "}";
    };
    QTest::newRow("valid") << document("\"settings\": {\"title\": \"T\"}, ", "", ", \"reportOptions\": {}");
    QTest::newRow("array inside the root array") << "[" + weeks + "]";
    QTest::newRow("trailing comma") << document("", ",", "");
    QTest::newRow("bad element at the end") << document("", ", {\"week\": 1,}", "");
    // The number 10000 occurs in one week, so a single element far from both ends is spoiled, and
    // the place named in the error has to be counted from the start of the whole text.
    QTest::newRow("bad element in the middle")
        << document("", "", "").replace("{\"week\": 10000,", "{\"week\": 10000 x");
    QByteArray closedByABrace = document("", "", "");
    // With nothing added after the array the text ends in "]}", so the last ']' is the one that
    // closes "weeks", and the document now ends in "}}".
    closedByABrace[closedByABrace.lastIndexOf(']')] = '}';
    QTest::newRow("array closed by a brace") << closedByABrace;
    // The large array is the one to be discarded here: the later, tiny [1] must replace it.
    QTest::newRow("weeks twice, the later stands") << document("", "", ", \"weeks\": [1]");
    QTest::newRow("weeks twice, one escaped") << document("\"we\\u0065ks\": [], ", "", "");
    QTest::newRow("a larger array later") << document("\"other\": [" + weeks + ", 1], ", "", "");
    QTest::newRow("bad text after the array") << document("", "", ", x");
}

void TestJsonFile::largeDocumentsReadAsTheParserReadsThem()
{
    QFETCH(QByteArray, bytes);
    // Keeps the rows honest: if the generated text shrank, they might pass without reaching the
    // handling meant for large documents.
    QVERIFY(bytes.size() > 4 * 1024 * 1024);
    // Left empty when the library refuses the text; expectedError is then filled instead. The two
    // together are the reference for parseJsonText.
    std::optional<Json> expected;
    QString expectedError;
    try {
        expected = Json::parse(bytes.constBegin(), bytes.constEnd());
    } catch (const nlohmann::json::exception &error) {
        // The library's message begins with an identifier in square brackets. Taking everything
        // from the first "] " onward drops that prefix and keeps the line, the column and the
        // reason, even if "] " occurs again later.
        expectedError = QString::fromUtf8(error.what()).section(QStringLiteral("] "), 1);
    }
    try {
        const Json document = parseJsonText(bytes);
        QVERIFY2(expected, "an invalid document was read");
        QVERIFY(document == *expected);
        QCOMPARE(document.dump(), expected->dump()); // the members' order too
    } catch (const QuillmarkError &error) {
        // A refusal is right only if the library refused as well, and the next check then requires
        // the same place and reason.
        QVERIFY2(!expected, qPrintable(error.message()));
        QCOMPARE(error.message(), QStringLiteral("Not a valid JSON document: ") + expectedError);
    }
}

void TestJsonFile::readWriteKeepsKeyOrderAndUnknownKeys()
{
    const QByteArray original = readBytes(fixture("hand_written_project.json"));
    Json document = readJsonFile(fixture("hand_written_project.json"));
    // Holds only while the fixture itself is stored in the exact text form, so an edit to it must
    // keep the indentation and the missing final line end.
    QCOMPARE(documentText(document), original);

    // A changed value stays in its place, a new key goes to the end.
    document["weeks"][0]["title"] = "Changed";
    document["added"] = 1;
    QByteArray expected = original;
    // These replacements rely on the fixture's text: the title "Onboarding" of the first week, and
    // "notes": null as the last root member. If either changes, replace() finds nothing and the
    // comparison below fails.
    expected.replace("\"title\": \"Onboarding\"", "\"title\": \"Changed\"");
    expected.replace("\"notes\": null\n}", "\"notes\": null,\n  \"added\": 1\n}");
    QCOMPARE(documentText(document), expected);
}

void TestJsonFile::aFileBeyondTheSizeLimitIsNotRead()
{
    TemporaryHome home;
    // A sparse file: its size is past the limit, and it takes no room on the disk.
    const QString path = home.path() + QStringLiteral("/huge.json");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write("{}") == 2);
    // One byte past the limit, the smallest size that must be refused. resize() fills the new part
    // with zeros, but the refusal has to come from the size and not from the content.
    QVERIFY(file.resize(documentSizeLimit + 1));
    file.close();
    try {
        readFileIfExists(path);
        QFAIL("a file past the limit was read");
    } catch (const FileTooLargeError &error) {
        QVERIFY2(error.message().contains(QLatin1String("larger than 512 MB")), qPrintable(error.message()));
    }
    // The JSON reader must pass this error on as it is, not report the file as a malformed
    // document.
    QVERIFY_THROWS_EXCEPTION(FileTooLargeError, readJsonFile(path));
    QCOMPARE(QFileInfo(path).size(), documentSizeLimit + 1);
    // A file within the limit is read.
    QVERIFY(file.resize(4));
    // The four bytes are "{}" and two zeros. That is no valid JSON, which does not matter here
    // because this function returns raw bytes.
    QCOMPARE(readFileIfExists(path).value().size(), 4);
}

void TestJsonFile::absentFile()
{
    TemporaryHome home;
    const QString path = home.path() + QStringLiteral("/missing.json");
    QVERIFY(!fileExists(path));
    QVERIFY(!readJsonFileIfExists(path).has_value());
    try {
        readJsonFile(path);
        QFAIL("reading did not fail");
    } catch (const FileMissingError &error) {
        // The error carries the path as the caller gave it, so the caller can tell which file was
        // absent.
        QCOMPARE(error.path(), path);
    }

    // A folder with a document's name is not a document, and not an absent one either: it is
    // never taken for an empty document that a save may then create over it.
    QVERIFY(QDir(home.path()).mkdir(QStringLiteral("folder.json")));
    // A false result here therefore does not mean that the name is free; the read below tells the
    // two cases apart by throwing.
    QVERIFY(!fileExists(home.path() + QStringLiteral("/folder.json")));
    QVERIFY_THROWS_EXCEPTION(FileReadError,
                             readJsonFileIfExists(home.path() + QStringLiteral("/folder.json")));
}

void TestJsonFile::writeCreatesAndReplaces()
{
    TemporaryHome home;
    const QString path = home.path() + QStringLiteral("/file.bin");
    writeFileAtomically(path, QByteArray("first, longer content"));
    QCOMPARE(readBytes(path), QByteArray("first, longer content"));
    // Shorter than the first content on purpose: writing over the old bytes without cutting the
    // file would leave a tail behind.
    writeFileAtomically(path, QByteArray("second"));
    QCOMPARE(readBytes(path), QByteArray("second"));
    // Empty content gives an empty file and does not delete it.
    writeFileAtomically(path, QByteArray());
    QCOMPARE(readBytes(path), QByteArray());
    // Hidden files are listed too, so a temporary file left behind under a dotted name would be
    // noticed.
    QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"file.bin"});
}

void TestJsonFile::failedWriteKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("target"); // relative to the home folder

    // The parent in this path is an ordinary file, so nothing can be created under it. In the next
    // row the parent does not exist, and the write must fail instead of making it.
    QTest::newRow("folder is a file") << "old.txt/new.json";
    QTest::newRow("folder missing") << "missing/new.json";
    QTest::newRow("target is a folder") << "folder";
}

void TestJsonFile::failedWriteKeepsTheOldFile()
{
    QFETCH(QString, target);

    TemporaryHome home;
    const QString old = home.path() + QStringLiteral("/old.txt");
    QVERIFY(writeBytes(old, "old"));
    QVERIFY(QDir(home.path()).mkdir(QStringLiteral("folder")));
    // Taken before the attempt and compared afterwards, so a folder created on the way or a
    // leftover temporary file shows up as a difference.
    const QStringList before =
        QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    try {
        writeJsonFile(home.path() + QLatin1Char('/') + target, Json::object());
        QFAIL("the write did not fail");
    } catch (const QuillmarkError &error) {
        // The message must name the target in the platform's separators, hence the conversion:
        // "old.txt/new.json" appears with a backslash on Windows.
        QVERIFY2(error.message().contains(QDir::toNativeSeparators(target)), qPrintable(error.message()));
    }
    QCOMPARE(readBytes(old), QByteArray("old"));
    QVERIFY(QFileInfo(home.path() + QStringLiteral("/folder")).isDir());
    QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
}

void TestJsonFile::writeStoppedMidwayKeepsTheOldFile()
{
#ifdef Q_OS_UNIX
    TemporaryHome home;
    const QString path = home.path() + QStringLiteral("/Site_Visit.json");
    QVERIFY(writeBytes(path, "{\n  \"projectName\": \"old\"\n}"));

    // The file size limit makes the disk "full" after 16 KiB, in the middle of the write.
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going past the limit raises SIGXFSZ, which by default ends the process. Once it is ignored,
    // the write call returns an error that the writer can report.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so an ordinary user may raise the soft
    // one again afterwards.
    small.rlim_cur = 16 * 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);

    Json document = Json::object();
    // 256 KiB against a limit of 16 KiB, so the write breaks off well before the document is
    // complete.
    document["projectName"] = std::string(256 * 1024, 'x');
    // The outcome is stored and checked later, because a failing QVERIFY returns from the slot at
    // once. Here that would leave the limit in force for the whole process and the tests that
    // follow.
    bool failed = false;
    QString message;
    try {
        writeJsonFile(path, document);
    } catch (const QuillmarkError &error) {
        failed = true;
        message = error.message();
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(failed);
    QVERIFY2(message.startsWith(QStringLiteral("Cannot write ") + path), qPrintable(message));
    QCOMPARE(readBytes(path), QByteArray("{\n  \"projectName\": \"old\"\n}"));
    QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Site_Visit.json"});
#else
    QSKIP("needs a file size limit");
#endif
}

void TestJsonFile::writeIntoReadOnlyFolderKeepsTheOldFile()
{
#ifdef Q_OS_UNIX
    // The superuser may write into a folder whatever its permission bits say, so the write below
    // would succeed and the test would prove nothing.
    if (geteuid() == 0)
        QSKIP("folder permissions do not bind the superuser");
#endif
    TemporaryHome home;
    const QString folder = home.path() + QStringLiteral("/locked");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/doc.json");
    QVERIFY(writeBytes(path, "old"));
#ifdef Q_OS_WIN
    // Windows has no read-only folder that stops writes into it; a document marked read-only
    // refuses to be replaced, and deleted, instead. That refusal is final at once: it is not
    // waited out like a file that another program holds for a moment.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
    QElapsedTimer clock;
    clock.start();
    QVERIFY_THROWS_EXCEPTION(QuillmarkError, writeJsonFile(path, Json::object()));
    QVERIFY_THROWS_EXCEPTION(QuillmarkError, removeFileIfExists(path));
    // The bound covers both calls together. A single round of retries lasts about two seconds, so
    // if either call had waited, the total would exceed 1500 ms.
    QCOMPARE_LT(clock.elapsed(), 1500);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
#else
    // Read and execute without write: the document can still be reached and read, but no entry in
    // the folder can be created, renamed or deleted.
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QVERIFY_THROWS_EXCEPTION(QuillmarkError, writeJsonFile(path, Json::object()));
    // Write permission is given back before the home goes out of scope, since files in a locked
    // folder cannot be deleted.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
#endif
    QCOMPARE(readBytes(path), QByteArray("old"));
}

void TestJsonFile::removeFile()
{
    TemporaryHome home;
    const QString path = home.path() + QStringLiteral("/streak.json");
    QVERIFY(writeBytes(path, "{}"));
    QVERIFY(removeFileIfExists(path));
    QVERIFY(!QFileInfo::exists(path));
    // The result tells whether a file was deleted. A second call finds nothing and returns false
    // without throwing, so callers need not check first.
    QVERIFY(!removeFileIfExists(path));

    const QString folder = home.path() + QStringLiteral("/folder.json");
    QVERIFY(QDir().mkdir(folder));
    // A folder under a document's name counts as nothing to delete: the call returns false and the
    // folder stays.
    QVERIFY(!removeFileIfExists(folder));
    QVERIFY(QFileInfo(folder).isDir());
}

void TestJsonFile::fileHeldByAnotherProgram_data()
{
    QTest::addColumn<bool>("remove"); // delete the file instead of replacing it
    QTest::addColumn<int>("heldFor"); // milliseconds
    QTest::addColumn<bool>("succeeds");

    QTest::newRow("replace: let go within the retries") << false << 500 << true;
    QTest::newRow("replace: held for long") << false << 15000 << false;
    QTest::newRow("delete: let go within the retries") << true << 500 << true;
    QTest::newRow("delete: held for long") << true << 15000 << false;
}

// Windows refuses to replace or delete a file that another program holds open. A sync client or a
// virus scanner lets go within a moment, so the save is tried again for about two seconds; past
// that it fails with a reason and the stored file is left as it was.
void TestJsonFile::fileHeldByAnotherProgram()
{
#ifdef QUILLMARK_HOLD_FILE_PROGRAM
    QFETCH(bool, remove);
    QFETCH(int, heldFor);
    QFETCH(bool, succeeds);
    TemporaryHome home;
    const QString path = home.path() + QStringLiteral("/Site_Visit.json");
    QVERIFY(writeBytes(path, "old"));
    quillmark::testing::HeldFile held(path, heldFor);
    // Without this check a helper that failed to take hold of the file would let the change
    // succeed at once, and the rows that expect success would pass for the wrong reason.
    QVERIFY(held.held());

    QElapsedTimer clock;
    clock.start();
    // A QVERIFY that fails in here returns from the lambda and not from the slot. The failure is
    // still recorded, but the checks after the call run as well.
    const auto change = [&] {
        if (remove)
            QVERIFY(removeFileIfExists(path));
        else
            writeJsonFile(path, Json::object());
    };
    if (succeeds) {
        change();
        // readBytes gives the text "<unreadable>" for a file it cannot open, so a deleted file is
        // not mistaken for an empty one.
        QCOMPARE(readBytes(path), remove ? QByteArray("<unreadable>") : QByteArray("{}"));
        QVERIFY(!remove || !QFileInfo::exists(path));
    } else {
        QVERIFY_THROWS_EXCEPTION(QuillmarkError, change());
        // Shows that the change was retried before it failed, as a refusal at the first attempt
        // would return almost at once. The bound lies below the two seconds of retries to leave
        // room for timing.
        QVERIFY2(clock.elapsed() >= 1500, qPrintable(QString::number(clock.elapsed())));
        // The file is still held at this point, about two seconds into the fifteen, so the check
        // relies on the holder letting others read.
        QCOMPARE(readBytes(path), QByteArray("old"));
    }
    // Nothing is left beside the document, whatever the outcome.
    QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::Hidden),
             remove && succeeds ? QStringList() : QStringList{QStringLiteral("Site_Visit.json")});
#else
    QSKIP("only Windows refuses to replace or delete a file another program holds open");
#endif
}

// Starts the tests with a QCoreApplication, so no display is needed. The moc include that follows
// is required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestJsonFile)
#include "test_json_file.moc"
