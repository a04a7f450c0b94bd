#include "layout_test_support.h"
#include "pdf_reader.h"
#include "report/layout/line_breaks.h"
#include "report/layout/paragraph.h"
#include "report/pdf/font_catalog.h"
#include "report/pdf/pdf_writer.h"
#include "report/report_layout.h"
#include "report/report_pdf.h"

#include "core/errors.h"
#include "core/workspace.h"
#include "support/slow_folder.h"
#include "support/temporary_home.h"

#include <QFile>
#include <QSet>
#include <QtConcurrent>
#include <QtTest>
#include <nlohmann/json.hpp>

using namespace quillmark;
using quillmark::testing::PdfFile;
using quillmark::testing::runTool;
using Json = nlohmann::ordered_json;

namespace {

Json fixture(const char *name)
{
    QFile file(QStringLiteral(QUILLMARK_FIXTURES_DIR "/report/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return Json::parse(file.readAll().toStdString());
}

std::string numberedLines(int count, const char *prefix)
{
    std::string text;
    for (int i = 1; i <= count; ++i) {
        if (i > 1)
            text += '\n';
        text += prefix + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')).toStdString();
    }
    return text;
}

Json entry(int day, const std::string &description = "Routine work.")
{
    return {{"day", day},         {"date", "05-03-2024"},        {"hours", 8},
            {"title", "Testing"}, {"challenges", "Nothing new"}, {"description", description}};
}

Json week(int number, Json entries, const std::string &summary = "Summary.", const std::string &title = "")
{
    return {{"week", number}, {"title", title}, {"weekSummary", summary}, {"entries", std::move(entries)}};
}

Json settings()
{
    return {{"companyName", "Northwind"}, {"studentName", "Asha"},     {"collegeName", "City Poly"},
            {"internshipRole", "Intern"}, {"startDate", "04-03-2024"}, {"endDate", "29-03-2024"},
            {"guideName", "R. Iyer"},     {"title", "Upgrade"}};
}

Json project(Json weeks)
{
    return {{"projectName", "P"}, {"weeks", std::move(weeks)}, {"settings", settings()}};
}

// True when `expected` occur in this order in the text of `lines`.
bool inOrder(const QStringList &lines, const QStringList &expected, QString *missing)
{
    const QString text = lines.join(QLatin1Char('\n'));
    qsizetype at = 0;
    for (const QString &part : expected) {
        const qsizetype found = text.indexOf(part, at);
        if (found < 0) {
            *missing = part;
            return false;
        }
        at = found + part.size();
    }
    return true;
}

#define VERIFY_IN_ORDER(lines, ...)                                                                          \
    do {                                                                                                     \
        QString missing;                                                                                     \
        QVERIFY2(inOrder(lines, __VA_ARGS__, &missing),                                                      \
                 qPrintable(                                                                                 \
                     QStringLiteral("not found in order: \"%1\" in\n%2").arg(missing, (lines).join('\n')))); \
    } while (false)

// The rows of pdffonts: name, type, encoding, embedded, subset, ToUnicode, in the order listed.
struct FontRow
{
    QString name;
    QString type;
    QString encoding;
    bool embedded = false;
    bool subset = false;
    bool toUnicode = false;
};

QList<FontRow> fontRows(const PdfFile &pdf, QByteArray *errors = nullptr)
{
    const auto run = runTool(QStringLiteral("pdffonts"), {pdf.path()});
    if (errors)
        *errors = run.errors;
    QList<FontRow> rows;
    const QStringList lines = QString::fromUtf8(run.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (run.exitCode != 0 || lines.size() < 2)
        return rows;
    // The dashed line under the titles gives the columns' extents.
    const QString dashes = lines[1];
    QList<std::pair<int, int>> columns;
    for (int at = 0; at < dashes.size();) {
        const int end = int(dashes.indexOf(QLatin1Char(' '), at));
        columns.push_back({at, (end < 0 ? int(dashes.size()) : end) - at});
        at = end < 0 ? int(dashes.size()) : end + 1;
    }
    for (const QString &line : lines.mid(2)) {
        auto column = [&](int i) {
            return line.mid(columns[i].first, columns[i].second).trimmed();
        };
        if (columns.size() < 6)
            break;
        rows.push_back({column(0), column(1), column(2), column(3) == QLatin1String("yes"),
                        column(4) == QLatin1String("yes"), column(5) == QLatin1String("yes")});
    }
    return rows;
}

// The text of the whole report in the order it was written, without blanks, line breaks and the
// direction marks pdftotext puts around right-to-left words: the letters as they were typed.
// pdftotext's warnings go to `warnings`.
QString letters(const PdfFile &pdf, QByteArray *warnings = nullptr)
{
    const auto run =
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-enc"),
                                              QStringLiteral("UTF-8"), pdf.path(), QStringLiteral("-")});
    if (warnings)
        *warnings = run.errors;
    static const QRegularExpression ignored(QStringLiteral("[\\s\\x{200E}\\x{200F}\\x{202A}-\\x{202E}]"));
    return QString::fromUtf8(run.output).remove(ignored);
}

// The text MuPDF reads from a PDF (which takes the glyphs in the order they are written and no
// ActualText), without white space and direction marks.
QString mupdfLetters(const PdfFile &pdf)
{
    const auto run = runTool(QStringLiteral("mutool"),
                             {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-F"),
                              QStringLiteral("txt"), QStringLiteral("-o"), QStringLiteral("-"), pdf.path()});
    static const QRegularExpression ignored(QStringLiteral("[\\s\\x{200E}\\x{200F}\\x{202A}-\\x{202E}]"));
    return QString::fromUtf8(run.output).remove(ignored);
}

QSet<QString> colours(const QByteArray &content, const char *op)
{
    const QRegularExpression pattern(QStringLiteral(R"((\S+) (\S+) (\S+) %1\n)").arg(QLatin1String(op)));
    QSet<QString> result;
    auto it = pattern.globalMatch(QString::fromLatin1(content));
    while (it.hasNext()) {
        const auto m = it.next();
        result << QStringLiteral("%1,%2,%3")
                      .arg(qRound(m.captured(1).toDouble() * 255))
                      .arg(qRound(m.captured(2).toDouble() * 255))
                      .arg(qRound(m.captured(3).toDouble() * 255));
    }
    return result;
}

} // namespace

class TestReportPdf : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void textsInOrder();
    void fontsAreStandardAndNotEmbedded();
    void winAnsiTextPrintsWithTheStandardFonts_data();
    void winAnsiTextPrintsWithTheStandardFonts();
    void fileStructure();
    void coloursAndSizes();
    void pageGeometry();
    void projectWithoutWeeksIsOnePage();
    void cardSplitAcrossPages();
    void descriptionTallerThanPageContinues();
    void headingMovedWhole();
    void headerValueTallerThanPage();
    void scriptsReadBackLetterForLetter_data();
    void scriptsReadBackLetterForLetter();
    void mixedScriptsInOneReport();
    void everyFallbackFontIsThere();
    void shapedGlyphs();
    void rightToLeftParagraphs();
    void oneTypefacePerWord_data();
    void scriptChangesOnALineKeepThePlace();
    void linesEndBetweenWords_data();
    void linesEndBetweenWords();
    void longMarkRunsReadBackAsTyped_data();
    void longMarkRunsReadBackAsTyped();
    void oneTypefacePerWord();
    void longChineseParagraphWrapsInsideTheMargins();
    void placeholderForCharactersNoFontHolds();
    void everyUnicodePlane();
    void manyEntries();
    void sameBytesOnWorkerThreads();
    void libraryErrorsBecomeExceptions();
    void savedReportReplacesTheOldOneWhole();
};

void TestReportPdf::initTestCase()
{
    for (const char *tool : {"pdftotext", "pdffonts", "pdfinfo", "qpdf", "mutool"})
        QVERIFY2(
            !testing::hostTool(QLatin1String(tool)).isEmpty(),
            qPrintable(QStringLiteral("%1 is missing: run scripts/install-deps").arg(QLatin1String(tool))));
}

