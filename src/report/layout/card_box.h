#pragma once

#include "report/layout/block.h"

#include <vector>

namespace quillmark::layout {

struct CardStyle
{
    double padding = 12;
    double minHeight = 120;
    double spaceBelow = 12; // free space kept under the box, before the next block
    double radius = 8;
    double borderWidth = 0.5;
    Color fill;
    Color border;
};

// A rounded, filled and bordered box holding parts stacked top to bottom: the day card. When it
// does not fit, the parts that fit stay on this page in a box of their own and the card goes on
// with the next part in a new box; a part that could never fit an empty box is itself split.
//
// Given a `continuation` (the print-ready card), every box after the first begins with it (the day
// text and " (continued)"), and a part that keeps with the next (a label) never ends a box without
// the first line of what follows it.
class CardBox final : public Block
{
public:
    CardBox(std::vector<BlockPtr> parts, CardStyle style, BlockPtr continuation = {});

    double measure(double width, const FontMetrics &metrics) const override;
    double measureUpTo(double width, double limit, const FontMetrics &metrics) const override;
    SplitResult split(double width, double heightLeft, double fullHeight,
                      const FontMetrics &metrics) const override;
    void draw(double x, double y, double width, const FontMetrics &metrics,
              std::vector<PageItem> &out) const override;
    bool breaksAcrossPages() const override { return true; }

    const std::vector<BlockPtr> &parts() const { return m_parts; }

private:
    double boxHeight(double width, double limit, const FontMetrics &metrics) const;
    // The parts that fit into a box of `room` (`fullRoom` on an empty page), and those left for the
    // next box. `eager` splits a part that does not fit here between its lines even when it would
    // fit a box of its own.
    void fill(double inner, double room, double fullRoom, bool eager, const FontMetrics &metrics,
              std::vector<BlockPtr> &head, std::vector<BlockPtr> &tail) const;
    // Moves what keeps with the next part from the end of `head` to the start of `tail`; false when
    // nothing but the continuation would stay.
    bool keepLabelsWithTheirText(std::vector<BlockPtr> &head, std::vector<BlockPtr> &tail) const;

    std::vector<BlockPtr> m_parts;
    CardStyle m_style;
    BlockPtr m_continuation;
};

} // namespace quillmark::layout
