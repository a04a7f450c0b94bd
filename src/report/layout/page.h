#pragma once

// The result of the layout: pages of positioned items that a backend only has to draw. All
// coordinates are in points from the top-left corner of the paper, y growing downwards.

#include "report/layout/font_metrics.h"
#include "report/layout/style.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quillmark::layout {

struct PageGeometry
{
    double width = 0;
    double height = 0;
    double margin = 0;

    double contentWidth() const { return width - 2 * margin; }
    double contentHeight() const { return height - 2 * margin; }

    // A4 portrait (210 x 297 mm) with 2.0 cm margins on all four sides.
    static PageGeometry a4();
};

// A glyph of a fallback face, placed by shaping. Advances and offsets are in thousandths of the
// font size (y upwards). `textBegin` and `textLength` say which characters of the item's text the
// glyph shows; the second and later glyphs of a cluster show none.
struct PlacedGlyph
{
    std::uint32_t glyph = 0;
    // Single precision is ample for thousandths of the font size, and a long report holds
    // millions of glyphs.
    float advance = 0;
    float xOffset = 0;
    float yOffset = 0;
    std::uint32_t textBegin = 0;
    std::uint32_t textLength = 0;
};

// A run of text in one style and one face, drawn from `x` on the baseline `baseline`. In the
// standard face (Helvetica or Helvetica-Bold after the style's weight) `bytes` are WinAnsi bytes;
// in a fallback face `glyphs` are drawn left to right and `text` is what they show, in reading
// order; `rightToLeft` tells that the glyphs stand in the reverse of the reading order.
struct TextItem
{
    double x = 0;
    double baseline = 0;
    TextStyle style;
    std::string bytes;
    FaceId face = kStandardFace;
    std::vector<PlacedGlyph> glyphs;
    QString text;
    bool rightToLeft = false;
};

// The box drawn for a character the fonts cannot show: an outline with both diagonals.
struct PlaceholderItem
{
    double x = 0;
    double y = 0; // top edge
    double width = 0;
    double height = 0;
    double lineWidth = 0;
    Color color;
    // The characters the box stands for, which the text layer gives back (on the first box of a
    // cluster drawn as several).
    QString text;
};

// A rectangle with optionally rounded corners, filled and/or outlined.
struct BoxItem
{
    double x = 0;
    double y = 0; // top edge
    double width = 0;
    double height = 0;
    double radius = 0;
    std::optional<Color> fill;
    std::optional<Color> border;
    double borderWidth = 0;
};

// A straight line with butt ends.
struct LineItem
{
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    double lineWidth = 0;
    Color color;
};

using PageItem = std::variant<TextItem, PlaceholderItem, BoxItem, LineItem>;

struct Page
{
    std::vector<PageItem> items; // in drawing order: later items are drawn over earlier ones
};

} // namespace quillmark::layout
