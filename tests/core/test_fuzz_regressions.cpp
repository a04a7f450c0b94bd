// The inputs on which the fuzzers once found a fault, run again through the same readers (the walks
// in testkit/readers.h) with the outcome each is documented to have, and arrays nested 100,000 levels
// deep, on which no reader may overflow the stack.

#include "core/errors.h"
#include "core/json_file.h"
#include "report/report_content.h"
#include "testkit/readers.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringList>
#include <QTest>
#include <nlohmann/json.hpp>

#include <ctime>

using namespace quillmark;
using Json = nlohmann::ordered_json;

namespace {

QByteArray input(const QString &target, const QString &name)
{
    QFile file(QStringLiteral(QUILLMARK_FIXTURES_DIR "/fuzz/") + target + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fuzz input %s", qPrintable(file.fileName()));
    return file.readAll();
}

QByteArray repeated(const char *text, int count)
{
    return QByteArray(text).repeated(count);
}

// `value` nested in `levels` arrays.
QByteArray nestedArrays(int levels, const QByteArray &value = {})
{
    return repeated("[", levels) + value + repeated("]", levels);
}

const int deep = 100'000;

} // namespace

class TestFuzzRegressions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void streakFiles_data();
    void streakFiles();
    void texts_data();
    void texts();
    void everyInputHasARow();

    void deepNesting_data();
    void deepNesting();
    void nestingLimit();
};

void TestFuzzRegressions::initTestCase()
{
    // The streak rows turn on where an offset carries a moment in local time.
    qputenv("TZ", "UTC");
    tzset();
}

// The inputs on which a fuzzer found a fault, by target folder, as the rows below name them.
static const QMap<QString, QStringList> &listedInputs()
{
    static const QMap<QString, QStringList> inputs = {
        {QStringLiteral("fuzz_text"), {QStringLiteral("zwj_emoji_cluster.txt")}},
        {QStringLiteral("fuzz_streak_settings"),
         {QStringLiteral("offset_into_year_zero.json"), QStringLiteral("offset_into_year_10000.json"),
          QStringLiteral("first_moment_in_range.json")}},
    };
    return inputs;
}

void TestFuzzRegressions::streakFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("error"); // a part of the streak reader's error; empty when it reads
    QTest::addColumn<qint64>("streak");
    // A zone offset carried these moments out of the four-digit years: they were read, then written
    // back as "-0001-12-31T19:00:00.000" or "10000-01-01T04:59:59.999", which never read again.
    const QString refused = QStringLiteral("is not a date-time");
    QTest::newRow("offset into year 0")
        << QStringLiteral("offset_into_year_zero.json") << refused << qint64(1);
    QTest::newRow("offset into year 10000")
        << QStringLiteral("offset_into_year_10000.json") << refused << qint64(1);
    QTest::newRow("first moment of year 1")
        << QStringLiteral("first_moment_in_range.json") << QString() << qint64(4);
}

void TestFuzzRegressions::streakFiles()
{
    QFETCH(QString, file);
    QFETCH(QString, error);
    QFETCH(qint64, streak);
    const StreakLoad load =
        testkit::readStreakAndSettings(input(QStringLiteral("fuzz_streak_settings"), file));
    if (error.isEmpty())
        QVERIFY2(load.ok(), qPrintable(load.error));
    else
        QVERIFY2(load.error.contains(error), qPrintable(load.error));
    QCOMPARE(load.state.currentStreak, streak);
}

void TestFuzzRegressions::texts_data()
{
    QTest::addColumn<QString>("file");
    // 2,340 emoji joined by ZWJ are one cluster of 4,680 characters and 2,340 glyphs; finding the
    // characters each glyph stands for went over the whole cluster for every glyph, seconds of
    // work that grew with the square of its length (the speed is in report_bench's longCluster).
    QTest::newRow("emoji joined by ZWJ") << QStringLiteral("zwj_emoji_cluster.txt");
}

// Each text is laid out and written as a report.
void TestFuzzRegressions::texts()
{
    QFETCH(QString, file);
    QVERIFY(testkit::layOutText(input(QStringLiteral("fuzz_text"), file)).startsWith("%PDF-"));
}

// Each input kept for a target has its row, with the outcome it is documented to have.
void TestFuzzRegressions::everyInputHasARow()
{
    const QDir root(QStringLiteral(QUILLMARK_FIXTURES_DIR "/fuzz"));
    for (const QString &target : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QStringList files = QDir(root.filePath(target)).entryList(QDir::Files);
        QStringList listed = listedInputs().value(target);
        files.sort();
        listed.sort();
        QCOMPARE(files, listed);
    }
}

void TestFuzzRegressions::deepNesting_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("unclosed arrays") << repeated("[", deep);
    QTest::newRow("closed arrays") << nestedArrays(deep);
    QTest::newRow("objects") << repeated("{\"a\":", deep) + "1" + repeated("}", deep);
    QTest::newRow("report title") << "{\"settings\": {\"title\": " + nestedArrays(deep) + "}}";
    QTest::newRow("week member") << "{\"weeks\": [{\"week\": 1, \"notes\": " + nestedArrays(deep) + "}]}";
    QTest::newRow("task title") << "{\"weeks\": [{\"week\": 1, \"entries\": [{\"title\": " +
                                       nestedArrays(deep) + "}]}]}";
    QTest::newRow("streak") << "{\"currentStreak\": " + nestedArrays(deep, "1") + "}";
}

// Every reader refuses the text as a document it cannot read; none overflows the stack.
void TestFuzzRegressions::deepNesting()
{
    QFETCH(QByteArray, text);
    QVERIFY_THROWS_EXCEPTION(QuillmarkError, parseJsonText(text));
    try {
        parseJsonText(text);
    } catch (const QuillmarkError &error) {
        QVERIFY2(error.message().contains(QStringLiteral("nested deeper than 512 levels")),
                 qPrintable(error.message()));
    }

    const testkit::DocumentRead read = testkit::readProjectDocument(text);
    QVERIFY2(read.error.contains(QStringLiteral("nested deeper")), qPrintable(read.error));
    QCOMPARE(read.scanLines.size(), 1); // the scan skipped the file
    QVERIFY(read.scanLines.first().startsWith(QStringLiteral("Skipping corrupted node: ")));
    QVERIFY(testkit::buildReport(text).isEmpty());
    const StreakLoad streak = testkit::readStreakAndSettings(text);
    QVERIFY(streak.error.contains(QStringLiteral("nested deeper")));
    QCOMPARE(streak.state.currentStreak, 0);
}

// 512 levels are read, copied and written; one more is refused.
void TestFuzzRegressions::nestingLimit()
{
    // The document and its "settings" are two levels.
    const QByteArray title = nestedArrays(510);
    const Json document = parseJsonText("{\"settings\": {\"title\": " + title + "}}");
    QCOMPARE(ReportContent::fromDocument(document).header.title, QString::fromLatin1(title));
    const Json copy = document;
    QCOMPARE(documentText(copy).count('['), 510);
    QVERIFY(testkit::buildReport(documentText(document)).startsWith("%PDF-"));

    QVERIFY_THROWS_EXCEPTION(QuillmarkError,
                             parseJsonText("{\"settings\": {\"title\": " + nestedArrays(511) + "}}"));
    // Brackets inside strings are text, not nesting.
    const Json text = parseJsonText("{\"title\": \"" + repeated("[", deep) + "\"}");
    QCOMPARE(text.at("title").get_ref<const std::string &>().size(), std::size_t(deep));
}

QTEST_GUILESS_MAIN(TestFuzzRegressions)
#include "test_fuzz_regressions.moc"
