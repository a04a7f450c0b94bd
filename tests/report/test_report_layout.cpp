#include "layout_test_support.h"
#include "report/layout/card_box.h"
#include "report/layout/paginate.h"
#include "report/layout/paragraph.h"
#include "report/layout/rule.h"
#include "report/layout/spacer.h"
#include "report/layout/text_encoding.h"
#include "report/layout/two_column_row.h"

#include <QtTest>

using namespace quillmark;
using namespace quillmark::layout;
using quillmark::testing::drawnLines;
using quillmark::testing::FixedWidthMetrics;
using quillmark::testing::itemsOf;
using quillmark::testing::textLines;
using quillmark::testing::WideScriptMetrics;

Q_DECLARE_METATYPE(GlyphKind)

namespace {

const FixedWidthMetrics kMetrics;
constexpr Color kRed{200, 0, 0};

std::shared_ptr<Paragraph> para(const QString &text, double size = 10,
                                FontWeight weight = FontWeight::Regular)
{
    return std::make_shared<Paragraph>(std::vector<TextRun>{{text, TextStyle{weight, size, kRed}}});
}

// "L01\nL02\n..." : `count` lines that say where they belong.
QString numberedLines(int count, const QString &prefix = QStringLiteral("L"))
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << prefix + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    return lines.join(QLatin1Char('\n'));
}

PageGeometry geometry(double contentWidth, double contentHeight)
{
    return PageGeometry{contentWidth + 20, contentHeight + 20, 10};
}

CardStyle cardStyle()
{
    CardStyle style;
    style.fill = Color{245, 245, 245};
    style.border = Color{189, 189, 189};
    return style;
}

QList<QStringList> pageTexts(const std::vector<Page> &pages)
{
    QList<QStringList> result;
    for (const Page &page : pages)
        result << textLines(page.items);
    return result;
}

} // namespace

class TestReportLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void encoding_data();
    void encoding();
    void wrapping_data();
    void wrapping();
    void linesNeverRunPastTheWidth();
    void lineHeightsFollowTheLargestRun();
    void centredLine();
    void placeholdersKeepTheRestOfTheText();
    void wrappingWithoutBlanks_data();
    void wrappingWithoutBlanks();
    void rightToLeftRuns();
    void rightToLeftTextWithANumber();
    void directionSkipsWhatAnIsolateHolds();
    void paragraphSplitsBetweenLines();
    void twoColumnRowCentresItsCells();
    void cardSplitsBetweenParts();
    void cardSplitsAPartTallerThanAnyPage();
    void cardTooTallForTheSpaceLeftMovesWhenNothingFits();
    void paginationMovesBlocksWhole();
    void paginationSplitsParagraphTallerThanPage();
    void paginationContinuesCardOnNextPage();
    void paginationAlwaysEnds();
    void emptyFlowGivesOnePage();
    void layoutWorkGrowsLinearly();
};

