#include "report/layout/card_box.h"

#include "report/layout/spacer.h"

#include <algorithm>
#include <limits>

namespace quillmark::layout {

CardBox::CardBox(std::vector<BlockPtr> parts, CardStyle style, BlockPtr continuation)
    : m_parts(std::move(parts)), m_style(style), m_continuation(std::move(continuation))
{
}

// The box's height, or any height above `limit` when the box is taller than that.
double CardBox::boxHeight(double width, double limit, const FontMetrics &metrics) const
{
    const double inner = width - 2 * m_style.padding;
    const double contentLimit = limit - 2 * m_style.padding;
    double content = 0;
    for (const BlockPtr &part : m_parts) {
        content += part->measureUpTo(inner, contentLimit - content, metrics);
        if (content > contentLimit)
            break;
    }
    return std::max(m_style.minHeight, content + 2 * m_style.padding);
}

double CardBox::measure(double width, const FontMetrics &metrics) const
{
    return measureUpTo(width, std::numeric_limits<double>::infinity(), metrics);
}

double CardBox::measureUpTo(double width, double limit, const FontMetrics &metrics) const
{
    return boxHeight(width, limit - m_style.spaceBelow, metrics) + m_style.spaceBelow;
}

namespace {
constexpr double kContinuationGap = 4; // between the continuation line and the part after it
}

void CardBox::fill(double inner, double room, double fullRoom, bool eager, const FontMetrics &metrics,
                   std::vector<BlockPtr> &head, std::vector<BlockPtr> &tail) const
{
    double used = 0;
    std::size_t i = 0;
    for (; i < m_parts.size(); ++i) {
        const BlockPtr &part = m_parts[i];
        // Measured only as far as it takes to tell whether the part fits here or any box at all.
        const double height = part->measureUpTo(inner, std::max(room - used, fullRoom) + 1, metrics);
        if (used + height <= room + kLayoutEpsilon) {
            head.push_back(part);
            used += height;
            continue;
        }
        if (part->isSpace()) {
            ++i; // a gap that does not fit ends the piece
            break;
        }
        // A part that fits an empty box moves whole into the next box; only a part that could never
        // fit one is split between its lines.
        if (eager || height > fullRoom + kLayoutEpsilon) {
            const SplitResult result = part->split(inner, room - used, fullRoom, metrics);
            if (result.kind == SplitResult::Kind::Parts) {
                head.push_back(result.head);
                tail.push_back(result.tail);
                ++i;
            } else if (result.kind == SplitResult::Kind::All) {
                head.push_back(part);
                ++i;
            }
        }
        break;
    }
    for (; i < m_parts.size(); ++i) {
        if (tail.empty() && m_parts[i]->isSpace())
            continue; // a new box starts with content, not with a gap
        tail.push_back(m_parts[i]);
    }
}

bool CardBox::keepLabelsWithTheirText(std::vector<BlockPtr> &head, std::vector<BlockPtr> &tail) const
{
    // The run of space and labels at the end of the head: from its first label on (the label and the
    // gap under it) it goes to the next box; the space before that label is not needed anywhere.
    std::size_t run = head.size();
    while (run > 0 && (head[run - 1]->isSpace() || head[run - 1]->keepsWithNext()))
        --run;
    std::size_t label = run;
    while (label < head.size() && !head[label]->keepsWithNext())
        ++label;
    tail.insert(tail.begin(), head.begin() + std::ptrdiff_t(label), head.end());
    head.resize(run);
    return std::any_of(head.begin(), head.end(),
                       [this](const BlockPtr &part) { return part != m_continuation && !part->isSpace(); });
}

SplitResult CardBox::split(double width, double heightLeft, double fullHeight,
                           const FontMetrics &metrics) const
{
    if (measureUpTo(width, heightLeft + kLayoutEpsilon, metrics) <= heightLeft + kLayoutEpsilon)
        return SplitResult::all();
    const double inner = width - 2 * m_style.padding;
    const double frame = 2 * m_style.padding + m_style.spaceBelow;
    const double room = heightLeft - frame; // for parts in a box on this page
    // For parts in a box on an empty page: after the continuation line, where every later box
    // begins with one.
    const double continuation =
        m_continuation ? m_continuation->measure(inner, metrics) + kContinuationGap : 0.0;
    const double fullRoom = fullHeight - frame - continuation;

    std::vector<BlockPtr> head;
    std::vector<BlockPtr> tail;
    fill(inner, room, fullRoom, false, metrics, head, tail);
    if (m_continuation && !keepLabelsWithTheirText(head, tail)) {
        // Only a label (or the continuation) would stand in this box. Elsewhere on the page the card
        // moves to the next page; at the top of a page the part after the label is split between
        // its lines instead, so that the label has its first line with it.
        if (heightLeft < fullHeight - kLayoutEpsilon)
            return SplitResult::nothing();
        head.clear();
        tail.clear();
        fill(inner, room, fullRoom, true, metrics, head, tail);
        if (!keepLabelsWithTheirText(head, tail)) {
            // Nothing can be split further: the parts as they came, so that laying out ends.
            head.clear();
            tail.clear();
            fill(inner, room, fullRoom, false, metrics, head, tail);
        }
    }
    while (!head.empty() && head.back()->isSpace())
        head.pop_back(); // a box ends with content, not with a gap
    if (head.empty())
        return SplitResult::nothing();
    if (m_continuation && !tail.empty() && tail.front() != m_continuation) {
        tail.insert(tail.begin(), {m_continuation, std::make_shared<Spacer>(kContinuationGap)});
    }

    CardStyle headStyle = m_style;
    headStyle.minHeight = std::clamp(heightLeft - m_style.spaceBelow, 0.0, m_style.minHeight);
    auto headBox = std::make_shared<CardBox>(std::move(head), headStyle, m_continuation);
    if (tail.empty())
        return SplitResult::parts(std::move(headBox), {});
    return SplitResult::parts(std::move(headBox),
                              std::make_shared<CardBox>(std::move(tail), m_style, m_continuation));
}

void CardBox::draw(double x, double y, double width, const FontMetrics &metrics,
                   std::vector<PageItem> &out) const
{
    out.push_back(BoxItem{x, y, width, boxHeight(width, std::numeric_limits<double>::infinity(), metrics),
                          m_style.radius, m_style.fill, m_style.border, m_style.borderWidth});
    const double inner = width - 2 * m_style.padding;
    double top = y + m_style.padding;
    for (const BlockPtr &part : m_parts) {
        part->draw(x + m_style.padding, top, inner, metrics, out);
        top += part->measure(inner, metrics);
    }
}

} // namespace quillmark::layout
