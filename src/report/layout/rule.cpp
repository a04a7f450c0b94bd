/*
 * Appends one full-width line item, centred in the height that measure() reports.
 */
#include "report/layout/rule.h"

namespace quillmark::layout {

void Rule::draw(double x, double y, double width, const FontMetrics &, std::vector<PageItem> &out) const
{
    // The default band of 16 at y = 100 gives 108.
    const double middle = y + m_bandHeight / 2;
    out.emplace_back(std::in_place_type<LineItem>,
                     LineItem{x, middle, x + width, middle, m_thickness, m_color});
}

} // namespace quillmark::layout
