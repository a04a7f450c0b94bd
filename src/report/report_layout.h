#pragma once

// The report's content as a flow of layout blocks (header block, then week blocks with their day
// cards) and that flow laid out on A4 pages.

#include "report/layout/block.h"
#include "report/layout/paginate.h"
#include "report/report_content.h"

#include <vector>

namespace quillmark {

// The top-level elements of the report in order: the fourteen header elements, then for each week
// its heading, a gap, its day cards, "Week Summary : ", the summary, and gap, rule, gap.
std::vector<layout::BlockPtr> reportBlocks(const ReportContent &content);
// The same blocks, a week at a time (the header first, the total with the last week), for
// layout::paginate. `content` must outlive the source.
layout::BlockSource reportBlockSource(const ReportContent &content);

// The rules the report's pages are filled by: print-ready when it is ready for signing.
layout::PaginateRules paginateRules(const ReportContent &content);

// The report laid out on pages (A4 with 2.0 cm margins unless told otherwise).
std::vector<layout::Page> layoutReport(const ReportContent &content, const layout::FontMetrics &metrics,
                                       const layout::PageGeometry &geometry = layout::PageGeometry::a4());

// The running footer of page `index` (from 0) of `count` of the report ready for signing: the
// student's name at the left and "Page N of M" at the right, grey, 8 pt, inside the bottom margin.
layout::Page reportFooter(const ReportContent &content, std::size_t index, std::size_t count,
                          const layout::FontMetrics &metrics,
                          const layout::PageGeometry &geometry = layout::PageGeometry::a4());

} // namespace quillmark
