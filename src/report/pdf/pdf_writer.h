#pragma once

#include "report/layout/page.h"

#include <QByteArray>

#include <vector>

namespace quillmark::pdf {

// Draws laid-out pages with libharu and returns the PDF file's bytes. Text is drawn in
// Helvetica/Helvetica-Bold (WinAnsi, not embedded), content streams are compressed and the
// document carries no information dictionary entries. Throws ReportError when libharu fails.
QByteArray writePdf(const std::vector<layout::Page> &pages, const layout::PageGeometry &geometry);

} // namespace quillmark::pdf
