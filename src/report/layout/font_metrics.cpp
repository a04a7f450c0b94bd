#include "report/layout/font_metrics.h"

namespace quillmark::layout {

double FontMetrics::textWidth(const TextStyle &style, std::string_view bytes) const
{
    double thousandths = 0;
    for (const char c : bytes)
        thousandths += advance(style.weight, static_cast<unsigned char>(c));
    return thousandths * style.size / 1000.0;
}

} // namespace quillmark::layout
