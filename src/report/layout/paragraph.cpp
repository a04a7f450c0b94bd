#include "report/layout/paragraph.h"

#include <algorithm>

namespace quillmark::layout {

namespace {

// Placeholder boxes are half as wide as the font size; their advance adds a little room on each
// side so that neighbouring boxes stay apart.
constexpr double kPlaceholderWidth = 0.5;
constexpr double kPlaceholderAdvance = 0.6;
constexpr double kPlaceholderTop = 0.8; // box top above the baseline, in font sizes
constexpr double kPlaceholderLineWidth = 1.0 / 16;

} // namespace

Paragraph::Paragraph(std::vector<TextRun> runs, Alignment alignment) : m_alignment(alignment)
{
    auto text = std::make_shared<Text>();
    for (std::size_t r = 0; r < runs.size(); ++r) {
        text->styles.push_back(runs[r].style);
        const QString &s = runs[r].text;
        for (qsizetype i = 0; i < s.size();) {
            char32_t cp = s.at(i).unicode();
            if (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
                cp = QChar::surrogateToUcs4(s.at(i), s.at(i + 1));
                i += 2;
            } else {
                ++i;
            }
            if (cp == U'\r') {
                if (i < s.size() && s.at(i) == QLatin1Char('\n'))
                    continue; // "\r\n" is one line break
                cp = U'\n';
            }
            const EncodedCodePoint encoded = encodeCodePoint(cp);
            if (encoded.kind != GlyphKind::None)
                text->glyphs.push_back({static_cast<std::uint32_t>(r), encoded.kind, encoded.byte});
        }
    }
    if (text->styles.empty())
        text->styles.push_back(TextStyle{});
    m_end = text->glyphs.size();
    m_text = std::move(text);
}

Paragraph::Paragraph(std::shared_ptr<const Text> text, std::size_t begin, std::size_t end,
                     Alignment alignment)
    : m_text(std::move(text)), m_begin(begin), m_end(end), m_alignment(alignment)
{
}

double Paragraph::glyphWidth(const Glyph &glyph, const FontMetrics &metrics) const
{
    const TextStyle &style = m_text->styles[glyph.run];
    switch (glyph.kind) {
    case GlyphKind::Char:
    case GlyphKind::Space:
        return metrics.advance(style.weight, glyph.byte) * style.size / 1000.0;
    case GlyphKind::Placeholder:
        return style.size * kPlaceholderAdvance;
    case GlyphKind::LineBreak:
    case GlyphKind::None:
        break;
    }
    return 0;
}

// The largest font size among the glyphs drawn on a line. An empty line takes the size of the text
// that follows it (the glyph at its position, else the last run), so that an empty value under a
// label is as high as a filled one, and a piece split off the paragraph measures the same.
double Paragraph::lineFontSize(std::size_t begin, std::size_t end) const
{
    const auto &glyphs = m_text->glyphs;
    if (begin == end) {
        const std::uint32_t run =
            begin < glyphs.size() ? glyphs[begin].run : static_cast<std::uint32_t>(m_text->styles.size() - 1);
        return m_text->styles[run].size;
    }
    double size = 0;
    for (std::size_t i = begin; i < end; ++i)
        size = std::max(size, m_text->styles[glyphs[i].run].size);
    return size;
}

std::vector<Paragraph::Line> Paragraph::lines(double width, const FontMetrics &metrics,
                                              double maxHeight) const
{
    const auto &glyphs = m_text->glyphs;
    std::vector<Line> result;
    double total = 0;
    // Adds a line; true once the lines are taller than asked for.
    auto finish = [&](std::size_t begin, std::size_t end, std::size_t next, double lineWidth) {
        result.push_back({begin, end, next, lineWidth, lineFontSize(begin, end)});
        total += result.back().height();
        return total > maxHeight;
    };

    std::size_t pos = m_begin;
    while (true) {
        double widthWithBlanks = 0; // up to here, blanks at the end included
        double contentWidth = 0;    // up to the last visible glyph
        bool haveBreak = false;     // a blank after some content: where a soft break may go
        std::size_t breakEnd = 0;
        double breakWidth = 0;
        std::size_t i = pos;
        for (; i < m_end; ++i) {
            const Glyph &g = glyphs[i];
            if (g.kind == GlyphKind::LineBreak)
                break;
            const double w = glyphWidth(g, metrics);
            if (g.kind == GlyphKind::Space) {
                if (i > pos && glyphs[i - 1].kind != GlyphKind::Space) {
                    haveBreak = true;
                    breakEnd = i;
                    breakWidth = contentWidth;
                }
                widthWithBlanks += w;
                continue;
            }
            if (i > pos && widthWithBlanks + w > width + kLayoutEpsilon)
                break;
            widthWithBlanks += w;
            contentWidth = widthWithBlanks;
        }

        if (i == m_end) { // the last line
            finish(pos, m_end, m_end, contentWidth);
            return result;
        }
        if (glyphs[i].kind == GlyphKind::LineBreak) {
            if (finish(pos, i, i + 1, contentWidth))
                return result;
            pos = i + 1;
            if (pos == m_end) { // text ending in "\n" ends with an empty line
                finish(pos, pos, pos, 0);
                return result;
            }
            continue;
        }
        // The glyph at i does not fit on the line any more.
        if (haveBreak) {
            std::size_t next = breakEnd;
            while (next < m_end && glyphs[next].kind == GlyphKind::Space)
                ++next;
            if (finish(pos, breakEnd, next, breakWidth))
                return result;
            pos = next;
        } else {
            // One word wider than the line: break it before the glyph that overflows.
            if (finish(pos, i, i, contentWidth))
                return result;
            pos = i;
        }
    }
}

double Paragraph::measure(double width, const FontMetrics &metrics) const
{
    return measureUpTo(width, std::numeric_limits<double>::infinity(), metrics);
}

double Paragraph::measureUpTo(double width, double limit, const FontMetrics &metrics) const
{
    double height = 0;
    for (const Line &line : lines(width, metrics, limit))
        height += line.height();
    return height;
}

double Paragraph::naturalWidth(const FontMetrics &metrics) const
{
    double widest = 0;
    for (const Line &line : lines(1e12, metrics))
        widest = std::max(widest, line.width);
    return widest;
}

SplitResult Paragraph::split(double width, double heightLeft, double fullHeight,
                             const FontMetrics &metrics) const
{
    // Wrapped only as far as the space left (plus the line that does not fit).
    std::vector<Line> wrapped = lines(width, metrics, heightLeft + kLayoutEpsilon);
    std::size_t count = 0;
    double height = 0;
    while (count < wrapped.size() && height + wrapped[count].height() <= heightLeft + kLayoutEpsilon) {
        height += wrapped[count].height();
        ++count;
    }
    if (count == wrapped.size())
        return SplitResult::all();
    if (count == 0) {
        if (heightLeft + kLayoutEpsilon < fullHeight)
            return SplitResult::nothing();
        // A line taller than a whole page: place it anyway and let the page cut it.
        wrapped = lines(width, metrics, wrapped.front().height());
        if (wrapped.size() == 1)
            return SplitResult::all();
        count = 1;
    }
    auto head =
        std::shared_ptr<const Paragraph>(new Paragraph(m_text, m_begin, wrapped[count - 1].end, m_alignment));
    auto tail =
        std::shared_ptr<const Paragraph>(new Paragraph(m_text, wrapped[count].begin, m_end, m_alignment));
    return SplitResult::parts(std::move(head), std::move(tail));
}

void Paragraph::draw(double x, double y, double width, const FontMetrics &metrics,
                     std::vector<PageItem> &out) const
{
    const auto &glyphs = m_text->glyphs;
    double top = y;
    for (const Line &line : lines(width, metrics)) {
        const double size = line.fontSize;
        const double baseline =
            top + (Paragraph::kLineSpacing * size - (kFontAscent + kFontDescent) * size / 1000) / 2 +
            kFontAscent * size / 1000;
        double pen = x + (m_alignment == Alignment::Center ? (width - line.width) / 2 : 0);
        TextItem pending;
        auto flush = [&] {
            if (!pending.bytes.empty())
                out.push_back(std::move(pending));
            pending = TextItem{};
        };
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Glyph &g = glyphs[i];
            const TextStyle &style = m_text->styles[g.run];
            const double advance = glyphWidth(g, metrics);
            if (g.kind == GlyphKind::Placeholder) {
                flush();
                const double boxWidth = style.size * kPlaceholderWidth;
                out.emplace_back(
                    std::in_place_type<PlaceholderItem>,
                    PlaceholderItem{pen + (advance - boxWidth) / 2, baseline - kPlaceholderTop * style.size,
                                    boxWidth, style.size, style.size * kPlaceholderLineWidth, style.color});
            } else if (g.kind == GlyphKind::Char || g.kind == GlyphKind::Space) {
                if (!pending.bytes.empty() && !(pending.style == style))
                    flush();
                if (pending.bytes.empty()) {
                    pending.x = pen;
                    pending.baseline = baseline;
                    pending.style = style;
                }
                pending.bytes.push_back(static_cast<char>(g.byte));
            }
            pen += advance;
        }
        flush();
        top += line.height();
    }
}

} // namespace quillmark::layout
