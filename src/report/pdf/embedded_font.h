#pragma once

// A fallback font as the PDF embeds it: cut down with hb-subset to the glyphs the report draws and
// written as a composite font (Type0 with Identity-H over a CIDFontType2 with the TrueType
// outlines as FontFile2), with the glyphs' widths and a ToUnicode map so that copying and text
// extraction give back the characters. A CID is a glyph together with what it stands for at that
// place, so that one glyph can read as different text in different clusters (the first glyph of
// a cluster stands for the whole cluster, the others for nothing); a CIDToGIDMap takes the CIDs
// to the subset's glyphs. CID 0 is the subset's .notdef and stands for nothing.

#include "report/pdf/font_catalog.h"
#include "report/pdf/pdf_file.h"

#include <QString>

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace quillmark::pdf {

class EmbeddedFont
{
public:
    // A glyph of the font, the characters it stands for, and how much wider than the glyph it is
    // in the text layer (thousandths of the font size: the room of the glyphs drawn after it that
    // stand for nothing and are drawn outside the text).
    using Code = std::tuple<std::uint32_t, QString, double>;

    // `codes[i]` is drawn as CID i + 1, `widths[c]` is CID c's width (pdfWidth() of its code, and
    // of glyph 0 for CID 0), as the content streams drew it. Throws ReportError when the font
    // cannot be subset.
    EmbeddedFont(const FallbackFont &font, const std::vector<Code> &codes, const std::vector<double> &widths);

    // The width in the PDF of a glyph drawn with `extra` room: its advance with three decimals,
    // as the /W array gives it.
    static double pdfWidth(const FallbackFont &font, std::uint32_t glyph, double extra);

    // The font's objects as the file writes them.
    file::CompositeFont object() const;

private:
    const FallbackFont &m_font;
    std::vector<std::uint16_t> m_gids;          // CID -> glyph of the subset
    std::vector<double> m_widths;               // CID -> width
    std::map<std::uint16_t, QString> m_unicode; // CID -> characters, for those that stand for some
    std::string m_program;                      // the subset TrueType font, compressed
    std::size_t m_programLength = 0;            // its length uncompressed
    std::string m_name;                         // subset tag + PostScript name
};

} // namespace quillmark::pdf