void TestReportPdf::textsInOrder()
{
    const PdfFile pdf(buildReportPdf(fixture("weeks_out_of_order.json")));
    const QList<QStringList> pages = pdf.pageLines();
    QCOMPARE(pages.size(), 2);
    const QStringList lines = pages[0] + pages[1];
    VERIFY_IN_ORDER(
        lines, {"Daily Work Report - Substation Upgrade", "Student Name", "Asha Verma", "Company Name",
                "Northwind Electrical", "Role", "Site Engineer Intern", "Duration", "04-03-2024 - 29-03-2024",
                "College Name", "City Polytechnic", "Guide Name", "R. Iyer", "Quillmark",
                // weeks in stored order: 3, 1, 2
                "Week 3 - Task: Commissioning", "Day 1 | Monday , 18-03-2024", "6 hrs", "Task: Load test",
                "Challenges", "-", "Description", "Ran the panel at full load for two hours.",
                "Week Summary :", "Handed over the panel.", "Week 1", "Day 1 | Monday , 04-03-2024", "8 hrs",
                "Task: Safety induction", "Many rules to learn", "Site tour and safety briefing.",
                "Day 2 | Tuesday , 05-03-2024", "0 hrs", "Task:", "None", "Description", "-",
                "Week Summary :", "Induction week.",
                // a week without entries: heading, summary label, (empty) summary
                "Week 2 - Task: Cable routing", "Week Summary :"});
    QVERIFY(!lines.join('\n').contains(QLatin1String("Week 1 - Task")));
}

void TestReportPdf::fontsAreStandardAndNotEmbedded()
{
    const PdfFile pdf(buildReportPdf(fixture("weeks_out_of_order.json")));
    QStringList names;
    for (const FontRow &font : fontRows(pdf)) {
        QCOMPARE(font.type, QStringLiteral("Type 1"));
        QCOMPARE(font.encoding, QStringLiteral("WinAnsi"));
        QVERIFY(!font.embedded);
        names << font.name;
    }
    names.sort();
    QCOMPARE(names, QStringList({"Helvetica", "Helvetica-Bold"}));
}

void TestReportPdf::winAnsiTextPrintsWithTheStandardFonts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("regularWidth"); // of the text as one word, in thousandths of the size
    QTest::addColumn<double>("boldWidth");

    QTest::newRow("typed by a word processor")
        << QStringLiteral("It\u2019s\u00A0\u201Cdone\u201D\u00A0\u2013\u00A05\u00A0\u20AC\u00A0\u2026")
        << 8226.0 << 8892.0;
    QTest::newRow("quotation marks") << QStringLiteral("\u2018\u2019\u201A\u201C\u201D\u201E\u2039\u203A")
                                     << 2331.0 << 3000.0;
    QTest::newRow("dashes, bullet, ellipsis")
        << QStringLiteral("\u2013\u2014\u2022\u2026\u2020\u2021\u2030") << 5018.0 << 5018.0;
    QTest::newRow("letters with caron and ligatures")
        << QStringLiteral("\u0160\u0161\u017D\u017E\u0152\u0153\u0178\u0192") << 5445.0 << 5501.0;
    QTest::newRow("euro, trade mark, accents")
        << QStringLiteral("\u20AC\u2122\u02C6\u02DC") << 2222.0 << 2222.0;
    QTest::newRow("Latin-1") << QStringLiteral("Zo\u00EB\u00A0M\u00FCller\u00A0\u00A9\u00BD\u00FF") << 7072.0
                             << 7406.0;
}

void TestReportPdf::winAnsiTextPrintsWithTheStandardFonts()
{
    // The title is bold, the week summary regular: each is read back letter for letter, and the
    // word is as wide as the standard fonts' metrics say (no-break spaces keep it one word).
    QFETCH(QString, text);
    QFETCH(double, regularWidth);
    QFETCH(double, boldWidth);
    const std::string utf8 = text.toStdString();
    Json document = project({week(1, Json::array(), utf8)});
    document["settings"]["studentName"] = utf8;
    const PdfFile pdf(buildReportPdf(document));

    const QStringList lines = pdf.pageLines().value(0);
    const QString plain = QString(text).replace(QChar(0xA0), QLatin1Char(' '));
    QVERIFY2(lines.contains(plain), qPrintable(lines.join('\n')));
    QCOMPARE(lines.count(plain), 2);

    QStringList names;
    for (const FontRow &font : fontRows(pdf)) {
        QCOMPARE(font.encoding, QStringLiteral("WinAnsi"));
        QVERIFY(!font.embedded);
        names << font.name;
    }
    names.sort();
    QCOMPARE(names, QStringList({"Helvetica", "Helvetica-Bold"}));
    QVERIFY(!pdf.uncompressed().contains(" re\n")); // no placeholder box

    // Widths: the student's name is bold 13 pt, the summary regular 12 pt.
    const auto &metrics = pdf::reportMetrics();
    const layout::TextStyle bold{layout::FontWeight::Bold, 1000, {}};
    const layout::TextStyle regular{layout::FontWeight::Regular, 1000, {}};
    const layout::Paragraph boldText({{text, bold}});
    const layout::Paragraph regularText({{text, regular}});
    QCOMPARE(boldText.naturalWidth(metrics), boldWidth);
    QCOMPARE(regularText.naturalWidth(metrics), regularWidth);
}

void TestReportPdf::fileStructure()
{
    const QByteArray bytes = buildReportPdf(fixture("weeks_out_of_order.json"));
    QVERIFY(bytes.startsWith("%PDF-1."));
    const PdfFile pdf(bytes);
    const auto check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf.path()});
    QVERIFY2(check.exitCode == 0, check.output + check.errors);

    // No document information: no title, author, subject, keywords, creator or producer.
    const QString info = pdf.info();
    for (const char *key :
         {"Title:", "Author:", "Subject:", "Keywords:", "Creator:", "Producer:", "CreationDate:"})
        QVERIFY2(!info.contains(QLatin1String(key)), qPrintable(info));

    // Content streams are compressed: no text of the report stands in the file in clear.
    QVERIFY(bytes.contains("/FlateDecode"));
    QVERIFY(!bytes.contains("Quillmark"));
    QVERIFY(!bytes.contains("Week Summary"));
}

void TestReportPdf::coloursAndSizes()
{
    const PdfFile pdf(buildReportPdf(fixture("weeks_out_of_order.json")));
    const QByteArray content = pdf.uncompressed();
    QVERIFY(!content.isEmpty());
    const QSet<QString> fills = colours(content, "rg");
    const QSet<QString> strokes = colours(content, "RG");
    QCOMPARE(fills, QSet<QString>({"33,150,243",  // title, week headings, "Week Summary : "
                                   "158,158,158", // header labels, the " - " between the dates
                                   "0,0,0",       // values and card texts
                                   "245,245,245", // card fill
                                   "227,242,253", // badge fill
                                   "21,101,192"}) // badge text
    );
    QVERIFY(strokes.contains("189,189,189")); // card border
    QVERIFY(strokes.contains("33,150,243"));  // the rule under the title
    QVERIFY(content.contains("0.5 w\n"));     // card border width

    QSet<QString> sizes;
    const QRegularExpression fontSize(QStringLiteral(R"(/F\d+ (\S+) Tf)"));
    auto it = fontSize.globalMatch(QString::fromLatin1(content));
    while (it.hasNext())
        sizes << it.next().captured(1);
    QCOMPARE(sizes, QSet<QString>({"22", "12", "13", "14", "8"}));
}

void TestReportPdf::pageGeometry()
{
    const PdfFile pdf(buildReportPdf(fixture("weeks_out_of_order.json")));
    static const QRegularExpression size(QStringLiteral(R"(Page size:\s+([\d.]+) x ([\d.]+) pts \(A4\))"));
    const auto match = size.match(pdf.info());
    QVERIFY2(match.hasMatch(), qPrintable(pdf.info()));
    QVERIFY(qAbs(match.captured(1).toDouble() - 595.28) < 0.01);
    QVERIFY(qAbs(match.captured(2).toDouble() - 841.89) < 0.01);
    const auto words = pdf.words(1);
    QVERIFY(!words.isEmpty());
    // The title is centred on the page; the rest starts at the 2.0 cm margin.
    double titleLeft = 1e9, titleRight = 0, left = 1e9, top = 1e9;
    for (const auto &word : words) {
        if (word.yMax < words.front().yMax + 1) { // the title line
            titleLeft = std::min(titleLeft, word.xMin);
            titleRight = std::max(titleRight, word.xMax);
        } else {
            left = std::min(left, word.xMin);
        }
        top = std::min(top, word.yMin);
    }
    QVERIFY2(qAbs((titleLeft + titleRight) / 2 - 595.28 / 2) < 1.0, qPrintable(QString::number(titleLeft)));
    QVERIFY2(qAbs(left - 56.69) < 0.5, qPrintable(QString::number(left)));
    QVERIFY2(top >= 56.69 && top < 56.69 + 10, qPrintable(QString::number(top)));
}

