#pragma once

// How each Unicode code point of a report text is drawn with the standard PDF fonts, which take
// single-byte WinAnsi text: Latin-1 and the 27 characters WinAnsi keeps at bytes 0x80 to 0x9F
// (curly quotes, dashes, the euro sign, ...) become their byte, a few wide white-space characters
// act as spaces, and every other character is drawn as a placeholder box.

#include <QString>

#include <cstdint>
#include <vector>

namespace quillmark::layout {

enum class GlyphKind : std::uint8_t {
    Char,        // a visible byte of the font
    Space,       // a break opportunity, drawn as the byte 0x20
    Placeholder, // a code point the font cannot show: drawn as a crossed box
    LineBreak,   // "\n": starts a new line
    SoftHyphen,  // U+00AD: takes no room, and is drawn as a hyphen where a line breaks after it
    None,        // a control character: not drawn and takes no room
};

struct EncodedCodePoint
{
    GlyphKind kind = GlyphKind::None;
    unsigned char byte = 0; // the WinAnsi byte for Char and Space
};

EncodedCodePoint encodeCodePoint(char32_t codePoint);

// The WinAnsi byte that draws `codePoint`, or 0 when it has no glyph of its own in the standard
// fonts (control characters and characters outside the WinAnsi set).
unsigned char winAnsiByte(char32_t codePoint);

// The code point that starts at `i` in `text` (a surrogate pair read as one), moving `i` past it;
// a pair is read only when both halves lie before `end`.
inline char32_t codePointAt(QStringView text, qsizetype &i, qsizetype end)
{
    char32_t cp = text.at(i).unicode();
    if (text.at(i).isHighSurrogate() && i + 1 < end && text.at(i + 1).isLowSurrogate()) {
        cp = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
        i += 2;
    } else {
        ++i;
    }
    return cp;
}

} // namespace quillmark::layout
