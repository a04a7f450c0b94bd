/*
 * Lays out two blocks side by side and breaks them across pages together. split first measures the
 * row against the space left; only when it does not fit are both cells cut at the same height by
 * splitCell and their heads and tails wrapped in two new rows. Measuring, splitting and drawing
 * all use half the width per cell, so their heights agree.
 */
#include "report/layout/two_column_row.h"

#include <algorithm>
#include <limits>

namespace quillmark::layout {

CellSplit splitCell(const BlockPtr &block, double width, double heightLeft, double fullHeight,
                    const FontMetrics &metrics)
{
    // An empty cell reports no progress, so it alone never makes the row count as split.
    if (!block)
        return {};
    const SplitResult result = block->split(width, heightLeft, fullHeight, metrics);
    switch (result.kind) {
    case SplitResult::Kind::All:
        return {block, {}, true};
    case SplitResult::Kind::Parts:
        return {result.head, result.tail, true};
    case SplitResult::Kind::Nothing:
        break;
    }
    return {{}, block, false};
}

TwoColumnRow::TwoColumnRow(BlockPtr left, BlockPtr right, bool centred)
    : m_left(std::move(left)), m_right(std::move(right)), m_centred(centred)
{
}

double TwoColumnRow::measure(double width, const FontMetrics &metrics) const
{
    return measureUpTo(width, std::numeric_limits<double>::infinity(), metrics);
}

double TwoColumnRow::measureUpTo(double width, double limit, const FontMetrics &metrics) const
{
    const double cell = width / 2;
    return std::max(m_left ? m_left->measureUpTo(cell, limit, metrics) : 0.0,
                    m_right ? m_right->measureUpTo(cell, limit, metrics) : 0.0);
}

SplitResult TwoColumnRow::split(double width, double heightLeft, double fullHeight,
                                const FontMetrics &metrics) const
{
    // The epsilon lets a row that exceeds the space by a rounding error stay whole.
    if (measureUpTo(width, heightLeft + kLayoutEpsilon, metrics) <= heightLeft + kLayoutEpsilon)
        return SplitResult::all();
    const double cell = width / 2;
    CellSplit left = splitCell(m_left, cell, heightLeft, fullHeight, metrics);
    CellSplit right = splitCell(m_right, cell, heightLeft, fullHeight, metrics);
    // One cell that progressed is enough: the other then has an empty head and its whole block as
    // tail, and starts on the next page.
    if (!left.progressed && !right.progressed)
        return SplitResult::nothing();
    if (!left.tail && !right.tail)
        return SplitResult::all(); // only a first line forced onto an empty page: that is all of it
    return SplitResult::parts(std::make_shared<TwoColumnRow>(left.head, right.head, false),
                              std::make_shared<TwoColumnRow>(left.tail, right.tail, false));
}

void TwoColumnRow::draw(double x, double y, double width, const FontMetrics &metrics,
                        std::vector<PageItem> &out) const
{
    const double cell = width / 2;
    const double height = measure(width, metrics);
    const BlockPtr cells[] = {m_left, m_right};
    for (int i = 0; i < 2; ++i) {
        if (!cells[i])
            continue;
        // In a centred row 50 high, a cell 20 high starts 15 below the top.
        const double offset = m_centred ? (height - cells[i]->measure(cell, metrics)) / 2 : 0;
        cells[i]->draw(x + i * cell, y + offset, cell, metrics, out);
    }
}

} // namespace quillmark::layout