void TestReportLayout::encoding_data()
{
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<GlyphKind>("kind");
    QTest::addColumn<int>("byte");

    QTest::newRow("letter") << uint('A') << GlyphKind::Char << 0x41;
    QTest::newRow("tilde") << uint('~') << GlyphKind::Char << 0x7E;
    QTest::newRow("e acute") << 0xE9u << GlyphKind::Char << 0xE9;
    QTest::newRow("y diaeresis") << 0xFFu << GlyphKind::Char << 0xFF;
    QTest::newRow("no-break space is no break") << 0xA0u << GlyphKind::Char << 0xA0;
    QTest::newRow("blank") << uint(' ') << GlyphKind::Space << 0x20;
    QTest::newRow("tab") << uint('\t') << GlyphKind::Space << 0x20;
    QTest::newRow("ogham space") << 0x1680u << GlyphKind::Space << 0x20;
    QTest::newRow("en quad") << 0x2000u << GlyphKind::Space << 0x20;
    QTest::newRow("em space") << 0x2003u << GlyphKind::Space << 0x20;
    QTest::newRow("hair space") << 0x200Au << GlyphKind::Space << 0x20;
    QTest::newRow("narrow no-break space") << 0x202Fu << GlyphKind::Space << 0x20;
    QTest::newRow("medium mathematical space") << 0x205Fu << GlyphKind::Space << 0x20;
    QTest::newRow("ideographic space") << 0x3000u << GlyphKind::Space << 0x20;
    QTest::newRow("zero width space is not listed") << 0x200Bu << GlyphKind::Placeholder << 0;
    QTest::newRow("rupee sign") << 0x20B9u << GlyphKind::Placeholder << 0;
    QTest::newRow("emoji") << 0x1F600u << GlyphKind::Placeholder << 0;
    QTest::newRow("line break") << uint('\n') << GlyphKind::LineBreak << 0;
    QTest::newRow("bell") << 0x07u << GlyphKind::None << 0;
    QTest::newRow("delete") << 0x7Fu << GlyphKind::None << 0;
    QTest::newRow("C1 control is not the euro byte") << 0x80u << GlyphKind::None << 0;
    QTest::newRow("last C1 control") << 0x9Fu << GlyphKind::None << 0;
    // The 27 characters above U+00FF that WinAnsi keeps at bytes 0x80 to 0x9F.
    const std::pair<uint, int> high[] = {
        {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86},
        {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C},
        {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95},
        {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B},
        {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F}};
    for (const auto &[codePoint, byte] : high)
        QTest::addRow("U+%04X", codePoint) << codePoint << GlyphKind::Char << byte;
    // Neighbours of those characters that WinAnsi does not hold.
    QTest::newRow("L stroke") << 0x0141u << GlyphKind::Placeholder << 0;
    QTest::newRow("figure dash") << 0x2012u << GlyphKind::Placeholder << 0;
    QTest::newRow("single high-reversed-9 quotation mark") << 0x201Bu << GlyphKind::Placeholder << 0;
    QTest::newRow("one dot leader") << 0x2024u << GlyphKind::Placeholder << 0;
    QTest::newRow("service mark") << 0x2120u << GlyphKind::Placeholder << 0;
}

void TestReportLayout::encoding()
{
    QFETCH(uint, codePoint);
    const EncodedCodePoint encoded = encodeCodePoint(char32_t(codePoint));
    QTEST(encoded.kind, "kind");
    QTEST(int(encoded.byte), "byte");
}

void TestReportLayout::wrapping_data()
{
    // 10 pt text in the fixed-width font: 5 pt per character.
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("width");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("fits") << "aaa bbb" << 100.0 << QStringList{"aaa bbb"};
    QTest::newRow("exact fit") << "aaa bbb ccc" << 35.0 << QStringList{"aaa bbb", "ccc"};
    QTest::newRow("blanks at a break are dropped") << "aaa     bbb" << 20.0 << QStringList{"aaa", "bbb"};
    QTest::newRow("line break") << "a\nb" << 100.0 << QStringList{"a", "b"};
    QTest::newRow("carriage return and line feed") << "a\r\nb\rc" << 100.0 << QStringList{"a", "b", "c"};
    QTest::newRow("blanks after a line break kept") << "a\n  b" << 100.0 << QStringList{"a", "  b"};
    QTest::newRow("word longer than the line") << "abcdefghij" << 20.0 << QStringList{"abcd", "efgh", "ij"};
    QTest::newRow("long word after a short one")
        << "ab cdefghij" << 20.0 << QStringList{"ab", "cdef", "ghij"};
    QTest::newRow("line narrower than a character") << "abc" << 1.0 << QStringList{"a", "b", "c"};
    QTest::newRow("wide blanks act as blanks")
        << QString::fromUtf8("aaa\u3000bbb") << 20.0 << QStringList{"aaa", "bbb"};
    QTest::newRow("tab is four blanks") << "aaa\tbbb" << 100.0 << QStringList{"aaa    bbb"};
    QTest::newRow("control characters take no room")
        << QString::fromUtf8("a\u0007b\u0001c") << 100.0 << QStringList{"abc"};
    // The mandatory breaks of the line breaking rules besides "\n".
    QTest::newRow("line and paragraph separators, next line")
        << QString::fromUtf8("a\u2028b\u2029c\u0085d\ve\ff") << 100.0
        << QStringList{"a", "b", "c", "d", "e", "f"};
    // A soft hyphen takes no room where the line does not break at it; where it does, a hyphen
    // is drawn, and must fit (every character, the hyphen too, is 5 wide here).
    QTest::newRow("soft hyphen inside a line")
        << QString::fromUtf8("ab\u00ADcd") << 100.0 << QStringList{"abcd"};
    QTest::newRow("soft hyphen at a break")
        << QString::fromUtf8("aaa\u00ADbbb\u00ADccc") << 25.0 << QStringList{"aaa-", "bbb-", "ccc"};
    QTest::newRow("hyphen of a soft hyphen must fit")
        << QString::fromUtf8("aaaa\u00ADbb cc") << 20.0 << QStringList{"aaaa", "bb", "cc"};
}

