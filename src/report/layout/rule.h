#pragma once

#include "report/layout/block.h"

namespace quillmark::layout {

// A horizontal line across the full width, centred vertically in a band of fixed height.
class Rule final : public Block
{
public:
    explicit Rule(Color color, double thickness = 1, double bandHeight = 16)
        : m_color(color), m_thickness(thickness), m_bandHeight(bandHeight)
    {
    }

    double measure(double, const FontMetrics &) const override { return m_bandHeight; }
    SplitResult split(double, double, double, const FontMetrics &) const override
    {
        return SplitResult::nothing();
    }
    void draw(double x, double y, double width, const FontMetrics &metrics,
              std::vector<PageItem> &out) const override;
    bool dropsAtPageTop() const override { return true; }

private:
    Color m_color;
    double m_thickness;
    double m_bandHeight;
};

} // namespace quillmark::layout
