#pragma once

// Colours and text styles of the report, in the terms the PDF is drawn with.

#include <cstdint>

namespace quillmark::layout {

// An sRGB colour, 0-255 per channel.
struct Color
{
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend bool operator==(const Color &, const Color &) = default;
};

// The two standard fonts the report uses: Helvetica and Helvetica-Bold.
enum class FontWeight : std::uint8_t { Regular, Bold };

struct TextStyle
{
    FontWeight weight = FontWeight::Regular;
    double size = 12;
    Color color;

    friend bool operator==(const TextStyle &, const TextStyle &) = default;
};

} // namespace quillmark::layout