void TestReportLayout::wrapping()
{
    QFETCH(QString, text);
    QFETCH(double, width);
    QTEST(drawnLines(*para(text), width, kMetrics), "lines");
}

void TestReportLayout::linesNeverRunPastTheWidth()
{
    const QString text = QStringLiteral(
        "The quick brown fox jumps over the lazy dog; Pneumonoultramicroscopicsilicovolcanoconiosis "
        "again and again \u20B9 \U0001F600 and a final word.");
    for (double width : {7.0, 23.0, 61.5, 150.0}) {
        const auto paragraph = para(text);
        double widest = 0;
        for (const Paragraph::Line &line : paragraph->lines(width, kMetrics))
            widest = std::max(widest, line.width);
        QVERIFY2(widest <= width + 1e-9 || widest <= 6.0,
                 qPrintable(QString::number(width))); // one glyph at least
        // Nothing is lost or doubled: the lines put back together give the text's words.
        const QString joined = drawnLines(*paragraph, width, kMetrics).join(QString());
        QString expected = text;
        expected.replace(QStringLiteral("\u20B9"), QStringLiteral("\u25A1"));
        expected.replace(QStringLiteral("\U0001F600"), QStringLiteral("\u25A1"));
        QCOMPARE(QString(joined).remove(QLatin1Char(' ')), expected.remove(QLatin1Char(' ')));
    }
}

void TestReportLayout::lineHeightsFollowTheLargestRun()
{
    const TextStyle label{FontWeight::Bold, 12, Color{158, 158, 158}};
    const TextStyle value{FontWeight::Bold, 13, Color{}};
    // A label on its own line and an empty value: the empty line is as high as the value's text.
    const Paragraph empty({{QStringLiteral("Student Name\n"), label}, {QString(), value}});
    QCOMPARE(empty.measure(240, kMetrics), 12 * 1.2 + 13 * 1.2);
    const Paragraph filled({{QStringLiteral("Student Name\n"), label}, {QStringLiteral("Asha"), value}});
    QCOMPARE(filled.measure(240, kMetrics), empty.measure(240, kMetrics));
    QCOMPARE(drawnLines(empty, 240, kMetrics), QStringList({"Student Name"}));
    // An empty paragraph still takes one line.
    QCOMPARE(para(QString(), 12)->measure(100, kMetrics), 12 * 1.2);
}

void TestReportLayout::centredLine()
{
    const Paragraph title({{QStringLiteral("abcd"), TextStyle{FontWeight::Bold, 10, kRed}}},
                          Alignment::Center);
    std::vector<PageItem> items;
    title.draw(100, 0, 200, kMetrics, items);
    const auto texts = itemsOf<TextItem>(items);
    QCOMPARE(texts.size(), std::size_t(1));
    QCOMPARE(texts[0].x, 100 + (200 - 20) / 2.0);
}

