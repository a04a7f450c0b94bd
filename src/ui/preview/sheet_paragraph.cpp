/*
 * Lays out, measures and draws a text made of runs in different fonts and colours. The constructor
 * cuts overlong text once, and everything later works on the shortened runs. layoutLines does the
 * layout for all callers: measuring keeps only the top of each line, and draw uses those tops to
 * lay out just the lines on view. The const methods fill caches of heights, tops and natural size
 * that are never cleared here, so they hold only while the runs stay as constructed.
 */
#include "ui/preview/sheet_paragraph.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QTextCharFormat>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <limits>

namespace quillmark {

namespace {

// These are the characters layoutLines starts a new line at. The two lists must agree, or the line
// limit would count other lines than those drawn.
bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case u'\n':
    case u'\r':
    case u'\u2028':
    case u'\u2029':
    case u'\u0085':
    case u'\v':
    case u'\f':
        return true;
    default:
        return false;
    }
}

// How many characters of `runs` are shown: at most SheetParagraph::shownCharacters, and no further
// than the end of line SheetParagraph::shownLines.
qsizetype shownLength(const QList<SheetTextRun> &runs)
{
    // Counts UTF-16 units across all runs, as if they were one text.
    qsizetype length = 0;
    qsizetype lines = 1;
    for (const SheetTextRun &run : runs) {
        for (const QChar c : run.text) {
            if (length == SheetParagraph::shownCharacters)
                return length;
            // The break that would open a line too many is not counted. With a limit of 3 lines,
            // "a\nb\nc\nd" stops at the third break and gives 5, which keeps "a\nb\nc".
            if (isLineBreak(c) && ++lines > SheetParagraph::shownLines)
                return length;
            ++length;
        }
    }
    return length;
}

// `runs` cut where shownLength says, with a note of what is left out.
QList<SheetTextRun> shownRuns(QList<SheetTextRun> runs)
{
    // Added up before the loop below moves the runs away; the note needs the full length.
    qsizetype total = 0;
    for (const SheetTextRun &run : std::as_const(runs))
        total += run.text.size();
    const qsizetype shownLimit = shownLength(runs);
    if (total <= shownLimit)
        return runs;
    QList<SheetTextRun> shown;
    qsizetype room = shownLimit;
    for (SheetTextRun &run : runs) {
        if (room <= 0)
            break;
        if (run.text.size() > room) {
            qsizetype cut = room;
            // Never half a character outside the first plane.
            if (run.text.at(cut).isLowSurrogate())
                --cut;
            run.text.truncate(cut);
        }
        room -= run.text.size();
        shown.append(std::move(run));
    }
    // What was really kept. If a cut at 5 would split a pair, 4 characters stay and room is 1, so
    // the dropped half is counted among those left out.
    const qsizetype kept = shownLimit - room;
    QFont font = shown.isEmpty() ? QFont() : shown.last().font;
    font.setItalic(true);
    // The note is a run like the others, so it follows on the last shown line, counts in every
    // measurement and is part of text().
    shown.append({QCoreApplication::translate("quillmark::SheetParagraph",
                                              " … %1 more characters, all in the saved PDF")
                      .arg(QLocale().toString(total - kept)),
                  font, QColor(97, 97, 97)});
    return shown;
}

} // namespace

SheetParagraph::SheetParagraph(QList<SheetTextRun> runs, Qt::Alignment alignment)
    : m_runs(shownRuns(std::move(runs))), m_alignment(alignment)
{
}

SheetParagraph::SheetParagraph(const QString &text, const QFont &font, const QColor &color)
    : SheetParagraph(QList<SheetTextRun>{{text, font, color}})
{
}

QString SheetParagraph::text() const
{
    QString text;
    for (const SheetTextRun &run : m_runs)
        text += run.text;
    return text;
}

std::vector<std::unique_ptr<QTextLayout>> SheetParagraph::layoutAt(qreal width, qreal *height) const
{
    return layoutLines(width, 0, std::numeric_limits<qsizetype>::max(), 0, height);
}

