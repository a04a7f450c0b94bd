#include "report/layout/text_encoding.h"

#include <array>

namespace quillmark::layout {

namespace {

// Code point (U+0000 to U+00FF) -> WinAnsi byte, 0 where the font has no glyph. WinAnsi agrees
// with ISO-8859-1 on the printable ASCII range and on U+00A0 to U+00FF; its bytes 0x80 to 0x9F
// hold other characters (the euro sign, curly quotes, ...), so the C1 controls U+0080 to U+009F
// must not be passed through, and neither may the C0 controls or DEL.
constexpr std::array<unsigned char, 256> kWinAnsiTable = [] {
    std::array<unsigned char, 256> table{};
    for (unsigned cp = 0x20; cp <= 0x7E; ++cp)
        table[cp] = static_cast<unsigned char>(cp);
    for (unsigned cp = 0xA0; cp <= 0xFF; ++cp)
        table[cp] = static_cast<unsigned char>(cp);
    return table;
}();

// Wide white-space characters outside the fonts' range that are laid out as ordinary spaces.
bool actsAsSpace(char32_t cp)
{
    return cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x202F || cp == 0x205F || cp == 0x3000;
}

} // namespace

unsigned char winAnsiByte(char32_t codePoint)
{
    return codePoint < kWinAnsiTable.size() ? kWinAnsiTable[codePoint] : 0;
}

EncodedCodePoint encodeCodePoint(char32_t codePoint)
{
    if (codePoint == U'\n')
        return {GlyphKind::LineBreak, 0};
    if (codePoint == U' ' || codePoint == U'\t' || actsAsSpace(codePoint))
        return {GlyphKind::Space, 0x20};
    if (codePoint > 0xFF)
        return {GlyphKind::Placeholder, 0};
    if (const unsigned char byte = winAnsiByte(codePoint))
        return {GlyphKind::Char, byte};
    return {GlyphKind::None, 0};
}

} // namespace quillmark::layout