void TestReportLayout::placeholdersKeepTheRestOfTheText()
{
    const auto paragraph = para(QString::fromUtf8("Rs \u20B9 500 \U0001F600 ok"));
    std::vector<PageItem> items;
    paragraph->draw(0, 0, 400, kMetrics, items);
    const auto texts = itemsOf<TextItem>(items);
    const auto boxes = itemsOf<PlaceholderItem>(items);
    QCOMPARE(texts.size(), std::size_t(3));
    QCOMPARE(texts[0].bytes, std::string("Rs "));
    QCOMPARE(texts[1].bytes, std::string(" 500 "));
    QCOMPARE(texts[2].bytes, std::string(" ok"));
    QCOMPARE(boxes.size(), std::size_t(2));            // the emoji is one code point: one box
    QCOMPARE(boxes[0].text, QStringLiteral("\u20B9")); // each box carries what it stands for
    QCOMPARE(boxes[1].text, QStringLiteral("\U0001F600"));
    for (const PlaceholderItem &box : boxes) {
        QCOMPARE(box.width, 5.0);   // half the font size
        QCOMPARE(box.height, 10.0); // the font size
        QCOMPARE(box.color, kRed);
        QCOMPARE(box.y + box.height * 0.8, texts[0].baseline);
    }
    // The text after a box starts where the box's room ends.
    QVERIFY(boxes[0].x > texts[0].x + 15 - 1e-9);
    QVERIFY(texts[1].x >= boxes[0].x + boxes[0].width);
    QCOMPARE(paragraph->lines(400, kMetrics).front().width, (3 + 5 + 3) * 5.0 + 2 * 6.0);
}

void TestReportLayout::wrappingWithoutBlanks_data()
{
    // 10 pt text: Latin letters 5 pt, other characters 10 pt wide (WideScriptMetrics).
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("width");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("Chinese between any two characters")
        << QStringLiteral("\u4E2D\u6587\u62A5\u544A\u5B9E\u4E60\u65E5\u5FD7") << 35.0
        << QStringList{"\u4E2D\u6587\u62A5", "\u544A\u5B9E\u4E60", "\u65E5\u5FD7"};
    QTest::newRow("never before a closing comma") << QStringLiteral("\u4E2D\u6587\uFF0C\u62A5\u544A") << 20.0
                                                  << QStringList{"\u4E2D", "\u6587\uFF0C", "\u62A5\u544A"};
    QTest::newRow("Latin word before Chinese")
        << QStringLiteral("abc\u4E2D\u6587") << 30.0 << QStringList{"abc\u4E2D", "\u6587"};
    QTest::newRow("blanks still break")
        << QStringLiteral("\u4E2D\u6587 \u62A5\u544A") << 30.0 << QStringList{"\u4E2D\u6587", "\u62A5\u544A"};
    QTest::newRow("zero width space breaks and takes no room")
        << QStringLiteral("aaa\u200Bbbb\u200Bc") << 25.0 << QStringList{"aaa", "bbb\u200Bc"};
    QTest::newRow("a line breaks after a hyphen between Latin letters")
        << QStringLiteral("well-known \u0141\u00F3d\u017A") << 30.0
        << QStringList{"well-", "known", "\u0141\u00F3d\u017A"};
}

void TestReportLayout::wrappingWithoutBlanks()
{
    QFETCH(QString, text);
    QFETCH(double, width);
    QFETCH(QStringList, lines);
    const WideScriptMetrics metrics;
    QStringList drawn = drawnLines(*para(text), width, metrics);
    for (QString &line : lines)
        line.remove(QChar(0x200B)); // drawn as nothing
    QCOMPARE(drawn, lines);
}

void TestReportLayout::rightToLeftRuns()
{
    // A Hebrew word in an English line: drawn reversed between the English words, its item's
    // text in reading order; the items are written in reading order.
    const WideScriptMetrics metrics;
    const auto paragraph = para(QStringLiteral("ab \u05D0\u05D1\u05D2 cd"));
    std::vector<PageItem> items;
    paragraph->draw(0, 0, 400, metrics, items);
    const auto texts = itemsOf<TextItem>(items);
    QCOMPARE(texts.size(), std::size_t(3));
    QCOMPARE(texts[0].bytes, std::string("ab "));
    QCOMPARE(texts[1].face, FaceId(1));
    QVERIFY(texts[1].rightToLeft);
    QCOMPARE(texts[1].x, 15.0);
    QCOMPARE(texts[1].text, QStringLiteral("\u05D0\u05D1\u05D2"));
    QCOMPARE(texts[1].glyphs.size(), std::size_t(3));
    QCOMPARE(texts[1].glyphs[0].glyph, 0x05D2u); // leftmost: the last letter
    QCOMPARE(texts[1].glyphs[2].glyph, 0x05D0u);
    QCOMPARE(texts[1].glyphs[0].textBegin, 2u);
    QCOMPARE(texts[1].glyphs[0].textLength, 1u);
    QCOMPARE(texts[2].bytes, std::string(" cd"));
    QCOMPARE(texts[2].x, 45.0);
}

