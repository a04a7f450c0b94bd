#pragma once

// Text measurement for the layout engine. The engine measures the very bytes the PDF backend draws,
// so a line never runs past the width it was wrapped to.

#include "report/layout/style.h"

#include <string_view>

namespace quillmark::layout {

// Helvetica's ascender and descender in thousandths of the font size (the same for the bold face).
inline constexpr double kFontAscent = 718;
inline constexpr double kFontDescent = 207;

class FontMetrics
{
public:
    virtual ~FontMetrics() = default;

    // Advance width of one WinAnsi byte, in thousandths of the font size.
    virtual double advance(FontWeight weight, unsigned char byte) const = 0;

    // Width in points of `bytes` drawn in `style`.
    double textWidth(const TextStyle &style, std::string_view bytes) const;
};

} // namespace quillmark::layout