std::vector<std::unique_ptr<QTextLayout>> SheetParagraph::layoutLines(qreal width, qsizetype first,
                                                                      qsizetype last, qreal top,
                                                                      qreal *height, std::vector<qreal> *tops,
                                                                      bool measureOnly) const
{
    // Each line of the text (between "\n") is a paragraph of its own, as in the PDF: it runs in
    // the direction of its first strong letter, whatever the program's own direction, and a
    // right-to-left one that is not centred stands at the right.
    // As in the PDF, the other mandatory line breaks start a new line too, and a tab is four
    // blanks.
    QStringList runTexts;
    QString text;
    for (const SheetTextRun &run : m_runs) {
        QString runText = run.text;
        // Must come before the single "\r" is replaced, or each "\r\n" would become two line
        // breaks.
        runText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        for (const char16_t lineBreak : {u'\r', u'\u2028', u'\u2029', u'\u0085', u'\v', u'\f'})
            runText.replace(QChar(lineBreak), QLatin1Char('\n'));
        runText.replace(QLatin1Char('\t'), QStringLiteral("    "));
        text += runText;
        // The replaced texts are kept per run because lengths change (a tab grows from 1 to 4),
        // and the run offsets below must fit the joined text.
        runTexts << runText;
    }
    std::vector<std::unique_ptr<QTextLayout>> layouts;
    width = std::max<qreal>(width, 1);
    qreal y = top;
    qsizetype lineStart = 0;
    // The "<=" lets an empty text have one line and a closing line break be followed by an empty
    // one: "a\n" gives "a" and "".
    for (qsizetype index = 0; lineStart <= text.size() && index < last; ++index) {
        qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), lineStart);
        if (lineEnd < 0)
            lineEnd = text.size();
        // Lines before `first` cost only the search for their end.
        if (index < first) {
            lineStart = lineEnd + 1;
            continue;
        }
        if (tops)
            tops->push_back(y);
        const QString line = text.mid(lineStart, lineEnd - lineStart);
        QList<QTextLayout::FormatRange> formats;
        // An empty line meets no run below, so the first run's font gives it its height.
        QFont firstFont = m_runs.isEmpty() ? QFont() : m_runs.first().font;
        qsizetype runStart = 0;
        // Hides the parameter `first` for the rest of this pass; the loop's own check above still
        // reads the parameter.
        bool first = true;
        for (qsizetype r = 0; r < m_runs.size(); ++r) {
            const SheetTextRun &run = m_runs[r];
            // The part of the run that lies on this line. With runs "Task: " and "Fix\nTest", the
            // second line spans 10 to 14: the first run gives 10 to 6 and is skipped, the second
            // gives 10 to 14, a format at 0 with length 4.
            const qsizetype from = std::max(runStart, lineStart);
            const qsizetype to = std::min(runStart + runTexts[r].size(), lineEnd);
            runStart += runTexts[r].size();
            if (from >= to)
                continue;
            QTextCharFormat format;
            format.setFont(run.font);
            format.setForeground(run.color);
            formats.append({int(from - lineStart), int(to - from), format});
            if (first)
                firstFont = run.font;
            first = false;
        }
        auto layout = std::make_unique<QTextLayout>(line, firstFont);
        // A line in one font is measured without formats: they only colour it, and cost more than
        // the layout itself on a text of many short lines.
        if (!measureOnly || formats.size() > 1)
            layout->setFormats(formats);
        const bool rightToLeft = line.isRightToLeft();
        Qt::Alignment horizontal = m_alignment & Qt::AlignHorizontal_Mask;
        // Only centring is taken from m_alignment; otherwise the text's direction picks the side.
        // AlignAbsolute keeps left and right from being swapped by that direction.
        if (!(horizontal & Qt::AlignHCenter))
            horizontal = (rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
        QTextOption option(horizontal);
        option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout->setTextOption(option);
        layout->beginLayout();
        for (QTextLine textLine = layout->createLine(); textLine.isValid(); textLine = layout->createLine()) {
            textLine.setLineWidth(width);
            // y runs on through all lines, so every layout holds its place within the paragraph
            // and can be drawn at the same top left point.
            textLine.setPosition(QPointF(0, y));
            y += textLine.height();
        }
        layout->endLayout();
        if (!measureOnly)
            layouts.push_back(std::move(layout));
        lineStart = lineEnd + 1;
    }
    if (tops)
        tops->push_back(y);
    if (height)
        *height = y - top;
    return layouts;
}