void TestReportLayout::rightToLeftTextWithANumber()
{
    // A Hebrew text with a number: one right-to-left run ending at the right edge, the number's
    // digits left to right inside it; the items are written in reading order, the first word
    // first although it is drawn rightmost.
    const WideScriptMetrics metrics;
    const auto paragraph = para(QStringLiteral("\u05D0\u05D1 12 \u05D2"));
    std::vector<PageItem> items;
    paragraph->draw(0, 0, 100, metrics, items);
    const auto texts = itemsOf<TextItem>(items);
    QCOMPARE(texts.size(), std::size_t(5)); // the blanks stand apart: they lie at another level
    QCOMPARE(texts[0].text, QStringLiteral("\u05D0\u05D1"));
    QCOMPARE(texts[0].x, 100 - 20.0);
    QCOMPARE(texts[2].bytes, std::string("12"));
    QCOMPARE(texts[2].x, 100 - (20.0 + 5 + 10));
    QCOMPARE(texts[4].text, QStringLiteral("\u05D2"));
    QCOMPARE(texts[4].x, 50.0);
}

void TestReportLayout::directionSkipsWhatAnIsolateHolds()
{
    // The paragraph's direction comes from its first strong letter outside isolates: Latin inside
    // an isolate at the start leaves a Hebrew paragraph right to left, so the isolate, read first,
    // stands rightmost and the Hebrew word to its left.
    const WideScriptMetrics metrics;
    const auto paragraph = para(QStringLiteral("\u2066ab\u2069 \u05D0\u05D1"));
    std::vector<PageItem> items;
    paragraph->draw(0, 0, 100, metrics, items);
    const auto texts = itemsOf<TextItem>(items);
    const auto hebrew = std::find_if(texts.begin(), texts.end(),
                                     [](const TextItem &text) { return text.text.contains(QChar(0x05D0)); });
    const auto latin = std::find_if(texts.begin(), texts.end(), [](const TextItem &text) {
        return text.bytes.find("ab") != std::string::npos || text.text.contains(QStringLiteral("ab"));
    });
    QVERIFY(hebrew != texts.end() && latin != texts.end());
    QVERIFY(hebrew->rightToLeft);
    QVERIFY2(latin->x > hebrew->x,
             qPrintable(QStringLiteral("ab at %1, Hebrew at %2").arg(latin->x).arg(hebrew->x)));
}

void TestReportLayout::paragraphSplitsBetweenLines()
{
    const auto paragraph = para(numberedLines(10)); // ten lines of 12 pt
    const double full = 1000;
    const SplitResult result = paragraph->split(100, 12 * 3.5, full, kMetrics);
    QCOMPARE(result.kind, SplitResult::Kind::Parts);
    QCOMPARE(drawnLines(*result.head, 100, kMetrics), QStringList({"L01", "L02", "L03"}));
    QCOMPARE(drawnLines(*result.tail, 100, kMetrics).first(), QStringLiteral("L04"));
    QCOMPARE(result.tail->measure(100, kMetrics), 12 * 7.0);
    QCOMPARE(paragraph->measure(100, kMetrics), 12 * 10.0); // the original is unchanged

    QCOMPARE(paragraph->split(100, 12 * 10, full, kMetrics).kind, SplitResult::Kind::All);
    QCOMPARE(paragraph->split(100, 11, full, kMetrics).kind, SplitResult::Kind::Nothing);
    // On an empty page lower than one line, the first line goes anyway.
    const SplitResult forced = paragraph->split(100, 11, 11, kMetrics);
    QCOMPARE(forced.kind, SplitResult::Kind::Parts);
    QCOMPARE(drawnLines(*forced.head, 100, kMetrics), QStringList({"L01"}));

    // Split at a soft break and at an empty line: the pieces wrap as the whole did.
    const auto words = para(QStringLiteral("aaa bbb ccc\n\nddd"));
    const SplitResult atSoft = words->split(20, 12, full, kMetrics);
    QCOMPARE(drawnLines(*atSoft.head, 20, kMetrics), QStringList({"aaa"}));
    QCOMPARE(drawnLines(*atSoft.tail, 20, kMetrics), QStringList({"bbb", "ccc", "ddd"}));
    QCOMPARE(atSoft.tail->measure(20, kMetrics), 12 * 4.0);
    const SplitResult atEmpty = words->split(20, 12 * 4, full, kMetrics);
    QCOMPARE(atEmpty.head->measure(20, kMetrics), 12 * 4.0);
    QCOMPARE(drawnLines(*atEmpty.tail, 20, kMetrics), QStringList({"ddd"}));
}

