#pragma once

// The result of the layout: pages of positioned items that a backend only has to draw. All
// coordinates are in points from the top-left corner of the paper, y growing downwards.

#include "report/layout/style.h"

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

// A run of text in one style: `bytes` are WinAnsi bytes, drawn from `x` on the baseline `baseline`.
struct TextItem
{
    double x = 0;
    double baseline = 0;
    TextStyle style;
    std::string bytes;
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
