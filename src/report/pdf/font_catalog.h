#pragma once

// The fonts of the report: the standard fonts Helvetica and Helvetica-Bold for the WinAnsi set,
// and a fixed, ordered list of fallback fonts (fallback_fonts.txt, compiled in) for every other
// character. A character goes to the first font in the list that is meant for it and holds it; a
// face that has no bold cut is drawn bold by stroking its outlines. The fallback files are looked
// up, in this order, in a "fonts" folder beside the program, in "share/quillmark/fonts" beside its
// "bin" folder, and in the system's font folders, where the Debian packages named in the list
// install them. A font file is opened the first time a character of its ranges needs it.
//
// A file that is missing only leaves its characters to the fonts after it, or to a placeholder.

#include "report/layout/font_metrics.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <string>
#include <vector>

struct hb_face_t;
struct hb_font_t;

namespace quillmark::pdf {

// One loaded fallback font file, shared by all threads (HarfBuzz fonts are safe to shape with
// from several threads at once once set up).
struct FallbackFont
{
    QString path;
    hb_face_t *face = nullptr;
    hb_font_t *font = nullptr; // scaled to font units
    unsigned unitsPerEm = 1000;
    QByteArray postScriptName;        // letters, digits and "-" only
    int ascent = 0;                   // in font units
    int descent = 0;                  // negative, in font units
    std::array<int, 4> boundingBox{}; // xMin, yMin, xMax, yMax in font units

    // Advance of a glyph in thousandths of the font size.
    double advance(std::uint32_t glyph) const;
    // The glyph of a character, or 0 when the font lacks it.
    std::uint32_t glyphOf(char32_t codePoint) const;
    // A glyph's outline as PDF path operators ("m", "l", "c", "h") in font units, for drawing
    // a glyph outside the text layer.
    std::string outline(std::uint32_t glyph) const;
};

class FontCatalog
{
public:
    // The catalog of this program; fonts are loaded the first time they are needed.
    static const FontCatalog &instance();

    // The fallback faces tried for a weight, in order. A face is a font file and whether it is
    // drawn bold by stroking.
    const std::vector<layout::FaceId> &fallbackFaces(layout::FontWeight weight) const;
    // The loaded file of a fallback face, or nullptr when it could not be found or read.
    const FallbackFont *font(layout::FaceId face) const;
    // The index of a fallback face's file, shared by the faces that use the same file.
    int fileIndex(layout::FaceId face) const;
    // True when a face is the regular cut drawn bold.
    bool strokedBold(layout::FaceId face) const;
    // True when a face is meant for one of the characters (its file is opened for them only).
    bool opensFor(layout::FaceId face, const std::vector<char32_t> &codePoints) const;

    ~FontCatalog();
    FontCatalog(const FontCatalog &) = delete;
    FontCatalog &operator=(const FontCatalog &) = delete;

private:
    FontCatalog();
    struct Private;
    Private *d;
};

// Measures and shapes report text: the standard fonts' published widths for WinAnsi text, the
// fallback fonts (shaped with HarfBuzz) for the rest. Safe to use from any thread.
const layout::FontMetrics &reportMetrics();

} // namespace quillmark::pdf