void TestReportLayout::twoColumnRowCentresItsCells()
{
    const TwoColumnRow row(para(QStringLiteral("a\nb\nc")), para(QStringLiteral("x")));
    QCOMPARE(row.measure(200, kMetrics), 36.0);
    std::vector<PageItem> items;
    row.draw(0, 0, 200, kMetrics, items);
    const auto texts = itemsOf<TextItem>(items);
    QCOMPARE(texts.size(), std::size_t(4));
    QCOMPARE(texts[3].x, 100.0);                    // the right cell starts at half the width
    QCOMPARE(texts[3].baseline, texts[1].baseline); // and is centred against the left one
}

void TestReportLayout::cardSplitsBetweenParts()
{
    // Parts: 14.4 + 4 + 28.8 + 8 + 9.6 = 64.8; padding 2 x 12, 12 below; at least 120 high.
    const CardBox card({para(QStringLiteral("Day 1"), 12), std::make_shared<Spacer>(4),
                        para(numberedLines(3), 8), std::make_shared<Spacer>(8),
                        para(QStringLiteral("End"), 8)},
                       cardStyle());
    QCOMPARE(card.measure(300, kMetrics), 132.0);
    QCOMPARE(card.split(300, 132, 1000, kMetrics).kind, SplitResult::Kind::All);

    const SplitResult result = card.split(300, 80, 1000, kMetrics);
    QCOMPARE(result.kind, SplitResult::Kind::Parts);
    const auto &head = static_cast<const CardBox &>(*result.head);
    const auto &tail = static_cast<const CardBox &>(*result.tail);
    QCOMPARE(head.parts().size(), std::size_t(1)); // the day line; the gap after it is dropped
    QCOMPARE(drawnLines(head, 300, kMetrics), QStringList({"Day 1"}));
    QCOMPARE(head.measure(300, kMetrics), 80.0);   // minimum height shrunk to the space left
    QCOMPARE(tail.parts().size(), std::size_t(3)); // a new box starts with the next part, not a gap
    QCOMPARE(drawnLines(tail, 300, kMetrics), QStringList({"L01", "L02", "L03", "End"}));
    QCOMPARE(tail.measure(300, kMetrics), 132.0);
    QCOMPARE(card.measure(300, kMetrics), 132.0); // the original is unchanged

    // Every piece is a filled, bordered, rounded box with the text inside its padding.
    std::vector<PageItem> items;
    tail.draw(10, 20, 300, kMetrics, items);
    const auto boxes = itemsOf<BoxItem>(items);
    QCOMPARE(boxes.size(), std::size_t(1));
    QCOMPARE(boxes[0].height, 120.0);
    QCOMPARE(boxes[0].radius, 8.0);
    QCOMPARE(boxes[0].borderWidth, 0.5);
    QCOMPARE(*boxes[0].fill, (Color{245, 245, 245}));
    QCOMPARE(*boxes[0].border, (Color{189, 189, 189}));
    QCOMPARE(itemsOf<TextItem>(items).front().x, 22.0);
}