void TestReportPdf::projectWithoutWeeksIsOnePage()
{
    const PdfFile pdf(buildReportPdf(Json::parse(R"({"projectName": "Site Visit", "entries": []})")));
    QCOMPARE(pdf.pageCount(), 1);
    const QStringList lines = pdf.pageLines().value(0);
    VERIFY_IN_ORDER(lines, {"Daily Work Report -", "Student Name", "Company Name", "Role", "Duration", "-",
                            "College Name", "Guide Name", "Quillmark"});
    QVERIFY(!lines.join('\n').contains(QLatin1String("Week")));
}

void TestReportPdf::cardSplitAcrossPages()
{
    // The description (60 lines) fits an empty card but not the rest of the first page: the card
    // keeps its parts up to "Description" on page 1 and goes on in a new box on page 2.
    const Json document = project({week(1, {entry(1, numberedLines(60, "D"))})});
    const PdfFile pdf(buildReportPdf(document));
    const QList<QStringList> pages = pdf.pageLines();
    QCOMPARE(pages.size(), 2);
    VERIFY_IN_ORDER(pages[0], {"Week 1", "Day 1 | Tuesday , 05-03-2024", "8 hrs", "Task: Testing",
                               "Challenges", "Nothing new", "Description"});
    QVERIFY(!pages[0].join('\n').contains(QLatin1String("D001")));
    QCOMPARE(pages[1].first(), QStringLiteral("D001"));
    VERIFY_IN_ORDER(pages[1], {"D001", "D060", "Week Summary :", "Summary."});

    // The continuation is a card box of its own at the top of the printable area.
    const auto laidOut = layoutReport(ReportContent::fromDocument(document), pdf::reportMetrics());
    QCOMPARE(laidOut.size(), std::size_t(2));
    const auto boxes = quillmark::testing::itemsOf<layout::BoxItem>(laidOut[1].items);
    QVERIFY(!boxes.empty());
    QCOMPARE(boxes.front().y, layout::PageGeometry::a4().margin);
    QCOMPARE(boxes.front().radius, 8.0);
    const auto firstPageBoxes = quillmark::testing::itemsOf<layout::BoxItem>(laidOut[0].items);
    QVERIFY(firstPageBoxes.front().y + firstPageBoxes.front().height <=
            layout::PageGeometry::a4().height - layout::PageGeometry::a4().margin);
}

void TestReportPdf::descriptionTallerThanPageContinues()
{
    // 150 lines of 8 pt do not fit any page: the text is split between its lines.
    const PdfFile pdf(
        buildReportPdf(project({week(1, {entry(1, numberedLines(150, "D"))}, numberedLines(120, "S"))})));
    const QList<QStringList> pages = pdf.pageLines();
    QVERIFY(pages.size() >= 3);
    QStringList all;
    for (const QStringList &page : pages)
        all << page;
    QStringList expected;
    for (int i = 1; i <= 150; ++i)
        expected << QStringLiteral("D%1").arg(i, 3, 10, QLatin1Char('0'));
    for (int i = 1; i <= 120; ++i)
        expected << QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0'));
    QStringList found;
    for (const QString &line : all)
        if (line.size() == 4 && (line.startsWith('D') || line.startsWith('S')) && line.mid(1).toInt() > 0)
            found << line;
    QCOMPARE(found, expected); // every line once, in order, nothing lost at the breaks
    QVERIFY(pages[0].contains(QStringLiteral("D001"))); // the description starts on page 1
    QVERIFY(pages[0].join('\n').contains(QLatin1String("Day 1 |")));
    QVERIFY(!pages[1].join('\n').contains(QLatin1String("Day 1 |"))); // the day line is not repeated
}

void TestReportPdf::headingMovedWhole()
{
    // Lengthen week 1's summary line by line until week 2's heading no longer fits on page 1.
    const auto &metrics = pdf::reportMetrics();
    auto documentWith = [](int summaryLines) {
        return project({week(1, Json::array(), numberedLines(summaryLines, "S")),
                        week(2, {entry(1)}, "Second.", "Cabling")});
    };
    auto headingPage = [&](int summaryLines) {
        const auto pages = layoutReport(ReportContent::fromDocument(documentWith(summaryLines)), metrics);
        for (std::size_t p = 0; p < pages.size(); ++p)
            for (const QString &line : quillmark::testing::textLines(pages[p].items))
                if (line.startsWith(QLatin1String("Week 2")))
                    return int(p);
        return -1;
    };
    int lines = 1;
    while (lines < 100 && headingPage(lines) == 0)
        ++lines;
    QVERIFY(lines > 1 && lines < 100);

    // Moved: the heading starts page 2, page 1 ends with the summary of week 1.
    const PdfFile moved(buildReportPdf(documentWith(lines)));
    const QList<QStringList> pages = moved.pageLines();
    QCOMPARE(pages.size(), 2);
    QCOMPARE(pages[0].last(), QString::fromStdString(numberedLines(lines, "S")).section('\n', -1));
    QCOMPARE(pages[1].first(), QStringLiteral("Week 2 - Task: Cabling"));
    VERIFY_IN_ORDER(pages[1],
                    {"Week 2 - Task: Cabling", "Day 1 | Tuesday , 05-03-2024", "Week Summary :", "Second."});

    // One line less: the heading stands at the foot of page 1 and its card begins on page 2.
    const PdfFile atFoot(buildReportPdf(documentWith(lines - 1)));
    const QList<QStringList> footPages = atFoot.pageLines();
    QCOMPARE(footPages.size(), 2);
    QCOMPARE(footPages[0].last(), QStringLiteral("Week 2 - Task: Cabling"));
    QVERIFY2(footPages[1].first().startsWith(QLatin1String("Day 1 | Tuesday , 05-03-2024")),
             qPrintable(footPages[1].first()));
}

void TestReportPdf::headerValueTallerThanPage()
{
    // A report title of several thousand words cannot be placed on one page; it continues.
    Json document = project(Json::array());
    std::string title;
    for (int i = 0; i < 3000; ++i)
        title += "word" + std::to_string(i) + ' ';
    document["settings"]["title"] = title + "LAST";
    const PdfFile pdf(buildReportPdf(document));
    const QList<QStringList> pages = pdf.pageLines();
    QVERIFY(pages.size() >= 2);
    QVERIFY(pages[0].first().startsWith(QLatin1String("Daily Work Report - word0 word1")));
    QStringList all;
    for (const QStringList &page : pages)
        all << page;
    VERIFY_IN_ORDER(all, {"word0 ", "word1 ", "word2999", "LAST", "Student Name", "Quillmark"});
    QCOMPARE(all.join(' ').count(QLatin1String("word")), 3000);
    QCOMPARE(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf.path()}).exitCode, 0);
}