void SheetParagraph::placeLines(int width) const
{
    // layoutLines only appends, so the tops of the earlier width must go first.
    m_tops.clear();
    layoutLines(width, 0, std::numeric_limits<qsizetype>::max(), 0, nullptr, &m_tops, true);
    m_topsWidth = width;
}

int SheetParagraph::heightForWidth(int width) const
{
    // A height found here leaves m_tops as it is, perhaps for another width, which is why draw
    // compares m_topsWidth.
    for (const auto &[knownWidth, height] : m_heights) {
        if (knownWidth == width)
            return height;
    }
    // The lines' places are kept for drawing at this width.
    placeLines(width);
    // The tops start at 0, so the last entry is the full height. It is rounded up so the last line
    // is not clipped: 40.2 gives 41.
    const int height = int(std::ceil(m_tops.back()));
    m_heights[m_nextHeight] = {width, height};
    // The index wraps round, so a new width replaces the one stored longest ago.
    m_nextHeight = (m_nextHeight + 1) % m_heights.size();
    return height;
}

QSize SheetParagraph::naturalSize() const
{
    // A negative width means not measured yet.
    if (m_naturalSize.width() < 0) {
        // Lines as long as they like: the longest one.
        qreal height = 0;
        // So wide that only line breaks in the text end a line.
        const auto layouts = layoutAt(std::numeric_limits<int>::max() / 4, &height);
        qreal widest = 0;
        for (const auto &layout : layouts)
            for (int i = 0; i < layout->lineCount(); ++i)
                widest = std::max(widest, layout->lineAt(i).naturalTextWidth());
        m_naturalSize = QSize(int(std::ceil(widest)), int(std::ceil(height)));
    }
    return m_naturalSize;
}

int SheetParagraph::minimumWidth() const
{
    const QFont font = m_runs.isEmpty() ? QFont() : m_runs.first().font;
    const qreal em = QFontMetricsF(font).horizontalAdvance(QLatin1Char('M'));
    // Room for three "M" of the first run's font, but no more than the text needs: with an "M"
    // 17.5 wide that is 53, or 40 for a text 40 wide.
    return std::min(naturalWidth(), int(std::ceil(3 * em)));
}

// `exposed` is in the same coordinates as `topLeft`. Without it, the whole text is laid out and
// drawn.
void SheetParagraph::draw(QPainter *painter, const QPointF &topLeft, int width, const QRectF *exposed) const
{
    if (!exposed) {
        for (const auto &layout : layoutAt(width, nullptr))
            layout->draw(painter, topLeft);
        return;
    }
    if (m_topsWidth != width)
        placeLines(width);
    // m_tops holds each line's top, then the bottom of the last.
    const qreal from = exposed->top() - topLeft.y();
    const qreal to = exposed->bottom() - topLeft.y();
    const auto firstBelow = std::upper_bound(m_tops.begin(), m_tops.end(), from);
    const qsizetype first = std::max<qsizetype>(0, (firstBelow - m_tops.begin()) - 1);
    const qsizetype last = std::lower_bound(m_tops.begin(), m_tops.end(), to) - m_tops.begin();
    // Nothing is on view: the range ends above the text, or starts at or below its bottom, where
    // `first` is the index of the closing entry and not a line.
    if (first >= last || first >= qsizetype(m_tops.size()) - 1)
        return;
    // Starting at the stored top puts these lines exactly where a layout of the whole text would.
    for (const auto &layout : layoutLines(width, first, last, m_tops[std::size_t(first)], nullptr))
        layout->draw(painter, topLeft);
}

} // namespace quillmark