void TestReportLayout::cardSplitsAPartTallerThanAnyPage()
{
    // A 40-line description cannot fit any box on a 200 pt page: it is split between its lines.
    const CardBox card(
        {para(QStringLiteral("Day 1"), 12), std::make_shared<Spacer>(4), para(numberedLines(40), 8)},
        cardStyle());
    const SplitResult result = card.split(300, 100, 200, kMetrics);
    QCOMPARE(result.kind, SplitResult::Kind::Parts);
    const QStringList head = drawnLines(*result.head, 300, kMetrics);
    QCOMPARE(head.first(), QStringLiteral("Day 1"));
    QCOMPARE(head.last(), QStringLiteral("L04")); // (100 - 36 - 14.4 - 4) / 9.6 = 4.75 lines
    QVERIFY(result.head->measure(300, kMetrics) <= 100);
    QCOMPARE(drawnLines(*result.tail, 300, kMetrics).first(), QStringLiteral("L05"));
}

void TestReportLayout::cardTooTallForTheSpaceLeftMovesWhenNothingFits()
{
    const CardBox card({para(QStringLiteral("Day 1"), 12), para(numberedLines(3), 8)}, cardStyle());
    // 14.4 for the first part plus 36 for padding and the gap below: 50 is not enough.
    QCOMPARE(card.split(300, 50, 1000, kMetrics).kind, SplitResult::Kind::Nothing);
}

void TestReportLayout::paginationMovesBlocksWhole()
{
    const PageGeometry page = geometry(300, 100);
    const std::vector<BlockPtr> blocks{para(numberedLines(5, "A")), para(numberedLines(4, "B")),
                                       std::make_shared<Spacer>(10), std::make_shared<Rule>(Color{})};
    const std::vector<Page> pages = paginate(blocks, page, kMetrics);
    QCOMPARE(pages.size(), std::size_t(2));
    const auto texts = pageTexts(pages);
    QCOMPARE(texts[0], QStringList({"A01", "A02", "A03", "A04", "A05"}));
    QCOMPARE(texts[1].first(), QStringLiteral("B01"));
    // The moved paragraph starts at the top of the printable area of the next page.
    const auto moved = itemsOf<TextItem>(pages[1].items).front();
    QVERIFY(moved.baseline > 10 && moved.baseline < 22);
    // The spacer fits after it, the rule (16 pt) fits too: 48 + 10 + 16 = 74.
    const auto rules = itemsOf<LineItem>(pages[1].items);
    QCOMPARE(rules.size(), std::size_t(1));
    QCOMPARE(rules[0].y1, 10 + 48 + 10 + 8.0);
    QCOMPARE(rules[0].x1, 10.0);
    QCOMPARE(rules[0].x2, 310.0);
}

void TestReportLayout::paginationSplitsParagraphTallerThanPage()
{
    const PageGeometry page = geometry(300, 100); // 8 lines of 12 pt per page
    const std::vector<BlockPtr> blocks{para(QStringLiteral("intro")), para(numberedLines(20))};
    const auto texts = pageTexts(paginate(blocks, page, kMetrics));
    QCOMPARE(texts.size(), 3);
    // Taller than a page, so it does not move: it starts right under the intro.
    QCOMPARE(texts[0], QStringList({"intro", "L01", "L02", "L03", "L04", "L05", "L06", "L07"}));
    QCOMPARE(texts[1].first(), QStringLiteral("L08"));
    QCOMPARE(texts[1].last(), QStringLiteral("L15"));
    QCOMPARE(texts[2], QStringList({"L16", "L17", "L18", "L19", "L20"}));
}

void TestReportLayout::paginationContinuesCardOnNextPage()
{
    const PageGeometry page = geometry(300, 200);
    const std::vector<BlockPtr> blocks{
        para(numberedLines(10, "P")), // 120 pt, leaving 80
        std::make_shared<CardBox>(std::vector<BlockPtr>{para(QStringLiteral("Day 1"), 12),
                                                        std::make_shared<Spacer>(4),
                                                        para(numberedLines(3, "T"), 8)},
                                  cardStyle()),
        para(QStringLiteral("after"))};
    const std::vector<Page> pages = paginate(blocks, page, kMetrics);
    QCOMPARE(pages.size(), std::size_t(2));
    const auto texts = pageTexts(pages);
    QCOMPARE(texts[0].last(), QStringLiteral("Day 1"));
    QCOMPARE(texts[1], QStringList({"T01", "T02", "T03", "after"}));
    const auto firstBox = itemsOf<BoxItem>(pages[0].items);
    const auto secondBox = itemsOf<BoxItem>(pages[1].items);
    QCOMPARE(firstBox.size(), std::size_t(1));
    QCOMPARE(secondBox.size(), std::size_t(1));
    QCOMPARE(firstBox[0].y, 10 + 120.0);
    QCOMPARE(firstBox[0].height, 80 - 12.0); // what is left of the page, less the gap below
    QCOMPARE(secondBox[0].y, 10.0);          // the continuation starts at the top
    QCOMPARE(secondBox[0].height, 120.0);
    // The next block follows the continued card and its gap.
    const auto after = itemsOf<TextItem>(pages[1].items).back();
    QVERIFY(after.baseline > 10 + 132 && after.baseline < 10 + 132 + 12);
}

