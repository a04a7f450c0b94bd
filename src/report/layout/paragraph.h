#pragma once

// A paragraph of styled text runs, wrapped to the available width at the break opportunities of
// Unicode's line breaking rules (blanks, after hyphens, between ideographs, between Thai words,
// ...). A "\n" (or U+2028, U+2029, U+0085, a vertical tab or a form feed) in a run starts a new
// line; a tab is four blanks; a soft hyphen takes no room and is drawn as a hyphen only where the
// line breaks after it. A word wider than the whole line is broken between clusters so that no
// text ever runs past the edge. A paragraph splits between its lines.
//
// Text that lies in the WinAnsi set is measured byte by byte with the standard fonts. Any other
// text is ordered by the Unicode bidirectional algorithm, each line (between "\n") in the direction
// of its first strong character (a right-to-left line stands at the right edge unless it is
// centred), and shaped
// by the metrics (font fallback, ligatures, joining, marks, mirrored brackets in right-to-left
// runs) the first time the paragraph is measured; a paragraph is therefore
// measured with one metrics object only, and not from two threads at once.

#include "report/layout/block.h"
#include "report/layout/text_encoding.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

namespace quillmark::layout {

struct TextRun
{
    QString text;
    TextStyle style;
};

enum class Alignment : std::uint8_t { Left, Center };

class Paragraph final : public Block
{
public:
    // Height of a line as a multiple of the largest font size on it.
    static constexpr double kLineSpacing = 1.2;

    struct Line
    {
        std::size_t begin = 0; // first unit
        std::size_t end = 0;   // one past the last unit drawn
        std::size_t next = 0;  // first unit of the following line
        double width = 0;      // without blanks at the end
        double fontSize = 0;   // the largest font size on the line
        bool hyphen = false;   // it ends at a soft hyphen, drawn as a hyphen (counted in `width`)
        double height() const { return fontSize * kLineSpacing; }
    };

    explicit Paragraph(std::vector<TextRun> runs, Alignment alignment = Alignment::Left);

    double measure(double width, const FontMetrics &metrics) const override;
    double measureUpTo(double width, double limit, const FontMetrics &metrics) const override;
    SplitResult split(double width, double heightLeft, double fullHeight,
                      const FontMetrics &metrics) const override;
    void draw(double x, double y, double width, const FontMetrics &metrics,
              std::vector<PageItem> &out) const override;

    // The lines of the paragraph wrapped at `width`; when `maxHeight` is given, only as many as
    // it takes to exceed that height.
    std::vector<Line> lines(double width, const FontMetrics &metrics,
                            double maxHeight = std::numeric_limits<double>::infinity()) const;
    // Draws only the first line at `width`: what does not fit on it is left out (a name in a
    // footer or a box that must keep to one line).
    void drawFirstLine(double x, double y, double width, const FontMetrics &metrics,
                       std::vector<PageItem> &out) const;

    // Width of the widest line when nothing but "\n" breaks lines.
    double naturalWidth(const FontMetrics &metrics) const;

private:
    // The smallest piece of text a line never splits: a character of WinAnsi text, or a cluster
    // of shaped text.
    struct Unit
    {
        std::uint32_t run = 0;        // index of its style
        std::uint32_t glyphBegin = 0; // first glyph in Text::glyphs (shaped text)
        std::uint32_t textBegin = 0;  // first code unit in Text::text (shaped text)
        GlyphKind kind = GlyphKind::None;
        std::uint8_t level = 0;   // bidirectional embedding level
        unsigned char byte = 0;   // the WinAnsi byte (WinAnsi text)
        bool breakBefore = false; // a line may break before it without a blank
    };
    struct Text
    {
        std::vector<TextStyle> styles;       // one per run; never empty
        bool shaped = false;                 // holds characters outside the WinAnsi set
        std::vector<std::uint32_t> rtlLines; // first code unit of each right-to-left line (shaped text)
        // Made by the first measurement.
        mutable std::vector<Unit> units;
        mutable bool unitsMade = false;       // WinAnsi text
        QString text;                         // the runs joined, line breaks and blanks normalised
        std::vector<std::uint32_t> runStarts; // WinAnsi text: the first code unit of each run
        // Shaped text only:
        std::vector<std::uint32_t> runOf; // style of each code unit
        std::vector<std::uint8_t> levels; // embedding level of each code unit
        std::vector<bool> breakAt;        // break opportunity before each code unit
        mutable std::vector<ShapedGlyph> glyphs;
        mutable std::vector<double> widths; // of each unit, worked out once (lines are wrapped often)
        mutable const FontMetrics *shapedWith = nullptr;
    };

    Paragraph(std::shared_ptr<const Text> text, std::size_t begin, std::size_t end, Alignment alignment);

    const std::vector<Unit> &units(const FontMetrics &metrics) const;
    void shapeText(const FontMetrics &metrics) const;
    void makeWinAnsiUnits() const;
    std::size_t endUnit(const std::vector<Unit> &units) const { return std::min(m_end, units.size()); }
    std::uint32_t glyphEnd(const std::vector<Unit> &units, std::size_t unit) const;
    double unitWidth(const std::vector<Unit> &units, std::size_t unit, const FontMetrics &metrics) const;
    double lineFontSize(const std::vector<Unit> &units, std::size_t begin, std::size_t end) const;
    // The width of the hyphen drawn for a soft hyphen where a line breaks after it.
    double hyphenWidth(const Unit &unit, const FontMetrics &metrics) const;
    // Whether the line (between "\n") that holds a code unit of the text runs right to left.
    bool rightToLeftAt(std::uint32_t textPosition) const;
    std::vector<std::size_t> visualOrder(const std::vector<Unit> &units, std::size_t begin,
                                         std::size_t end) const;

    std::shared_ptr<const Text> m_text;
    std::size_t m_begin = 0;
    std::size_t m_end = std::numeric_limits<std::size_t>::max(); // one past the last unit
    Alignment m_alignment = Alignment::Left;
};

} // namespace quillmark::layout