void TestReportPdf::scriptsReadBackLetterForLetter_data()
{
    // The text goes into the student's name (bold 13 pt) and the week summary (regular 12 pt).
    // `fonts` are the embedded fonts expected, without their subset tags.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("fonts");

    // Each script's own face in both weights; a face without a bold cut is embedded once.
    auto noto = [](const char *script) {
        return QStringList{QStringLiteral("NotoSans%1-Regular").arg(QLatin1String(script)),
                           QStringLiteral("NotoSans%1-Bold").arg(QLatin1String(script))};
    };
    const QStringList liberation{"LiberationSans", "LiberationSans-Bold"};
    QTest::newRow("Polish") << QStringLiteral(
                                   "\u0141ukasz \u017B\u00F3\u0142\u0107 of Zak\u0142ad \u0141\u00F3d\u017A")
                            << liberation;
    QTest::newRow("Czech and Turkish")
        << QStringLiteral("P\u0159\u00EDli\u0161 \u017Elu\u0165ou\u010Dk\u00FD k\u016F\u0148, \u0130stanbul "
                          "\u015Eeker \u011Fi")
        << liberation;
    QTest::newRow("Vietnamese") << QStringLiteral("Ti\u1EBFng Vi\u1EC7t c\u00F3 d\u1EA5u \u0111\u1EB9p")
                                << liberation;
    QTest::newRow("Greek")
        << QStringLiteral(
               "\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC \u03BA\u03B5\u03AF\u03BC\u03B5\u03BD\u03BF")
        << liberation;
    QTest::newRow("Cyrillic")
        << QStringLiteral("\u0420\u0443\u0441\u0441\u043A\u0438\u0439 \u0442\u0435\u043A\u0441\u0442, "
                          "\u0423\u043A\u0440\u0430\u0457\u043D\u0430")
        << liberation;
    QTest::newRow("Hebrew") << QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD")
                            << noto("Hebrew");
    QTest::newRow("Arabic")
        << QStringLiteral("\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645")
        << noto("Arabic");
    QTest::newRow("Arabic with vowel marks")
        << QStringLiteral("\u0645\u064E\u0631\u0652\u062D\u064E\u0628\u064B\u0627 \u0644\u0627")
        << noto("Arabic");
    QTest::newRow("Arabic with digits and English")
        << QStringLiteral("\u062A\u0642\u0631\u064A\u0631 2024 report") << noto("Arabic");
    // Liberation Sans lacks the rupee sign and the check mark.
    QTest::newRow("rupee and symbols") << QStringLiteral("Fee \u20B9500 \u2713 \u2192 \u00D7 \u221E")
                                       << (QStringList{"DejaVuSans", "DejaVuSans-Bold"} + liberation);
    QTest::newRow("Hindi") << QStringLiteral(
                                  "\u0939\u093F\u0928\u094D\u0926\u0940 "
                                  "\u0915\u094D\u0937\u0924\u094D\u0930\u093F\u092F \u0936\u094D\u0930\u0940")
                           << noto("Devanagari");
    // A nasal sign and a vowel sign in one cluster of several glyphs.
    QTest::newRow("Hindi clusters") << QStringLiteral(
                                           "\u0916\u0940\u0902\u091A\u0947 \u0915\u094D\u0937\u093F")
                                    << noto("Devanagari");
    // Vowel signs drawn in two parts, on both sides of their consonant.
    QTest::newRow("Bengali two-part vowels")
        << QStringLiteral("\u0995\u09CB\u09B2\u0995\u09BE\u09A4\u09BE \u0995\u09CC") << noto("Bengali");
    QTest::newRow("Tamil two-part vowels")
        << QStringLiteral("\u0B95\u0BCA\u0B9F\u0BC1 \u0BAA\u0BCB") << noto("Tamil");
    QTest::newRow("Bengali") << QStringLiteral("\u09AC\u09BE\u0982\u09B2\u09BE \u0995\u09B2\u09C7\u099C")
                             << noto("Bengali");
    QTest::newRow("Gurmukhi") << QStringLiteral(
                                     "\u0A2A\u0A70\u0A1C\u0A3E\u0A2C\u0A40 \u0A2F\u0A42\u0A28\u0A40")
                              << noto("Gurmukhi");
    QTest::newRow("Gujarati")
        << QStringLiteral("\u0A97\u0AC1\u0A9C\u0AB0\u0ABE\u0AA4\u0AC0 \u0A95\u0ACB\u0AB2\u0AC7\u0A9C")
        << noto("Gujarati");
    QTest::newRow("Odia") << QStringLiteral("\u0B13\u0B21\u0B3C\u0B3F\u0B06 \u0B15\u0B32\u0B47\u0B1C")
                          << noto("Oriya");
    QTest::newRow("Tamil") << QStringLiteral(
                                  "\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD \u0B95\u0BB2\u0BCD\u0BB2\u0BC2\u0BB0\u0BBF")
                           << noto("Tamil");
    QTest::newRow("Telugu")
        << QStringLiteral("\u0C24\u0C46\u0C32\u0C41\u0C17\u0C41 \u0C15\u0C33\u0C3E\u0C36\u0C3E\u0C32")
        << noto("Telugu");
    QTest::newRow("Kannada") << QStringLiteral(
                                    "\u0C95\u0CA8\u0CCD\u0CA8\u0CA1 \u0CAE\u0CC8\u0CB8\u0CC2\u0CB0\u0CC1")
                             << noto("Kannada");
    QTest::newRow("Malayalam")
        << QStringLiteral("\u0D2E\u0D32\u0D2F\u0D3E\u0D33\u0D02 \u0D15\u0D4B\u0D33\u0D47\u0D1C\u0D4D")
        << noto("Malayalam");
    QTest::newRow("Sinhala") << QStringLiteral("\u0DC3\u0DD2\u0D82\u0DC4\u0DBD \u0D9A\u0DDC\u0DC5\u0DB9")
                             << noto("Sinhala");
    QTest::newRow("Thai") << QStringLiteral("\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22 "
                                            "\u0E40\u0E01\u0E35\u0E48\u0E22\u0E27\u0E01\u0E31\u0E1A")
                          << noto("Thai");
    QTest::newRow("Lao") << QStringLiteral("\u0E9E\u0EB2\u0EAA\u0EB2\u0EA5\u0EB2\u0EA7 \u0EC1\u0EA5\u0EB0")
                         << noto("Lao");
    QTest::newRow("Khmer") << QStringLiteral("\u1797\u17B6\u179F\u17B6\u1781\u17D2\u1798\u17C2\u179A")
                           << noto("Khmer");
    QTest::newRow("Korean") << QStringLiteral(
                                   "\uD55C\uAD6D\uC5B4 \uBCF4\uACE0\uC11C, \uB300\uD559\uAD50 \uC2E4\uC2B5")
                            << QStringList{"NanumGothic", "NanumGothicBold"};
    QTest::newRow("Chinese") << QStringLiteral("\u4E2D\u6587\u62A5\u544A\uFF0C\u5B9E\u4E60\u65E5\u5FD7\u3002")
                             << QStringList{"DroidSansFallback"};
    QTest::newRow("Japanese") << QStringLiteral("\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8")
                              << QStringList{"DroidSansFallback"};
    // DejaVu Sans holds the smileys, Symbola the rest.
    QTest::newRow("emoji") << QStringLiteral("Done \U0001F600 \U0001F44D \U0001F680")
                           << QStringList{"DejaVuSans", "DejaVuSans-Bold", "Symbola"};
}

void TestReportPdf::scriptsReadBackLetterForLetter()
{
    QFETCH(QString, text);
    QFETCH(QStringList, fonts);
    Json document = project({week(1, Json::array(), text.toStdString())});
    document["settings"]["studentName"] = text.toStdString();
    const PdfFile pdf(buildReportPdf(document));

    const auto check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf.path()});
    QVERIFY2(check.exitCode == 0, check.output + check.errors);
    QByteArray warnings;
    const QString read = letters(pdf, &warnings);
    QVERIFY2(warnings.isEmpty(), warnings.constData());
    // Twice, in reading order: once bold, once regular; by poppler and by MuPDF, which read the
    // text layer differently (poppler also takes ActualText, MuPDF only the glyphs' ToUnicode).
    const QString typed = QString(text).remove(QRegularExpression(QStringLiteral("\\s")));
    QVERIFY2(read.count(typed) == 2, qPrintable(QStringLiteral("typed %1\nread  %2").arg(typed, read)));
    const QString mupdf = mupdfLetters(pdf);
    QVERIFY2(mupdf.count(typed) == 2, qPrintable(QStringLiteral("typed %1\nMuPDF %2").arg(typed, mupdf)));

    QStringList embedded;
    QStringList standard;
    QByteArray fontWarnings;
    for (const FontRow &font : fontRows(pdf, &fontWarnings)) {
        if (!font.embedded) {
            QCOMPARE(font.encoding, QStringLiteral("WinAnsi"));
            standard << font.name;
            continue;
        }
        // A subset (tag "ABCDEF+"), with a ToUnicode map.
        QVERIFY2(font.subset && font.toUnicode, qPrintable(font.name));
        QCOMPARE(font.type, QStringLiteral("CID TrueType"));
        QCOMPARE(font.encoding, QStringLiteral("Identity-H"));
        QCOMPARE(font.name.indexOf(QLatin1Char('+')), 6);
        embedded << font.name.mid(7);
    }
    QVERIFY2(fontWarnings.isEmpty(), fontWarnings.constData());
    // The labels are bold; regular Helvetica is there when some regular text is WinAnsi.
    standard.sort();
    QVERIFY2(standard == QStringList({"Helvetica", "Helvetica-Bold"}) ||
                 standard == QStringList({"Helvetica-Bold"}),
             qPrintable(standard.join(',')));
    QCOMPARE(QSet<QString>(embedded.begin(), embedded.end()), QSet<QString>(fonts.begin(), fonts.end()));
    QCOMPARE(embedded.size(), fonts.size()); // each font embedded once
}

