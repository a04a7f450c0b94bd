#pragma once

// Text measurement and shaping for the layout engine. The engine measures the very glyphs the PDF
// backend draws, so a line never runs past the width it was wrapped to. It knows two kinds of
// faces: the standard fonts Helvetica and Helvetica-Bold, which draw the WinAnsi set by its bytes,
// and fallback faces, which only the metrics' implementation knows; it only carries their numbers
// and glyph ids through to the pages.

#include "report/layout/style.h"

#include <QString>

#include <cstdint>
#include <string_view>
#include <vector>

namespace quillmark::layout {

// Helvetica's ascender and descender in thousandths of the font size (the same for the bold face).
inline constexpr double kFontAscent = 718;
inline constexpr double kFontDescent = 207;

// The face that draws a glyph.
using FaceId = std::uint16_t;
// Helvetica or Helvetica-Bold after the style's weight; the glyph is the WinAnsi byte.
inline constexpr FaceId kStandardFace = 0;
// A character no font holds: drawn as a placeholder box.
inline constexpr FaceId kNoFace = 0xFFFF;
// A character that is never drawn and takes no room (zero-width spaces and joiners, direction
// marks, variation selectors, ...).
inline constexpr FaceId kInvisibleFace = 0xFFFE;

// One glyph of shaped text. Advances and offsets are in thousandths of the font size, offsets
// with y growing upwards as in the font.
struct ShapedGlyph
{
    FaceId face = kStandardFace;
    std::uint32_t glyph = 0;
    std::uint32_t cluster = 0; // index of the first UTF-16 code unit of the glyph's cluster
    // Single precision is ample for thousandths of the font size, and a long report holds
    // millions of glyphs.
    float advance = 0;
    float xOffset = 0;
    float yOffset = 0;
};

class FontMetrics
{
public:
    virtual ~FontMetrics() = default;

    // Advance width of one WinAnsi byte in the standard fonts, in thousandths of the font size.
    virtual double advance(FontWeight weight, unsigned char byte) const = 0;

    // Shapes text[begin, end), all of one weight and one direction, and appends its glyphs: the
    // clusters in logical order, the glyphs of a cluster in the order they are drawn. A cluster
    // is a set of characters that is never split between lines (a letter with its marks, a
    // ligature, an Indic syllable). Characters the standard fonts hold are given to them; this
    // default gives every other character a placeholder (kNoFace, one glyph per code point).
    virtual void shape(const QString &text, qsizetype begin, qsizetype end, FontWeight weight,
                       bool rightToLeft, std::vector<ShapedGlyph> &out) const;

    // The glyph of a blank in a fallback face, or 0 when it has none (or the metrics cannot say):
    // a blank between words of that face is then drawn in it.
    virtual std::uint32_t blankGlyph(FaceId) const { return 0; }

    // Width in points of WinAnsi `bytes` drawn in `style`.
    double textWidth(const TextStyle &style, std::string_view bytes) const;
};

// True for code points that are never drawn and take no room (default ignorable code points).
bool isInvisible(char32_t codePoint);

} // namespace quillmark::layout
