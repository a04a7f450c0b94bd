/*
 * Turns text into widths and glyphs using the per-byte advances that a metrics implementation
 * supplies through `advance`. Shaping tries the WinAnsi set first and asks `isInvisible` only
 * about characters outside it.
 */
#include "report/layout/font_metrics.h"

#include "report/layout/text_encoding.h"

namespace quillmark::layout {

double FontMetrics::textWidth(const TextStyle &style, std::string_view bytes) const
{
    double thousandths = 0;
    for (const char c : bytes)
        thousandths += advance(style.weight, static_cast<unsigned char>(c));
    // The sum is scaled once at the end: advances adding up to 1500 at size 12 give 18 points.
    return thousandths * style.size / 1000.0;
}

void FontMetrics::shape(const QString &text, qsizetype begin, qsizetype end, FontWeight weight, bool,
                        std::vector<ShapedGlyph> &out) const
{
    for (qsizetype i = begin; i < end;) {
        // Taken before codePointAt, which moves `i` past the code point; a surrogate pair thus
        // yields one glyph whose cluster is its first unit.
        const auto cluster = static_cast<std::uint32_t>(i);
        const char32_t cp = codePointAt(text, i, end);
        // Byte 0 means the character has no WinAnsi byte.
        if (const unsigned char byte = winAnsiByte(cp))
            out.push_back({kStandardFace, byte, cluster, static_cast<float>(advance(weight, byte)), 0, 0});
        else
            out.push_back({isInvisible(cp) ? kInvisibleFace : kNoFace, 0, cluster, 0, 0, 0});
    }
}

bool isInvisible(char32_t cp)
{
    // Both ends of each range count: U+FFF8 is invisible, U+FFF9 is not.
    return cp == 0x034F || cp == 0x061C || cp == 0x115F || cp == 0x1160 || cp == 0x17B4 || cp == 0x17B5 ||
           (cp >= 0x180B && cp <= 0x180F) || (cp >= 0x200B && cp <= 0x200F) ||
           (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x206F) || cp == 0x3164 ||
           (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0xFEFF || cp == 0xFFA0 || (cp >= 0xFFF0 && cp <= 0xFFF8) ||
           (cp >= 0x1BCA0 && cp <= 0x1BCA3) || (cp >= 0x1D173 && cp <= 0x1D17A) ||
           (cp >= 0xE0000 && cp <= 0xE0FFF);
}

} // namespace quillmark::layout
