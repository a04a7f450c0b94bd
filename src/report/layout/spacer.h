/*
 * Reserves vertical room through measure() alone, since draw() appends no page items.
 */
#pragma once

#include "report/layout/block.h"

namespace quillmark::layout {

// Empty vertical space of a fixed height.
class Spacer final : public Block
{
public:
    explicit Spacer(double height) : m_height(height) {}

    double measure(double, const FontMetrics &) const override { return m_height; }
    SplitResult split(double, double, double, const FontMetrics &) const override
    {
        // The height is not divided, however much room is left on the page.
        return SplitResult::nothing();
    }
    void draw(double, double, double, const FontMetrics &, std::vector<PageItem> &) const override {}
    // Tells a gap from other blocks through the Block interface.
    bool isSpace() const override { return true; }

private:
    double m_height;
};

} // namespace quillmark::layout
