#pragma once

// The advance widths of Helvetica and Helvetica-Bold for each WinAnsi byte, in thousandths of the
// font size: the published metrics (AFM files) of the two standard fonts, which PDF readers bring
// with them, so the report never embeds them. Bytes the encoding leaves unassigned are 0.

#include <array>

namespace quillmark::pdf {

extern const std::array<std::array<short, 256>, 2> kStandardFontWidths; // [0] regular, [1] bold

} // namespace quillmark::pdf
