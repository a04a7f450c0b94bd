#include "report/layout/text_encoding.h"

#include <algorithm>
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

struct HighWinAnsi
{
    char16_t codePoint;
    unsigned char byte;
};

// The 27 characters above U+00FF that WinAnsi places at bytes 0x80 to 0x9F, sorted by code point.
// Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D are unassigned.
constexpr std::array<HighWinAnsi, 27> kHighWinAnsi{{
    {0x0152, 0x8C}, // OE ligature
    {0x0153, 0x9C}, // oe ligature
    {0x0160, 0x8A}, // S caron
    {0x0161, 0x9A}, // s caron
    {0x0178, 0x9F}, // Y diaeresis
    {0x017D, 0x8E}, // Z caron
    {0x017E, 0x9E}, // z caron
    {0x0192, 0x83}, // florin
    {0x02C6, 0x88}, // modifier circumflex
    {0x02DC, 0x98}, // small tilde
    {0x2013, 0x96}, // en dash
    {0x2014, 0x97}, // em dash
    {0x2018, 0x91}, // left single quotation mark
    {0x2019, 0x92}, // right single quotation mark
    {0x201A, 0x82}, // single low-9 quotation mark
    {0x201C, 0x93}, // left double quotation mark
    {0x201D, 0x94}, // right double quotation mark
    {0x201E, 0x84}, // double low-9 quotation mark
    {0x2020, 0x86}, // dagger
    {0x2021, 0x87}, // double dagger
    {0x2022, 0x95}, // bullet
    {0x2026, 0x85}, // horizontal ellipsis
    {0x2030, 0x89}, // per mille sign
    {0x2039, 0x8B}, // single left-pointing angle quotation mark
    {0x203A, 0x9B}, // single right-pointing angle quotation mark
    {0x20AC, 0x80}, // euro sign
    {0x2122, 0x99}, // trade mark sign
}};

static_assert(std::is_sorted(kHighWinAnsi.begin(), kHighWinAnsi.end(),
                             [](const HighWinAnsi &a, const HighWinAnsi &b) {
                                 return a.codePoint < b.codePoint;
                             }));

// Wide white-space characters outside the fonts' range that are laid out as ordinary spaces.
bool actsAsSpace(char32_t cp)
{
    return cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x202F || cp == 0x205F || cp == 0x3000;
}

} // namespace

unsigned char winAnsiByte(char32_t codePoint)
{
    if (codePoint < kWinAnsiTable.size())
        return kWinAnsiTable[codePoint];
    if (codePoint < kHighWinAnsi.front().codePoint || codePoint > kHighWinAnsi.back().codePoint)
        return 0;
    const auto found = std::lower_bound(
        kHighWinAnsi.begin(), kHighWinAnsi.end(), codePoint,
        [](const HighWinAnsi &entry, char32_t cp) { return char32_t(entry.codePoint) < cp; });
    return found != kHighWinAnsi.end() && found->codePoint == codePoint ? found->byte : 0;
}

EncodedCodePoint encodeCodePoint(char32_t codePoint)
{
    if (codePoint == U'\n')
        return {GlyphKind::LineBreak, 0};
    if (codePoint == U' ' || codePoint == U'\t' || actsAsSpace(codePoint))
        return {GlyphKind::Space, 0x20};
    if (codePoint == 0xAD)
        return {GlyphKind::SoftHyphen, '-'};
    if (const unsigned char byte = winAnsiByte(codePoint))
        return {GlyphKind::Char, byte};
    if (codePoint > 0xFF)
        return {GlyphKind::Placeholder, 0};
    return {GlyphKind::None, 0};
}

} // namespace quillmark::layout