void TestReportPdf::mixedScriptsInOneReport()
{
    // Every script in one report, in every kind of text, over several pages: valid, nothing lost,
    // no warning, each fallback font embedded once, and no needless bytes.
    const std::string mixed =
        "\u0141\u00F3d\u017A \u0395\u03BB\u03BB\u03AC\u03B4\u03B1 \u041C\u043E\u0441\u043A\u0432\u0430 "
        "\u05E9\u05DC\u05D5\u05DD \u0645\u0631\u062D\u0628\u0627 \u0939\u093F\u0928\u094D\u0926\u0940 "
        "\u4E2D\u6587 \u65E5\u672C\u8A9E \u20B9 \U0001F600 \u201Cdone\u201D \u2013 5 \u20AC";
    Json weeks = Json::array();
    for (int w = 1; w <= 6; ++w) {
        Json entries = Json::array();
        for (int d = 1; d <= 5; ++d) {
            Json day = entry(d, mixed + "\n" + mixed);
            day["title"] = mixed;
            day["challenges"] = mixed;
            entries.push_back(day);
        }
        weeks.push_back(week(w, std::move(entries), mixed, mixed));
    }
    Json document = project(std::move(weeks));
    document["settings"]["title"] = mixed;
    const PdfFile pdf(buildReportPdf(document));
    QVERIFY(pdf.pageCount() > 3);
    const auto check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf.path()});
    QVERIFY2(check.exitCode == 0, check.output + check.errors);
    QByteArray warnings;
    const QString read = letters(pdf, &warnings);
    QVERIFY2(warnings.isEmpty(), warnings.constData());
    const QString typed = QString::fromStdString(mixed).remove(QRegularExpression(QStringLiteral("\\s")));
    // Title, and per week: heading, summary, and per day: task, challenges, description twice.
    QCOMPARE(read.count(typed), 1 + 6 * (2 + 5 * 4));
    QVERIFY(!pdf.uncompressed().contains(" re\n")); // no placeholder
    // Lean text: no TJ gap is below half a thousandth of an em (rounding noise), and the blank
    // between two words of one fallback font is drawn in that font: the two make one run.
    static const QRegularExpression gap(QStringLiteral(">(-?[0-9.]+)<"));
    auto gaps = gap.globalMatch(QString::fromLatin1(pdf.uncompressed()));
    while (gaps.hasNext()) {
        const double value = gaps.next().captured(1).toDouble();
        QVERIFY2(std::abs(value) >= 0.5, qPrintable(QString::number(value)));
    }
    for (const QString &pair : {QStringLiteral("\u0141\u00F3d\u017A \u017B\u00F3\u0142\u0107"),
                                QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD"),
                                QStringLiteral("\u0939\u093F\u0928\u094D\u0926\u0940 \u092E\u0947\u0902")}) {
        const layout::Paragraph paragraph({{pair, layout::TextStyle{}}});
        std::vector<layout::PageItem> items;
        paragraph.draw(0, 0, 400, pdf::reportMetrics(), items);
        QCOMPARE(quillmark::testing::itemsOf<layout::TextItem>(items).size(), std::size_t(1));
    }
    QStringList names;
    for (const FontRow &font : fontRows(pdf))
        names << (font.embedded ? font.name.mid(7) : font.name);
    names.sort();
    QCOMPARE(names,
             QStringList({"DejaVuSans", "DejaVuSans-Bold", "DroidSansFallback", "Helvetica", "Helvetica-Bold",
                          "LiberationSans", "LiberationSans-Bold", "NotoSansArabic-Bold",
                          "NotoSansArabic-Regular", "NotoSansDevanagari-Bold", "NotoSansDevanagari-Regular",
                          "NotoSansHebrew-Bold", "NotoSansHebrew-Regular"}));
}

void TestReportPdf::everyFallbackFontIsThere()
{
    // Every face of the list is found and usable (TrueType outlines) where the packages that
    // scripts/install-deps installs put it, and its bold face is another file or the same drawn
    // stroked.
    const pdf::FontCatalog &catalog = pdf::FontCatalog::instance();
    const auto &regular = catalog.fallbackFaces(layout::FontWeight::Regular);
    const auto &bold = catalog.fallbackFaces(layout::FontWeight::Bold);
    QCOMPARE(regular.size(), std::size_t(20));
    QCOMPARE(bold.size(), regular.size());
    for (std::size_t i = 0; i < regular.size(); ++i) {
        const pdf::FallbackFont *font = catalog.font(regular[i]);
        QVERIFY2(font, qPrintable(QString::number(i)));
        const pdf::FallbackFont *boldFont = catalog.font(bold[i]);
        QVERIFY2(boldFont, qPrintable(font->path));
        QVERIFY(!catalog.strokedBold(regular[i]));
        QCOMPARE(catalog.strokedBold(bold[i]), boldFont == font);
        QVERIFY2(font->unitsPerEm > 0 && font->ascent > 0, qPrintable(font->path));
    }
}

void TestReportPdf::shapedGlyphs()
{
    // Devanagari: the vowel sign i is drawn before its consonant, and ksha is one conjunct glyph.
    // Arabic: three beh in a row take their initial, medial and final forms, drawn right to left.
    const auto &metrics = pdf::reportMetrics();
    auto glyphsOf = [&](const QString &text) {
        const layout::Paragraph paragraph({{text, layout::TextStyle{}}});
        std::vector<layout::PageItem> items;
        paragraph.draw(0, 0, 400, metrics, items);
        const auto texts = quillmark::testing::itemsOf<layout::TextItem>(items);
        return texts.size() == 1 ? texts.front() : layout::TextItem{};
    };
    const pdf::FontCatalog &catalog = pdf::FontCatalog::instance();

    const layout::TextItem ki = glyphsOf(QStringLiteral("\u0915\u093F"));
    const pdf::FallbackFont *devanagari = catalog.font(ki.face);
    QVERIFY(devanagari);
    QCOMPARE(ki.glyphs.size(), std::size_t(2));
    // (The font picks the form of the vowel sign that fits the consonant's width.)
    QVERIFY(ki.glyphs[0].glyph != 0 && ki.glyphs[0].glyph != devanagari->glyphOf(0x0915));
    QCOMPARE(ki.glyphs[1].glyph, devanagari->glyphOf(0x0915));
    QCOMPARE(ki.text, QStringLiteral("\u0915\u093F"));

    const layout::TextItem ksha = glyphsOf(QStringLiteral("\u0915\u094D\u0937"));
    QCOMPARE(ksha.glyphs.size(), std::size_t(1));
    QVERIFY(ksha.glyphs[0].glyph != devanagari->glyphOf(0x0915));

    const layout::TextItem beh = glyphsOf(QStringLiteral("\u0628\u0628\u0628"));
    const pdf::FallbackFont *arabic = catalog.font(beh.face);
    QVERIFY(arabic);
    QVERIFY(beh.rightToLeft);
    QCOMPARE(beh.glyphs.size(), std::size_t(3));
    const QSet<std::uint32_t> forms{beh.glyphs[0].glyph, beh.glyphs[1].glyph, beh.glyphs[2].glyph};
    QCOMPARE(forms.size(), 3);
    QVERIFY(!forms.contains(arabic->glyphOf(0x0628))); // no isolated form
    // Drawn left to right, the last letter (final form) comes first: its text is the third beh.
    QCOMPARE(beh.glyphs[0].textBegin, 2u);
    QCOMPARE(beh.glyphs[2].textBegin, 0u);
}