void TestReportLayout::paginationAlwaysEnds()
{
    // Pages lower than a line, a rule or a spacer, with a card and an endless word: every block is
    // placed (split or cut) and laying out ends.
    const PageGeometry page = geometry(30, 5);
    const std::vector<BlockPtr> blocks{
        para(QStringLiteral("one two three")),
        std::make_shared<Rule>(Color{}),
        std::make_shared<Spacer>(20),
        std::make_shared<CardBox>(std::vector<BlockPtr>{para(QStringLiteral("Day"), 12),
                                                        std::make_shared<Spacer>(4),
                                                        para(QString(200, QLatin1Char('q')), 8)},
                                  cardStyle()),
        std::make_shared<TwoColumnRow>(para(QStringLiteral("a b c")), para(QStringLiteral("x"))),
        para(QStringLiteral("end"))};
    const std::vector<Page> pages = paginate(blocks, page, kMetrics);
    QVERIFY(pages.size() < 400);
    QStringList all;
    for (const QStringList &texts : pageTexts(pages))
        all << texts;
    QCOMPARE(all.mid(0, 3), QStringList({"one", "two", "three"}));
    QCOMPARE(all.join(QString()).count(QLatin1Char('q')), 200);
    QCOMPARE(all.last(), QStringLiteral("end"));
}

void TestReportLayout::emptyFlowGivesOnePage()
{
    const std::vector<Page> pages = paginate({}, PageGeometry::a4(), kMetrics);
    QCOMPARE(pages.size(), std::size_t(1));
    QVERIFY(pages[0].items.empty());
    const PageGeometry a4 = PageGeometry::a4();
    QCOMPARE(qRound(a4.width * 100), 59528);
    QCOMPARE(qRound(a4.height * 100), 84189);
    QCOMPARE(qRound(a4.margin * 100), 5669);
    QCOMPARE(qRound(a4.contentWidth() * 100), 48189);
    QCOMPARE(qRound(a4.contentHeight() * 100), 72850);
}

void TestReportLayout::layoutWorkGrowsLinearly()
{
    // Counts width look-ups: a text four times as long over four times as many pages must cost
    // about four times as much, not sixteen (as it would if every page measured all that is left).
    class CountingMetrics final : public FontMetrics
    {
    public:
        double advance(FontWeight, unsigned char) const override
        {
            ++calls;
            return 500;
        }
        mutable std::size_t calls = 0;
    };
    auto cost = [](int lines) {
        const CountingMetrics metrics;
        const std::vector<BlockPtr> blocks{
            para(numberedLines(lines)),
            std::make_shared<CardBox>(
                std::vector<BlockPtr>{para(QStringLiteral("Day 1"), 12), para(numberedLines(lines), 8)},
                cardStyle()),
            std::make_shared<TwoColumnRow>(para(numberedLines(lines)), para(numberedLines(lines)))};
        const std::size_t pages = paginate(blocks, geometry(300, 120), metrics).size();
        if (pages < std::size_t(lines / 5))
            qFatal("expected the blocks to run over many pages");
        return double(metrics.calls);
    };
    const double small = cost(400);
    const double large = cost(1600);
    QVERIFY2(large < small * 4 * 1.5, qPrintable(QStringLiteral("%1 -> %2").arg(small).arg(large)));
}

QTEST_GUILESS_MAIN(TestReportLayout)
#include "test_report_layout.moc"
