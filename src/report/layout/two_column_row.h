#pragma once

#include "report/layout/block.h"

namespace quillmark::layout {

// Two cells of exactly half the width each, centred vertically against each other. A row taller
// than a page splits both cells at the same height; its pieces are aligned to the top.
class TwoColumnRow final : public Block
{
public:
    TwoColumnRow(BlockPtr left, BlockPtr right, bool centred = true);

    double measure(double width, const FontMetrics &metrics) const override;
    double measureUpTo(double width, double limit, const FontMetrics &metrics) const override;
    SplitResult split(double width, double heightLeft, double fullHeight,
                      const FontMetrics &metrics) const override;
    void draw(double x, double y, double width, const FontMetrics &metrics,
              std::vector<PageItem> &out) const override;

private:
    BlockPtr m_left;  // may be empty in a piece
    BlockPtr m_right; // may be empty in a piece
    bool m_centred;
};

// Splits `block` (which may be empty) at `heightLeft`, as a cell of a row does: the piece that
// goes on this page and the rest (either may come back empty).
struct CellSplit
{
    BlockPtr head;
    BlockPtr tail;
    bool progressed = false; // something was placed in the head
};
CellSplit splitCell(const BlockPtr &block, double width, double heightLeft, double fullHeight,
                    const FontMetrics &metrics);

} // namespace quillmark::layout
