#pragma once

// A paragraph of styled text runs, wrapped at blanks to the available width. A "\n" in a run
// starts a new line; a word wider than the whole line is broken between characters so that no
// text ever runs past the edge. A paragraph splits between its lines.

#include "report/layout/block.h"
#include "report/layout/text_encoding.h"

#include <QString>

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
        std::size_t begin = 0; // first glyph
        std::size_t end = 0;   // one past the last glyph drawn
        std::size_t next = 0;  // first glyph of the following line
        double width = 0;      // without blanks at the end
        double fontSize = 0;   // the largest font size on the line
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
    // Width of the widest line when nothing but "\n" breaks lines.
    double naturalWidth(const FontMetrics &metrics) const;

private:
    struct Glyph
    {
        std::uint32_t run = 0;
        GlyphKind kind = GlyphKind::None;
        unsigned char byte = 0;
    };
    struct Text
    {
        std::vector<TextStyle> styles; // one per run; never empty
        std::vector<Glyph> glyphs;
    };

    Paragraph(std::shared_ptr<const Text> text, std::size_t begin, std::size_t end, Alignment alignment);

    double glyphWidth(const Glyph &glyph, const FontMetrics &metrics) const;
    double lineFontSize(std::size_t begin, std::size_t end) const;

    std::shared_ptr<const Text> m_text;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    Alignment m_alignment = Alignment::Left;
};

} // namespace quillmark::layout