void TestReportPdf::rightToLeftParagraphs()
{
    // A line whose first strong letter is Hebrew runs right to left from the right margin:
    // the numbers stand between the words they follow and precede, the bracketed word reads
    // with its brackets, and a Latin paragraph stays at the left margin.
    const std::string hebrew = "\u05E2\u05D1\u05D3\u05EA\u05D9 8 \u05E9\u05E2\u05D5\u05EA \u05E2\u05DC "
                               "\u05D2\u05E8\u05E1\u05D4 2.5.1 (\u05D1\u05D3\u05D9\u05E7\u05D5\u05EA)";
    Json day = entry(1, "Plain English.\n\u05E9\u05DC\u05D5\u05DD"); // each line its own direction
    day["challenges"] = "?" + hebrew; // a neutral first: the first strong letter decides
    const PdfFile pdf(buildReportPdf(project({week(1, {day}, hebrew)})));
    const double left = 56.69;
    const double right = 595.28 - 56.69;
    // poppler gives right-to-left words in drawing order, and their boxes from the first glyph
    // written (the rightmost) to the end of the last: so words are compared by their middles.
    auto find = [](const QList<PdfFile::Word> &words, const QString &text, double below = 0) {
        QString reversed(text);
        std::reverse(reversed.begin(), reversed.end());
        for (const auto &word : words)
            if ((word.text.contains(text) || word.text.contains(reversed)) && word.yMin > below)
                return word;
        return PdfFile::Word{};
    };
    auto middle = [](const PdfFile::Word &word) {
        return (word.xMin + word.xMax) / 2;
    };
    const auto words = pdf.words(1);
    const auto summaryLabel = find(words, QStringLiteral("Summary"));
    QVERIFY(summaryLabel.xMax > 0);
    const auto first = find(words, QStringLiteral("\u05E2\u05D1\u05D3\u05EA\u05D9"), summaryLabel.yMin);
    const auto eight = find(words, QStringLiteral("8"), summaryLabel.yMin);
    const auto hours = find(words, QStringLiteral("\u05E9\u05E2\u05D5\u05EA"), summaryLabel.yMin);
    const auto version = find(words, QStringLiteral("2.5.1"), summaryLabel.yMin);
    const auto release = find(words, QStringLiteral("\u05D2\u05E8\u05E1\u05D4"), summaryLabel.yMin);
    const auto tests = find(words, QStringLiteral("\u05D1\u05D3\u05D9\u05E7\u05D5\u05EA"), summaryLabel.yMin);
    QVERIFY2(first.xMax > right - 10 && first.xMax < right + 0.5, qPrintable(QString::number(first.xMax)));
    QVERIFY(middle(eight) < middle(first) && middle(eight) > middle(hours));
    QVERIFY(middle(version) < middle(release) && middle(version) > middle(tests));
    QVERIFY2(tests.xMin > left + 100, qPrintable(QString::number(tests.xMin))); // one short line
    // In the card (12 pt padding), the challenges start with "?" and still run right to left.
    const auto inCard = find(words, QStringLiteral("\u05E2\u05D1\u05D3\u05EA\u05D9"));
    QVERIFY(inCard.yMax < summaryLabel.yMin);
    QVERIFY2(inCard.xMax > right - 12 - 16 && inCard.xMax < right - 12 + 0.5,
             qPrintable(QString::number(inCard.xMax)));
    // The Latin description keeps the left margin of its card.
    const auto plain = find(words, QStringLiteral("Plain"));
    QVERIFY2(plain.xMin < left + 13, qPrintable(QString::number(plain.xMin)));
    const auto peace = find(words, QStringLiteral("\u05E9\u05DC\u05D5\u05DD"), plain.yMin + 2);
    QVERIFY2(peace.xMax > right - 12 - 10 && peace.xMax < right - 12 + 0.5,
             qPrintable(QString::number(peace.xMax)));

    // Read back as typed, brackets the right way round, by both readers.
    const QString typed = QString::fromStdString(hebrew).remove(QRegularExpression(QStringLiteral("\\s")));
    QCOMPARE(letters(pdf).count(typed), 2);
    QCOMPARE(mupdfLetters(pdf).count(typed), 2);

    // Brackets in right-to-left text are drawn mirrored: the opening one, first in reading order
    // and rightmost, shows the closing bracket's shape (Liberation Sans, as Helvetica cannot).
    const layout::Paragraph paragraph({{QStringLiteral("\u05D0 (\u05D1)"), layout::TextStyle{}}});
    std::vector<layout::PageItem> items;
    paragraph.draw(0, 0, 400, pdf::reportMetrics(), items);
    const pdf::FontCatalog &catalog = pdf::FontCatalog::instance();
    int brackets = 0;
    for (const auto &text : quillmark::testing::itemsOf<layout::TextItem>(items)) {
        // (A blank next to a bracket is drawn in the bracket's run.)
        const QString bracket = text.text.trimmed();
        if (bracket != QLatin1String("(") && bracket != QLatin1String(")"))
            continue;
        ++brackets;
        QVERIFY(text.face != layout::kStandardFace);
        const pdf::FallbackFont *font = catalog.font(text.face);
        QVERIFY(font);
        QCOMPARE(text.glyphs.size(), std::size_t(text.text.size()));
        QCOMPARE(text.glyphs[0].glyph, font->glyphOf(bracket == QLatin1String("(") ? U')' : U'('));
    }
    QCOMPARE(brackets, 2);
    // ... and the paragraph ends at the right edge.
    double rightmost = 0;
    for (const auto &text : quillmark::testing::itemsOf<layout::TextItem>(items))
        rightmost = std::max(rightmost, text.x);
    QVERIFY(rightmost > 380);
}

void TestReportPdf::oneTypefacePerWord_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("standard"); // whether Helvetica draws it

    QTest::newRow("Polish") << QStringLiteral("\u0141ukasz") << false;
    QTest::newRow("Vietnamese") << QStringLiteral("Nguy\u1EC5n") << false;
    QTest::newRow("Czech") << QStringLiteral("Dvo\u0159\u00E1k") << false;
    QTest::newRow("Turkish") << QStringLiteral("\u0130stanbul") << false;
    QTest::newRow("Romanian") << QStringLiteral("Timi\u0219oara") << false;
    QTest::newRow("Latvian") << QStringLiteral("J\u0113kabpils") << false;
    QTest::newRow("a letter and a combining mark") << QStringLiteral("Zoe\u0308") << false;
    QTest::newRow("WinAnsi only") << QStringLiteral("M\u00FCller") << true;
    QTest::newRow("WinAnsi with \u0160") << QStringLiteral("\u0160koda") << true;
}

void TestReportPdf::oneTypefacePerWord()
{
    // Each name, alone and between Latin-1 words, regular and bold, is drawn in one face: the
    // standard one when WinAnsi holds all its letters, else one fallback face for all of them.
    QFETCH(QString, word);
    QFETCH(bool, standard);
    for (const auto weight : {layout::FontWeight::Regular, layout::FontWeight::Bold}) {
        const layout::TextStyle style{weight, 12, {}};
        // (The words around share no letter with the names.)
        for (const QString &text : {word, QStringLiteral("xx ") + word + QStringLiteral(", qq")}) {
            const layout::Paragraph paragraph({{text, style}});
            std::vector<layout::PageItem> items;
            paragraph.draw(0, 0, 400, pdf::reportMetrics(), items);
            // What an item shows, standard bytes turned back into the characters they draw.
            auto shownBy = [](const layout::TextItem &item) {
                if (item.face != layout::kStandardFace)
                    return item.text;
                QString shown;
                for (const char byte : item.bytes) {
                    for (char32_t cp = 0x20; cp < 0x2200; ++cp) {
                        if (layout::winAnsiByte(cp) == static_cast<unsigned char>(byte)) {
                            shown += QChar(char16_t(cp));
                            break;
                        }
                    }
                }
                return shown;
            };
            int holding = 0;
            for (const auto &item : quillmark::testing::itemsOf<layout::TextItem>(items)) {
                const QString shown = shownBy(item);
                if (std::none_of(word.begin(), word.end(), [&](QChar c) { return shown.contains(c); }))
                    continue;
                ++holding;
                QVERIFY2(shown.contains(word), qPrintable(text + QStringLiteral(": ") + shown));
                QCOMPARE(item.face == layout::kStandardFace, standard);
            }
            QVERIFY2(holding == 1, qPrintable(text));
        }
    }
}

