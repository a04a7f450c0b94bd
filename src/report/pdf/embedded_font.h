#pragma once

// A fallback font as the PDF embeds it: cut down with hb-subset to the glyphs the report draws and
// written as a composite font (Type0 with Identity-H over a CIDFontType2 with the TrueType
// outlines as FontFile2), with the glyphs' widths and a ToUnicode map so that copying and text
// extraction give back the characters. In the subset, glyphs are renumbered from 0 and a glyph's
// number is its CID.

#include "report/pdf/font_catalog.h"
#include "report/pdf/pdf_file.h"

#include <QString>

#include <cstdint>
#include <map>

namespace quillmark::pdf {

class EmbeddedFont
{
public:
    // `glyphText` holds every glyph the report draws in this font, with the characters it stands
    // for (empty when it stands for none of its own, like the second glyph of a cluster).
    // Throws ReportError when the font cannot be subset.
    EmbeddedFont(const FallbackFont &font, const std::map<std::uint32_t, QString> &glyphText);

    // The CID of one of the glyphs given to the constructor.
    std::uint16_t cid(std::uint32_t glyph) const;
    // Its width in the PDF (thousandths of the font size), which a glyph advances by unless the
    // text says otherwise.
    int width(std::uint32_t glyph) const;

    // The font's objects as the file writes them.
    file::CompositeFont object() const;

private:
    const FallbackFont &m_font;
    std::map<std::uint32_t, std::uint16_t> m_cids; // glyph -> CID
    std::map<std::uint16_t, int> m_widths;         // CID -> width
    std::map<std::uint16_t, QString> m_unicode;    // CID -> characters
    std::string m_program;                         // the subset TrueType font
    std::string m_name;                            // subset tag + PostScript name
};

} // namespace quillmark::pdf
