#include "report/layout/paragraph.h"

#include "report/layout/line_breaks.h"

#include <fribidi.h>

#include <algorithm>
#include <numeric>
#include <utility>

namespace quillmark::layout {

namespace {

// Placeholder boxes are half as wide as the font size; their advance adds a little room on each
// side so that neighbouring boxes stay apart.
constexpr double kPlaceholderWidth = 0.5;
constexpr double kPlaceholderAdvance = 0.6;
constexpr double kPlaceholderTop = 0.8; // box top above the baseline, in font sizes
constexpr double kPlaceholderLineWidth = 1.0 / 16;

char32_t codePointAt(const QString &s, qsizetype &i)
{
    return layout::codePointAt(s, i, s.size());
}

// The embedding level of each code unit of `text` by the Unicode bidirectional algorithm, and the
// first code unit of each of its right-to-left lines. Each line (between "\n") is a paragraph of
// its own, in the direction of its first strong character (rules P2 and P3), left to right when it
// has none; the preview lays out each line the same way.
void bidiLevels(const QString &text, std::vector<std::uint8_t> &levels, std::vector<std::uint32_t> &rtlLines)
{
    levels.assign(std::size_t(text.size()), 0);
    rtlLines.clear();
    std::vector<FriBidiChar> chars;
    std::vector<qsizetype> unitOf; // first code unit of each code point
    std::vector<FriBidiCharType> types;
    std::vector<FriBidiBracketType> brackets;
    std::vector<FriBidiLevel> out;
    qsizetype lineStart = 0;
    while (lineStart <= text.size()) {
        qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), lineStart);
        if (lineEnd < 0)
            lineEnd = text.size();
        chars.clear();
        unitOf.clear();
        for (qsizetype i = lineStart; i < lineEnd;) {
            unitOf.push_back(i);
            chars.push_back(codePointAt(text, i));
        }
        if (!chars.empty()) {
            const auto length = static_cast<FriBidiStrIndex>(chars.size());
            types.resize(chars.size());
            brackets.resize(chars.size());
            out.resize(chars.size());
            fribidi_get_bidi_types(chars.data(), length, types.data());
            // A line with no right-to-left character, Arabic number or explicit embedding,
            // override or isolate is left to right throughout: every level is 0.
            const bool allLeftToRight = std::none_of(types.begin(), types.end(), [](FriBidiCharType type) {
                return FRIBIDI_IS_RTL(type) || FRIBIDI_IS_EXPLICIT(type) || FRIBIDI_IS_ISOLATE(type) ||
                       type == FRIBIDI_TYPE_AN;
            });
            if (allLeftToRight) {
                lineStart = lineEnd + 1;
                continue;
            }
            fribidi_get_bracket_types(chars.data(), length, types.data(), brackets.data());
            // The first strong letter decides, skipping what an isolate holds up to its matching
            // PDI (an unmatched isolate holds the rest of the line).
            bool rightToLeft = false;
            int isolates = 0;
            for (const FriBidiCharType type : types) {
                if (type == FRIBIDI_TYPE_PDI) {
                    isolates = std::max(isolates - 1, 0);
                } else if (FRIBIDI_IS_ISOLATE(type)) {
                    ++isolates;
                } else if (isolates == 0 && FRIBIDI_IS_LETTER(type)) {
                    rightToLeft = FRIBIDI_IS_RTL(type);
                    break;
                }
            }
            if (rightToLeft)
                rtlLines.push_back(static_cast<std::uint32_t>(lineStart));
            FriBidiParType direction = rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
            if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction,
                                                    out.data()) == 0)
                std::fill(out.begin(), out.end(), FriBidiLevel(rightToLeft ? 1 : 0));
            for (std::size_t c = 0; c < chars.size(); ++c) {
                const qsizetype end = c + 1 < chars.size() ? unitOf[c + 1] : lineEnd;
                for (qsizetype u = unitOf[c]; u < end; ++u)
                    levels[std::size_t(u)] = static_cast<std::uint8_t>(out[c]);
            }
        }
        lineStart = lineEnd + 1;
    }
}

} // namespace