void TestReportPdf::scriptChangesOnALineKeepThePlace()
{
    // One line of left-to-right words in five fonts: the text position is set once, each run goes
    // on where the one before it ended, and every word still stands where the layout put it. A glyph drawn
    // outside the text (the first part of a Bengali two-part vowel) is drawn from one form
    // however often it recurs.
    const QString line =
        QStringLiteral("\u0141\u00F3d\u017A \u00B7 \u0395\u03BB\u03BB\u03AC\u03B4\u03B1 \u00B7 "
                       "\u0939\u093F\u0928\u094D\u0926\u0940 \u00B7 \u4E2D\u6587 \u00B7 "
                       "\u0995\u09CB \u0995\u09CB \u0995\u09CB");
    const layout::Paragraph paragraph({{line, layout::TextStyle{}}});
    layout::Page page;
    paragraph.draw(50, 50, 500, pdf::reportMetrics(), page.items);
    const auto items = quillmark::testing::itemsOf<layout::TextItem>(page.items);
    QCOMPARE(items.size(), std::size_t(9));
    const PdfFile pdf(pdf::writePdf({page}, layout::PageGeometry{595.28, 841.89, 0}));
    const QByteArray content = pdf.uncompressed();
    QCOMPARE(content.count(" Tm\n"), 1);
    QCOMPARE(content.count(" Tf\n"), 9);
    QCOMPARE(content.count("/Subtype /Form"), 1);
    QCOMPARE(content.count(" Do\n"), 3);
    const QString typed = QString(line).remove(QLatin1Char(' '));
    QCOMPARE(letters(pdf), typed);
    QCOMPARE(mupdfLetters(pdf), typed);
    // Each left-to-right word where its item starts, within a hundredth of a point.
    const QList<PdfFile::Word> words = pdf.words(1);
    for (const QString &word :
         {QStringLiteral("\u0141\u00F3d\u017A"), QStringLiteral("\u0395\u03BB\u03BB\u03AC\u03B4\u03B1"),
          QStringLiteral("\u4E2D\u6587")}) {
        const auto item = std::find_if(items.begin(), items.end(),
                                       [&](const layout::TextItem &i) { return i.text.startsWith(word); });
        QVERIFY2(item != items.end(), qPrintable(word));
        const auto read = std::find_if(words.begin(), words.end(),
                                       [&](const PdfFile::Word &w) { return w.text.startsWith(word); });
        QVERIFY2(read != words.end(), qPrintable(word));
        QVERIFY2(std::abs(read->xMin - item->x) < 0.01,
                 qPrintable(QStringLiteral("%1: %2, laid out at %3").arg(word).arg(read->xMin).arg(item->x)));
    }
}

void TestReportPdf::linesEndBetweenWords_data()
{
    // Thai, Lao and Khmer are written without blanks between words: lines end between words, at
    // the break opportunities a dictionary gives, never inside a word or a syllable.
    QTest::addColumn<QStringList>("words");
    QTest::newRow("Thai") << QStringList{QStringLiteral("\u0E20\u0E32\u0E29\u0E32"),
                                         QStringLiteral("\u0E44\u0E17\u0E22"),
                                         QStringLiteral("\u0E40\u0E01\u0E35\u0E48\u0E22\u0E27"),
                                         QStringLiteral("\u0E01\u0E31\u0E1A"),
                                         QStringLiteral("\u0E01\u0E32\u0E23"),
                                         QStringLiteral("\u0E17\u0E33\u0E07\u0E32\u0E19"),
                                         QStringLiteral("\u0E02\u0E2D\u0E07"),
                                         QStringLiteral("\u0E19\u0E31\u0E01\u0E28\u0E36\u0E01\u0E29\u0E32")};
    // "The Lao language and the work of a student".
    QTest::newRow("Lao") << QStringList{QStringLiteral("\u0E9E\u0EB2\u0EAA\u0EB2"),
                                        QStringLiteral("\u0EA5\u0EB2\u0EA7"),
                                        QStringLiteral("\u0EC1\u0EA5\u0EB0"),
                                        QStringLiteral("\u0E81\u0EB2\u0E99"),
                                        QStringLiteral("\u0EC0\u0EAE\u0EB1\u0E94"),
                                        QStringLiteral("\u0EA7\u0EBD\u0E81"),
                                        QStringLiteral("\u0E82\u0EAD\u0E87"),
                                        QStringLiteral("\u0E99\u0EB1\u0E81\u0EAA\u0EB6\u0E81\u0EAA\u0EB2")};
    // "The Khmer language and the work of a student".
    QTest::newRow("Khmer") << QStringList{QStringLiteral("\u1797\u17B6\u179F\u17B6"),
                                          QStringLiteral("\u1781\u17D2\u1798\u17C2\u179A"),
                                          QStringLiteral("\u1793\u17B7\u1784"),
                                          QStringLiteral("\u1780\u17B6\u179A\u1784\u17B6\u179A"),
                                          QStringLiteral("\u179A\u1794\u179F\u17CB"),
                                          QStringLiteral("\u1793\u17B7\u179F\u17D2\u179F\u17B7\u178F")};
}

void TestReportPdf::linesEndBetweenWords()
{
    QFETCH(QStringList, words);
    const QString sentence = words.join(QString());
#ifdef Q_OS_LINUX
    // Built with ICU and its dictionaries here (Windows lends its own, where it has one).
    QCOMPARE(QString::fromLatin1(layout::lineBreakFinder()), QStringLiteral("ICU"));
#endif
    const std::vector<bool> breaks = layout::findLineBreaks(sentence);
    if (std::find(breaks.begin(), breaks.end(), true) == breaks.end())
        QSKIP(qPrintable(QStringLiteral("No dictionary for this script here (line breaks found by %1).")
                             .arg(QString::fromLatin1(layout::lineBreakFinder()))));
    const QRegularExpression wholeWords(QStringLiteral("^(%1)+$").arg(words.join(QLatin1Char('|'))));
    const QString text = QStringList(6, sentence).join(QString());
    for (double width = 60; width <= 200; width += 35) {
        const layout::Paragraph paragraph({{text, layout::TextStyle{}}});
        std::vector<layout::PageItem> items;
        paragraph.draw(0, 0, width, pdf::reportMetrics(), items);
        std::map<double, QString> lines; // baseline -> text in reading order
        for (const auto &item : quillmark::testing::itemsOf<layout::TextItem>(items))
            lines[item.baseline] += item.text;
        QVERIFY(lines.size() > 2);
        QString joined;
        for (const auto &[baseline, line] : lines) {
            QVERIFY2(wholeWords.match(line).hasMatch(),
                     qPrintable(QStringLiteral("%1: %2").arg(width).arg(line)));
            joined += line;
        }
        QCOMPARE(joined, text);
    }
}

void TestReportPdf::longMarkRunsReadBackAsTyped_data()
{
    // Shaping cost grows with the square of the marks on one letter, so a joiner is given to the
    // shaper after every 30 marks in a row; it takes no room and is never in the text layer.
    QTest::addColumn<QString>("text");

    QTest::newRow("Latin, 100 acute accents")
        << QStringLiteral("Zalgo a") + QString(100, QChar(0x0301)) + QStringLiteral(" end");
    QTest::newRow("Latin, exactly 30 marks")
        << QStringLiteral("a") + QString(30, QChar(0x0308)) + QStringLiteral(" b");
    QTest::newRow("Arabic, 61 vowel marks")
        << QStringLiteral("\u0645") + QString(61, QChar(0x064E)) + QStringLiteral(" \u0644\u0627");
}

void TestReportPdf::longMarkRunsReadBackAsTyped()
{
    QFETCH(QString, text);
    // The glyphs of the fallback faces: no more than the characters they show (no glyph for a
    // joiner), and the text as typed.
    const layout::Paragraph paragraph({{text, layout::TextStyle{}}});
    std::vector<layout::PageItem> items;
    paragraph.draw(0, 0, 400, pdf::reportMetrics(), items);
    QString drawn;
    std::size_t glyphs = 0;
    for (const auto &item : quillmark::testing::itemsOf<layout::TextItem>(items)) {
        drawn += item.text;
        glyphs += item.glyphs.size();
    }
    QVERIFY(!drawn.contains(QChar(0x034F)));
    const QString cluster = text.section(QLatin1Char(' '), -2, -2);
    QVERIFY2(drawn.contains(cluster), qPrintable(drawn));
    QVERIFY2(glyphs <= std::size_t(drawn.toUcs4().size()),
             qPrintable(QStringLiteral("%1 glyphs for %2").arg(glyphs).arg(drawn.toUcs4().size())));

    Json document = project({week(1, Json::array(), text.toStdString())});
    const PdfFile pdf(buildReportPdf(document));
    const auto check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf.path()});
    QVERIFY2(check.exitCode == 0, check.output + check.errors);
    QByteArray warnings;
    const QString typed = QString(text).remove(QLatin1Char(' '));
    const QString read = letters(pdf, &warnings);
    QVERIFY2(warnings.isEmpty(), warnings.constData());
    QVERIFY2(read.contains(typed), qPrintable(read));
    QVERIFY(!read.contains(QChar(0x034F)));
    // (MuPDF is not asked: it takes identical glyphs drawn over each other, as stacked marks of
    // one kind are, for one.)
}

