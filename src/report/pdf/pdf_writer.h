#pragma once

#include "report/layout/page.h"

#include <QByteArray>

#include <vector>

namespace quillmark::pdf {

// Draws laid-out pages and returns the PDF file's bytes. Our own code writes the content streams
// and font objects; qpdf's object model holds them and writes the file (compressed streams and
// object streams, PDF 1.5, a file identifier made from the content). Text in the WinAnsi set is
// drawn in Helvetica/Helvetica-Bold, not embedded; other text in embedded subsets of the fallback
// fonts. The document carries no information dictionary. Throws ReportError when writing fails.
QByteArray writePdf(const std::vector<layout::Page> &pages, const layout::PageGeometry &geometry);
// The same, letting each page go as soon as it is written, so that a long report is not held
// twice over.
QByteArray writePdf(std::vector<layout::Page> &&pages, const layout::PageGeometry &geometry);

} // namespace quillmark::pdf