Paragraph::Paragraph(std::vector<TextRun> runs, Alignment alignment) : m_alignment(alignment)
{
    auto text = std::make_shared<Text>();
    // Code points are normalised as they are read: "\r\n" and "\r" become "\n", tabs and wide
    // blanks a blank, control characters are dropped. WinAnsi text becomes units at once;
    // anything else is gathered as text to be ordered and shaped.
    auto forEachCodePoint = [&runs](auto &&take) {
        for (std::size_t r = 0; r < runs.size(); ++r) {
            const QString &s = runs[r].text;
            for (qsizetype i = 0; i < s.size();) {
                char32_t cp = codePointAt(s, i);
                if (cp == U'\r') {
                    if (i < s.size() && s.at(i) == QLatin1Char('\n'))
                        continue; // "\r\n" is one line break
                    cp = U'\n';
                }
                if (cp == 0x2028 || cp == 0x2029 || cp == 0x85 || cp == 0x0B || cp == 0x0C)
                    cp = U'\n'; // the other mandatory breaks of the line breaking rules
                if (cp == U'\t') {
                    // A tab is four blanks, as in the preview.
                    for (int blank = 0; blank < 4; ++blank)
                        if (!take(static_cast<std::uint32_t>(r), U' ', encodeCodePoint(U' ')))
                            return;
                    continue;
                }
                const EncodedCodePoint encoded = encodeCodePoint(cp);
                if (encoded.kind != GlyphKind::None && !take(static_cast<std::uint32_t>(r), cp, encoded))
                    return;
            }
        }
    };
    for (const TextRun &run : runs)
        text->styles.push_back(run.style);
    if (text->styles.empty())
        text->styles.push_back(TextStyle{});

    // WinAnsi text is kept as one code unit per unit, with the first code unit of each run, and
    // becomes units at its first measurement: a report's paragraphs are all made before the first
    // is placed, and each is let go once placed, so only those being placed hold their units.
    forEachCodePoint([&](std::uint32_t run, char32_t cp, const EncodedCodePoint &encoded) {
        if (encoded.kind == GlyphKind::Placeholder) {
            text->shaped = true;
            return false;
        }
        while (text->runStarts.size() <= run)
            text->runStarts.push_back(static_cast<std::uint32_t>(text->text.size()));
        text->text.append(QChar(char16_t(encoded.kind == GlyphKind::Space ? U' ' : cp)));
        return true;
    });
    if (text->shaped) {
        text->text.clear();
        text->runStarts.clear();
        forEachCodePoint([&](std::uint32_t run, char32_t cp, const EncodedCodePoint &encoded) {
            if (encoded.kind == GlyphKind::Space)
                cp = U' ';
            const qsizetype before = text->text.size();
            if (QChar::requiresSurrogates(cp)) {
                text->text.append(QChar(QChar::highSurrogate(cp)));
                text->text.append(QChar(QChar::lowSurrogate(cp)));
            } else {
                text->text.append(QChar(char16_t(cp)));
            }
            text->runOf.insert(text->runOf.end(), std::size_t(text->text.size() - before), run);
            return true;
        });
        bidiLevels(text->text, text->levels, text->rtlLines);
        text->breakAt = lineBreakOpportunities(text->text);
    }
    m_text = std::move(text);
}

Paragraph::Paragraph(std::shared_ptr<const Text> text, std::size_t begin, std::size_t end,
                     Alignment alignment)
    : m_text(std::move(text)), m_begin(begin), m_end(end), m_alignment(alignment)
{
}

const std::vector<Paragraph::Unit> &Paragraph::units(const FontMetrics &metrics) const
{
    if (m_text->shaped && !m_text->shapedWith)
        shapeText(metrics);
    else if (!m_text->shaped && !m_text->unitsMade)
        makeWinAnsiUnits();
    return m_text->units;
}

void Paragraph::makeWinAnsiUnits() const
{
    const Text &t = *m_text;
    t.unitsMade = true;
    const QString &plain = t.text;
    t.units.resize(std::size_t(plain.size()));
    // (The break opportunities are not kept: WinAnsi text has no dictionary-broken script, and
    // finding them costs less than keeping them.)
    const std::vector<bool> breaks = findLineBreaks(plain);
    std::uint32_t run = 0;
    for (std::size_t i = 0; i < t.units.size(); ++i) {
        while (run + 1 < t.runStarts.size() && t.runStarts[run + 1] <= i)
            ++run;
        const EncodedCodePoint encoded = encodeCodePoint(plain.at(qsizetype(i)).unicode());
        Unit &unit = t.units[i];
        unit.run = run;
        unit.kind = encoded.kind;
        unit.byte = encoded.byte;
        unit.breakBefore = breaks[i];
    }
}