void TestReportPdf::longChineseParagraphWrapsInsideTheMargins()
{
    // 400 characters without a blank in a day card's description: wrapped inside the card (margin
    // plus 12 pt padding on each side), never before a closing punctuation mark, and read back
    // whole.
    QString text;
    const QString sentence =
        QStringLiteral("\u5B9E\u4E60\u671F\u95F4\u6211\u4EEC\u5B8C\u6210\u4E86\u7535\u7F06"
                       "\u7684\u5E03\u7EBF\u548C\u6D4B\u8BD5\uFF0C\u5E76\u8BB0\u5F55\u4E86"
                       "\u6240\u6709\u7684\u6570\u636E\u3002");
    while (text.size() < 400)
        text += sentence;
    const PdfFile pdf(buildReportPdf(project({week(1, {entry(1, text.toStdString())})})));
    const double left = 56.69 + 12;
    const double right = 595.28 - 56.69 - 12;
    int lines = 0;
    for (const auto &word : pdf.words(1)) {
        if (word.text.isEmpty() || word.text.at(0).unicode() < 0x2E80)
            continue;
        ++lines;
        QVERIFY2(word.xMin >= left - 0.5 && word.xMax <= right + 0.5,
                 qPrintable(QStringLiteral("%1: %2 to %3").arg(word.text).arg(word.xMin).arg(word.xMax)));
        QVERIFY2(!word.text.startsWith(QChar(0xFF0C)) && !word.text.startsWith(QChar(0x3002)),
                 qPrintable(word.text));
    }
    // 8 pt characters, about 57 to a line.
    QVERIFY2(lines >= 7, qPrintable(QString::number(lines)));
    QVERIFY(letters(pdf).contains(text));
}

void TestReportPdf::placeholderForCharactersNoFontHolds()
{
    // U+0378 is unassigned and U+10FFFD a private-use character: no font holds them; nor does
    // any hold U+1DFA, a mark, so its letter goes into the box with it.
    Json document = project(Json::array());
    document["settings"]["title"] = "Fee \u0378500 paid \U0010FFFD ok q\u1DFA";
    document["settings"]["studentName"] = "Zo\u00EB\u2003M\u00FCller";  // an em space between the names
    document["settings"]["companyName"] = "Smith (Pvt) \\ Sons \u00A9"; // bytes PDF strings escape
    const PdfFile pdf(buildReportPdf(document));
    const QStringList lines = pdf.pageLines().value(0);
    // The two characters are drawn as boxes, and the text layer still holds them where they stand.
    QCOMPARE(lines.first(), QStringLiteral("Daily Work Report - Fee \u0378500 paid \U0010FFFD ok q\u1DFA"));
    QVERIFY(lines.contains(QStringLiteral("Zo\u00EB M\u00FCller")));
    QVERIFY(lines.contains(QStringLiteral("Smith (Pvt) \\ Sons \u00A9")));
    // No embedded font: a box's text rides on an invisible blank of the standard font.
    for (const FontRow &font : fontRows(pdf))
        QVERIFY2(!font.embedded, qPrintable(font.name));
    QCOMPARE(pdf.uncompressed().count("/ActualText"), 3);

    // Each box is a stroked rectangle with its diagonals, in the title's blue.
    const QByteArray content = pdf.uncompressed();
    QCOMPARE(content.count(" re\n"), 3);
    const qsizetype box = content.indexOf(" re\n");
    const qsizetype stroke = content.lastIndexOf(" RG\n", box);
    QVERIFY(stroke > 0);
    const QByteArray colour = content.mid(content.lastIndexOf('\n', stroke - 1) + 1,
                                          stroke - content.lastIndexOf('\n', stroke - 1) - 1);
    QCOMPARE(colours(colour + " RG\n", "RG"), QSet<QString>({"33,150,243"}));
}

void TestReportPdf::everyUnicodePlane()
{
    // Characters of every plane, controls and invisible tags: the report is made and valid; what a
    // font holds is read back, the rest are boxes, and controls and tags take no room; U+0085
    // (next line) breaks the line.
    const std::string text =
        "A\u0100\u4E2D\U00010000\U0001F600\U00020000\U000E0001\U000FFFFD\U0010FFFD\u0007\u0085Z";
    Json day = entry(1, text);
    day["title"] = text;
    day["challenges"] = text;
    Json document = project({week(1, {day}, text, text)});
    document["settings"]["title"] = text;
    const PdfFile pdf(buildReportPdf(document));
    QCOMPARE(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf.path()}).exitCode, 0);
    QCOMPARE(pdf.pageCount(), 1);
    const QString title = pdf.pageLines().value(0).first();
    QVERIFY2(title.startsWith(QStringLiteral("Daily Work Report - A\u0100\u4E2D")), qPrintable(title));
    QVERIFY2(title.contains(QStringLiteral("\U0001F600")), qPrintable(title));
    QVERIFY2(title.endsWith(QStringLiteral("\U0010FFFD")), qPrintable(title));
    QCOMPARE(pdf.pageLines().value(0).value(1), QStringLiteral("Z"));
}

void TestReportPdf::manyEntries()
{
    // 10,000 entries with words far longer than a line: produced, valid, every card present.
    Json weeks = Json::array();
    for (int w = 1; w <= 1429; ++w) {
        Json entries = Json::array();
        for (int d = 1; d <= 7; ++d)
            entries.push_back(entry(d, std::string(300, 'x')));
        weeks.push_back(week(w, std::move(entries)));
    }
    const PdfFile pdf(buildReportPdf(project(std::move(weeks))));
    QCOMPARE(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf.path()}).exitCode, 0);
    const QList<QStringList> pages = pdf.pageLines();
    QVERIFY(pages.size() > 1000);
    int cards = 0;
    for (const QStringList &page : pages)
        for (const QString &line : page)
            cards += line.startsWith(QLatin1String("Day "));
    QCOMPARE(cards, 1429 * 7);
}

void TestReportPdf::sameBytesOnWorkerThreads()
{
    const ReportContent content = ReportContent::fromDocument(fixture("weeks_out_of_order.json"));
    const QByteArray expected = buildReportPdf(content);
    QList<QFuture<QByteArray>> runs;
    for (int i = 0; i < 4; ++i)
        runs << QtConcurrent::run([content] { return buildReportPdf(content); });
    for (auto &run : runs)
        QCOMPARE(run.result(), expected); // nothing in the file depends on time or on the thread
}

void TestReportPdf::libraryErrorsBecomeExceptions()
{
    // PDF readers refuse a page 1 pt wide (they take 3 to 14,400 pt): the error reaches the caller as
    // an exception with a readable message, and nothing is left behind.
    try {
        pdf::writePdf({layout::Page{}}, layout::PageGeometry{1, 1, 0});
        QFAIL("expected an error");
    } catch (const ReportError &error) {
        QVERIFY2(error.message().contains(QLatin1String("adding a page")), qPrintable(error.message()));
    }
    // Pages are drawn on a thread of their own: an error there reaches the caller when the file is
    // finished, and the pages added after it (more than ever wait to be drawn) are dropped.
    layout::Page broken;
    layout::TextItem text;
    text.face = 0x7000; // no face of the catalog
    text.text = QStringLiteral("?");
    text.glyphs.push_back({1, 500, 0, 0, 0, 1});
    broken.items.push_back(text);
    pdf::PdfWriter writer(layout::PageGeometry::a4());
    writer.addPage(std::move(broken));
    for (int page = 0; page < 40; ++page) {
        layout::Page plain;
        layout::TextItem line;
        line.bytes = "Page";
        plain.items.push_back(line);
        writer.addPage(std::move(plain));
    }
    try {
        writer.finish();
        QFAIL("expected an error");
    } catch (const ReportError &error) {
        QVERIFY2(error.message().contains(QLatin1String("not loaded")), qPrintable(error.message()));
    }
}

void TestReportPdf::savedReportReplacesTheOldOneWhole()
{
    testing::TemporaryHome home;
    const ReportContent content = ReportContent::fromDocument(fixture("weeks_out_of_order.json"));
    const QString path = saveReportPdf(QStringLiteral("Site Visit"), content);
    QCOMPARE(path, reportFilePath(QStringLiteral("Site Visit")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray first = file.readAll();
    QCOMPARE(first, buildReportPdf(content));
    file.close();

    // A write that fails leaves the earlier report as it was.
    {
        testing::SlowFolder folder;
        folder.failWrites(1);
        QVERIFY_THROWS_EXCEPTION(QuillmarkError,
                                 saveReportPdf(QStringLiteral("Site Visit"), ReportContent()));
    }
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), first);
}

QTEST_GUILESS_MAIN(TestReportPdf)
#include "test_report_pdf.moc"
