#pragma once

#include "report/layout/font_metrics.h"

namespace quillmark::pdf {

// The widths of Helvetica and Helvetica-Bold in WinAnsi encoding as libharu draws them, read once
// from libharu's built-in font metrics. Safe to use from any thread.
const layout::FontMetrics &helveticaMetrics();

} // namespace quillmark::pdf