// Cuts the text into items of one style, one embedding level and no line break, has the metrics
// shape each, and makes a unit of each cluster.
void Paragraph::shapeText(const FontMetrics &metrics) const
{
    const Text &t = *m_text;
    t.shapedWith = &metrics;
    const QString &s = t.text;
    const auto size = s.size();
    qsizetype begin = 0;
    while (begin < size) {
        if (s.at(begin) == QLatin1Char('\n')) {
            Unit unit;
            unit.run = t.runOf[std::size_t(begin)];
            unit.kind = GlyphKind::LineBreak;
            unit.glyphBegin = static_cast<std::uint32_t>(t.glyphs.size());
            unit.textBegin = static_cast<std::uint32_t>(begin);
            unit.level = t.levels[std::size_t(begin)];
            t.units.push_back(unit);
            ++begin;
            continue;
        }
        qsizetype end = begin + 1;
        while (end < size && s.at(end) != QLatin1Char('\n') &&
               t.runOf[std::size_t(end)] == t.runOf[std::size_t(begin)] &&
               t.levels[std::size_t(end)] == t.levels[std::size_t(begin)])
            ++end;
        const std::uint32_t run = t.runOf[std::size_t(begin)];
        const std::uint8_t level = t.levels[std::size_t(begin)];
        const std::size_t first = t.glyphs.size();
        metrics.shape(s, begin, end, t.styles[run].weight, level % 2 == 1, t.glyphs);
        for (std::size_t g = first; g < t.glyphs.size();) {
            const std::uint32_t cluster = t.glyphs[g].cluster;
            std::size_t next = g + 1;
            while (next < t.glyphs.size() && t.glyphs[next].cluster == cluster)
                ++next;
            const std::uint32_t clusterEnd =
                next < t.glyphs.size() ? t.glyphs[next].cluster : std::uint32_t(end);
            Unit unit;
            unit.run = run;
            unit.glyphBegin = static_cast<std::uint32_t>(g);
            unit.textBegin = cluster;
            unit.level = level;
            unit.breakBefore = t.breakAt[cluster];
            const FaceId face = t.glyphs[g].face;
            if (clusterEnd == cluster + 1 && s.at(cluster).unicode() == 0xAD)
                unit.kind = GlyphKind::SoftHyphen;
            else if (face == kNoFace)
                unit.kind = GlyphKind::Placeholder;
            else if (face == kInvisibleFace)
                unit.kind = GlyphKind::None;
            else if (face == kStandardFace && clusterEnd == cluster + 1 && s.at(cluster) == QLatin1Char(' '))
                unit.kind = GlyphKind::Space;
            else
                unit.kind = GlyphKind::Char;
            if (face == kStandardFace)
                unit.byte = static_cast<unsigned char>(t.glyphs[g].glyph);
            t.units.push_back(unit);
            g = next;
        }
        begin = end;
    }
    std::vector<double> widths(t.units.size());
    for (std::size_t i = 0; i < t.units.size(); ++i)
        widths[i] = unitWidth(t.units, i, metrics);
    t.widths = std::move(widths);
}

std::uint32_t Paragraph::glyphEnd(const std::vector<Unit> &units, std::size_t unit) const
{
    return unit + 1 < units.size() ? units[unit + 1].glyphBegin
                                   : static_cast<std::uint32_t>(m_text->glyphs.size());
}

double Paragraph::unitWidth(const std::vector<Unit> &units, std::size_t i, const FontMetrics &metrics) const
{
    const Unit &unit = units[i];
    const TextStyle &style = m_text->styles[unit.run];
    if (!m_text->shaped) // WinAnsi text: characters, blanks and line breaks only
        return unit.kind == GlyphKind::LineBreak
                   ? 0
                   : metrics.advance(style.weight, unit.byte) * style.size / 1000.0;
    if (i < m_text->widths.size())
        return m_text->widths[i];
    switch (unit.kind) {
    case GlyphKind::Char:
    case GlyphKind::Space: {
        double thousandths = 0;
        for (std::uint32_t g = unit.glyphBegin, end = glyphEnd(units, i); g < end; ++g)
            thousandths += m_text->glyphs[g].advance;
        return thousandths * style.size / 1000.0;
    }
    case GlyphKind::Placeholder:
        return style.size * kPlaceholderAdvance * (glyphEnd(units, i) - unit.glyphBegin);
    case GlyphKind::LineBreak:
    case GlyphKind::SoftHyphen:
    case GlyphKind::None:
        break;
    }
    return 0;
}

// The largest font size among the units drawn on a line. An empty line takes the size of the text
// that follows it (the unit at its position, else the last run), so that an empty value under a
// label is as high as a filled one, and a piece split off the paragraph measures the same.
double Paragraph::lineFontSize(const std::vector<Unit> &units, std::size_t begin, std::size_t end) const
{
    if (begin == end) {
        const std::uint32_t run =
            begin < units.size() ? units[begin].run : static_cast<std::uint32_t>(m_text->styles.size() - 1);
        return m_text->styles[run].size;
    }
    double size = 0;
    for (std::size_t i = begin; i < end; ++i)
        size = std::max(size, m_text->styles[units[i].run].size);
    return size;
}

std::vector<Paragraph::Line> Paragraph::lines(double width, const FontMetrics &metrics,
                                              double maxHeight) const
{
    const std::vector<Unit> &units = this->units(metrics);
    const std::size_t last = endUnit(units);
    const bool shaped = m_text->shaped;
    const std::vector<TextStyle> &styles = m_text->styles;
    std::vector<Line> result;
    double total = 0;
    // Adds a line; true once the lines are taller than asked for.
    auto finish = [&](std::size_t begin, std::size_t end, std::size_t next, double lineWidth,
                      bool hyphen = false) {
        result.push_back({begin, end, next, lineWidth, lineFontSize(units, begin, end), hyphen});
        total += result.back().height();
        return total > maxHeight;
    };

    std::size_t pos = m_begin;
    while (true) {
        double widthWithBlanks = 0; // up to here, blanks at the end included
        double contentWidth = 0;    // up to the last visible unit
        bool haveBreak = false;     // where a soft break may go: a blank or an opportunity after content
        std::size_t breakEnd = 0;
        double breakWidth = 0;
        bool breakHyphen = false; // the break comes after a soft hyphen
        std::size_t i = pos;
        for (; i < last; ++i) {
            const Unit &u = units[i];
            if (u.kind == GlyphKind::LineBreak)
                break;
            const double w =
                shaped ? unitWidth(units, i, metrics)
                       : metrics.advance(styles[u.run].weight, u.byte) * styles[u.run].size / 1000.0;
            if (u.kind == GlyphKind::Space) {
                if (i > pos && units[i - 1].kind != GlyphKind::Space) {
                    haveBreak = true;
                    breakEnd = i;
                    breakWidth = contentWidth;
                    breakHyphen = false;
                }
                widthWithBlanks += w;
                continue;
            }
            if (u.breakBefore && i > pos && units[i - 1].kind != GlyphKind::Space) {
                // After a soft hyphen the line ends with a hyphen, which must fit too.
                const bool hyphen = units[i - 1].kind == GlyphKind::SoftHyphen;
                const double withHyphen = contentWidth + (hyphen ? hyphenWidth(units[i - 1], metrics) : 0);
                if (withHyphen <= width + kLayoutEpsilon) {
                    haveBreak = true;
                    breakEnd = i;
                    breakWidth = withHyphen;
                    breakHyphen = hyphen;
                }
            }
            if (i > pos && widthWithBlanks + w > width + kLayoutEpsilon)
                break;
            widthWithBlanks += w;
            contentWidth = widthWithBlanks;
        }

        if (i == last) { // the last line
            finish(pos, last, last, contentWidth);
            return result;
        }
        if (units[i].kind == GlyphKind::LineBreak) {
            if (finish(pos, i, i + 1, contentWidth))
                return result;
            pos = i + 1;
            if (pos == last) { // text ending in "\n" ends with an empty line
                finish(pos, pos, pos, 0);
                return result;
            }
            continue;
        }
        // The unit at i does not fit on the line any more.
        if (haveBreak) {
            std::size_t next = breakEnd;
            while (next < last && units[next].kind == GlyphKind::Space)
                ++next;
            if (finish(pos, breakEnd, next, breakWidth, breakHyphen))
                return result;
            pos = next;
        } else {
            // One word wider than the line: break it before the unit that overflows.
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
    const std::size_t end = endUnit(m_text->units);
    auto head =
        std::shared_ptr<const Paragraph>(new Paragraph(m_text, m_begin, wrapped[count - 1].end, m_alignment));
    auto tail =
        std::shared_ptr<const Paragraph>(new Paragraph(m_text, wrapped[count].begin, end, m_alignment));
    return SplitResult::parts(std::move(head), std::move(tail));
}

double Paragraph::hyphenWidth(const Unit &unit, const FontMetrics &metrics) const
{
    const TextStyle &style = m_text->styles[unit.run];
    return metrics.advance(style.weight, '-') * style.size / 1000.0;
}

bool Paragraph::rightToLeftAt(std::uint32_t textPosition) const
{
    const auto &starts = m_text->rtlLines;
    if (starts.empty() || !m_text->shaped)
        return false;
    const auto after = std::upper_bound(starts.begin(), starts.end(), textPosition);
    if (after == starts.begin())
        return false;
    // The right-to-left line that starts last before the position: the position lies on it unless
    // a line break comes between.
    const qsizetype lineEnd = m_text->text.indexOf(QLatin1Char('\n'), qsizetype(*(after - 1)));
    return lineEnd < 0 || lineEnd >= qsizetype(textPosition);
}

// The units of a line in the order they are drawn, left to right: runs of higher embedding levels
// are reversed, from the highest level down to the lowest odd one (rule L2). Blanks at the end of
// the line take the line's base level (rule L1).
namespace {

// Whether pieces of text, as (first code unit, length), each start where the one before ends.
bool contiguous(const std::vector<std::pair<std::uint32_t, std::uint32_t>> &pieces)
{
    for (std::size_t p = 1; p < pieces.size(); ++p)
        if (pieces[p].first != pieces[p - 1].first + pieces[p - 1].second)
            return false;
    return true;
}

} // namespace

std::vector<std::size_t> Paragraph::visualOrder(const std::vector<Unit> &units, std::size_t begin,
                                                std::size_t end) const
{
    std::vector<std::size_t> order(end - begin);
    std::iota(order.begin(), order.end(), begin);
    if (begin == end)
        return order;
    std::vector<std::uint8_t> levels(end - begin);
    std::uint8_t highest = 0;
    std::uint8_t lowestOdd = 0xFF;
    const std::uint8_t base = rightToLeftAt(units[begin].textBegin) ? 1 : 0;
    bool trailing = true;
    for (std::size_t i = end; i-- > begin;) {
        trailing = trailing && units[i].kind == GlyphKind::Space;
        const std::uint8_t level = trailing ? base : units[i].level;
        levels[i - begin] = level;
        highest = std::max(highest, level);
        if (level % 2 == 1)
            lowestOdd = std::min(lowestOdd, level);
    }
    for (std::uint8_t level = highest; level >= lowestOdd && level > 0; --level) {
        for (std::size_t i = 0; i < order.size();) {
            if (levels[i] < level) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < order.size() && levels[j] >= level)
                ++j;
            std::reverse(order.begin() + std::ptrdiff_t(i), order.begin() + std::ptrdiff_t(j));
            std::reverse(levels.begin() + std::ptrdiff_t(i), levels.begin() + std::ptrdiff_t(j));
            i = j;
        }
    }
    return order;
}

void Paragraph::draw(double x, double y, double width, const FontMetrics &metrics,
                     std::vector<PageItem> &out) const
{
    const std::vector<Unit> &units = this->units(metrics);
    const Text &t = *m_text;
    double top = y;
    // Kept from line to line: the items of a line with their keys, and the pieces of text of a
    // pending fallback run, as (first code unit, length) in the paragraph's text, and which piece
    // each of its glyphs shows.
    std::vector<std::pair<std::size_t, PageItem>> lineItems;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pieces;
    std::vector<std::uint32_t> pieceOfGlyph;
    for (const Line &line : lines(width, metrics)) {
        const double size = line.fontSize;
        const double baseline =
            top + (Paragraph::kLineSpacing * size - (kFontAscent + kFontDescent) * size / 1000) / 2 +
            kFontAscent * size / 1000;
        double pen = x;
        if (m_alignment == Alignment::Center) {
            pen += (width - line.width) / 2;
        }
        const bool rightToLeft =
            t.shaped && line.begin < line.end && rightToLeftAt(units[line.begin].textBegin);
        const double hyphen = line.hyphen ? hyphenWidth(units[line.end - 1], metrics) : 0;
        if (m_alignment != Alignment::Center && rightToLeft) {
            // Right-to-left text stands at the right edge; blanks that end the line in reading
            // order stand at its left.
            double drawn = hyphen;
            for (std::size_t i = line.begin; i < line.end; ++i)
                drawn += unitWidth(units, i, metrics);
            pen += width - drawn;
        }
        lineItems.clear();
        // The hyphen of a line broken after a soft hyphen, at the line's end in reading order.
        auto drawHyphen = [&](double at) {
            const Unit &u = units[line.end - 1];
            TextItem item;
            item.x = at;
            item.baseline = baseline;
            item.style = t.styles[u.run];
            item.bytes = "-";
            if (t.shaped)
                lineItems.emplace_back(line.end - 1, std::move(item));
            else
                out.push_back(std::move(item));
        };

        // The items of the line, each with the reading position of its first unit: they are
        // placed in drawing order but written in reading order, so that a reader that takes text
        // in the order it was written (copying, extraction) gets it as typed.
        TextItem pending;
        std::size_t pendingKey = 0;
        std::uint8_t pendingLevel = 0;
        auto flush = [&] {
            if (!pending.glyphs.empty() && contiguous(pieces)) {
                // Left-to-right text: the pieces follow each other in the paragraph's text.
                const std::uint32_t start = pieces.front().first;
                pending.text = t.text.mid(start, pieces.back().first + pieces.back().second - start);
                for (std::size_t g = 0; g < pending.glyphs.size(); ++g)
                    pending.glyphs[g].textBegin = pieces[pieceOfGlyph[g]].first - start;
            } else if (!pending.glyphs.empty()) {
                // The item's text in reading order, whatever order its clusters were drawn in.
                std::vector<std::uint32_t> byStart(pieces.size());
                std::iota(byStart.begin(), byStart.end(), 0u);
                std::sort(byStart.begin(), byStart.end(), [&](std::uint32_t a, std::uint32_t b) {
                    return pieces[a].first < pieces[b].first;
                });
                std::vector<std::uint32_t> offset(pieces.size());
                for (const std::uint32_t p : byStart) {
                    offset[p] = static_cast<std::uint32_t>(pending.text.size());
                    pending.text.append(t.text.mid(pieces[p].first, pieces[p].second));
                }
                for (std::size_t g = 0; g < pending.glyphs.size(); ++g)
                    pending.glyphs[g].textBegin = offset[pieceOfGlyph[g]];
            }
            if (!pending.bytes.empty() || !pending.glyphs.empty()) {
                if (t.shaped)
                    lineItems.emplace_back(pendingKey, std::move(pending));
                else
                    out.push_back(std::move(pending));
            }
            pending = TextItem{};
            pieces.clear();
            pieceOfGlyph.clear();
        };
        // (A line all at level 0, as most are, is drawn in reading order.)
        const bool reordered = t.shaped && std::any_of(units.begin() + std::ptrdiff_t(line.begin),
                                                       units.begin() + std::ptrdiff_t(line.end),
                                                       [](const Unit &unit) { return unit.level != 0; });
        const std::vector<std::size_t> order =
            reordered ? visualOrder(units, line.begin, line.end) : std::vector<std::size_t>();
        if (line.hyphen && rightToLeft) {
            drawHyphen(pen);
            pen += hyphen;
        }
        for (std::size_t k = 0; k < line.end - line.begin; ++k) {
            const std::size_t i = reordered ? order[k] : line.begin + k;
            const Unit &u = units[i];
            const TextStyle &style = t.styles[u.run];
            const double advance = unitWidth(units, i, metrics);
            if (u.kind == GlyphKind::Placeholder) {
                flush();
                const double boxWidth = style.size * kPlaceholderWidth;
                const double boxAdvance = style.size * kPlaceholderAdvance;
                const std::uint32_t clusterEnd =
                    i + 1 < units.size() ? units[i + 1].textBegin : std::uint32_t(t.text.size());
                QString text = t.shaped ? t.text.mid(u.textBegin, clusterEnd - u.textBegin) : QString();
                for (double at = pen; at < pen + advance - boxAdvance / 2; at += boxAdvance)
                    lineItems.emplace_back(i,
                                           PlaceholderItem{at + (boxAdvance - boxWidth) / 2,
                                                           baseline - kPlaceholderTop * style.size, boxWidth,
                                                           style.size, style.size * kPlaceholderLineWidth,
                                                           style.color, std::exchange(text, {})});
            } else if (u.kind == GlyphKind::Char || u.kind == GlyphKind::Space) {
                const std::uint32_t firstGlyph = u.glyphBegin;
                const std::uint32_t lastGlyph = t.shaped ? glyphEnd(units, i) : firstGlyph;
                const FaceId face = t.shaped ? t.glyphs[firstGlyph].face : kStandardFace;
                const bool rightToLeft = u.level % 2 == 1;
                const bool empty = pending.bytes.empty() && pending.glyphs.empty();
                // A blank after a word of a fallback face goes into its run, drawn with that face's
                // blank at the standard one's width: no change of font for it.
                if (u.kind == GlyphKind::Space && t.shaped && face == kStandardFace &&
                    !pending.glyphs.empty() && pending.style == style && pendingLevel == u.level) {
                    if (const std::uint32_t blank = metrics.blankGlyph(pending.face)) {
                        const std::uint32_t clusterEnd =
                            i + 1 < units.size() ? units[i + 1].textBegin : std::uint32_t(t.text.size());
                        pieceOfGlyph.push_back(static_cast<std::uint32_t>(pieces.size()));
                        pieces.push_back({u.textBegin, clusterEnd - u.textBegin});
                        pending.glyphs.push_back({blank, static_cast<float>(advance * 1000 / style.size), 0,
                                                  0, 0, clusterEnd - u.textBegin});
                        pendingKey = std::min(pendingKey, i);
                        pen += advance;
                        continue;
                    }
                }
                // Standard-font bytes read in the order they are written: right to left, each
                // character is an item of its own, so that the items are written in reading order.
                const bool alone = t.shaped && face == kStandardFace && rightToLeft;
                if (!empty &&
                    (alone || !(pending.style == style) || pending.face != face || pendingLevel != u.level))
                    flush();
                if (pending.bytes.empty() && pending.glyphs.empty()) {
                    pending.x = pen;
                    pending.baseline = baseline;
                    pending.style = style;
                    pending.face = face;
                    pending.rightToLeft = face != kStandardFace && rightToLeft;
                    pendingKey = i;
                    pendingLevel = u.level;
                }
                pendingKey = std::min(pendingKey, i);
                if (!t.shaped) {
                    pending.bytes.push_back(static_cast<char>(u.byte));
                } else if (face == kStandardFace) {
                    for (std::uint32_t g = firstGlyph; g < lastGlyph; ++g)
                        pending.bytes.push_back(static_cast<char>(t.glyphs[g].glyph));
                } else {
                    // A cluster ends where the next one begins: units are in reading order.
                    const std::uint32_t clusterEnd =
                        i + 1 < units.size() ? units[i + 1].textBegin : std::uint32_t(t.text.size());
                    const auto piece = static_cast<std::uint32_t>(pieces.size());
                    pieces.push_back({u.textBegin, clusterEnd - u.textBegin});
                    for (std::uint32_t g = firstGlyph; g < lastGlyph; ++g) {
                        const ShapedGlyph &glyph = t.glyphs[g];
                        pending.glyphs.push_back({glyph.glyph, glyph.advance, glyph.xOffset, glyph.yOffset, 0,
                                                  g == firstGlyph ? clusterEnd - u.textBegin : 0});
                        pieceOfGlyph.push_back(piece);
                    }
                }
            }
            pen += advance;
        }
        flush();
        if (line.hyphen && !rightToLeft)
            drawHyphen(pen);
        // (Most lines are drawn in reading order already.)
        auto byKey = [](const auto &a, const auto &b) {
            return a.first < b.first;
        };
        if (t.shaped && !std::is_sorted(lineItems.begin(), lineItems.end(), byKey))
            std::stable_sort(lineItems.begin(), lineItems.end(), byKey);
        for (auto &item : lineItems)
            out.push_back(std::move(item.second));
        top += line.height();
    }
}

void Paragraph::drawFirstLine(double x, double y, double width, const FontMetrics &metrics,
                              std::vector<PageItem> &out) const
{
    const std::vector<Line> wrapped = lines(width, metrics);
    if (wrapped.size() <= 1) {
        draw(x, y, width, metrics, out);
        return;
    }
    const SplitResult first =
        split(width, wrapped.front().height(), std::numeric_limits<double>::infinity(), metrics);
    (first.kind == SplitResult::Kind::Parts ? *first.head : static_cast<const Block &>(*this))
        .draw(x, y, width, metrics, out);
}

} // namespace quillmark::layout
