/*
 * Lays out a text at the left beside a badge box at the right, the taller of the two setting the
 * height. Measuring, splitting and drawing all take their column widths from badgeWidth() and
 * textWidth(), so they wrap alike. A split cuts both columns against the same space left and hands
 * the badge width to both pieces, which no longer derive it from their own text.
 */
#include "report/layout/card_header_line.h"

#include "report/layout/two_column_row.h"

#include <algorithm>
#include <limits>

namespace quillmark::layout {

// The badge is copied first and moved second, because m_badge is declared, and so initialised,
// before m_badgeWhole.
CardHeaderLine::CardHeaderLine(BlockPtr text, std::shared_ptr<const Paragraph> badge, BadgeStyle style)
    : m_text(std::move(text)), m_badge(badge), m_badgeWhole(std::move(badge)), m_style(style)
{
}

CardHeaderLine::CardHeaderLine(BlockPtr text, BlockPtr badge, BadgeStyle style, double badgeWidth)
    : m_text(std::move(text)), m_badge(std::move(badge)), m_style(style), m_fixedBadgeWidth(badgeWidth)
{
}

double CardHeaderLine::badgeWidth(double width, const FontMetrics &metrics) const
{
    // A piece keeps this width even when its badge is used up, so its text does not spread into
    // the badge column.
    if (m_fixedBadgeWidth >= 0)
        return m_fixedBadgeWidth;
    if (!m_badgeWhole)
        return 0;
    // With the default padding, a 60 point text in a 400 point line gives 76; a 300 point text is
    // capped at 200.
    return std::min(m_badgeWhole->naturalWidth(metrics) + 2 * m_style.paddingX, width / 2);
}

double CardHeaderLine::textWidth(double width, const FontMetrics &metrics) const
{
    const double badge = badgeWidth(width, metrics);
    return std::max(0.0, width - (badge > 0 ? badge + m_style.gap : 0));
}

double CardHeaderLine::measure(double width, const FontMetrics &metrics) const
{
    return measureUpTo(width, std::numeric_limits<double>::infinity(), metrics);
}

double CardHeaderLine::measureUpTo(double width, double limit, const FontMetrics &metrics) const
{
    const double padY = 2 * m_style.paddingY;
    const double text = m_text ? m_text->measureUpTo(textWidth(width, metrics), limit, metrics) : 0;
    const double badgeInner = badgeWidth(width, metrics) - 2 * m_style.paddingX;
    // The padding comes off the limit first, so a badge cut short above it still totals more than
    // `limit`.
    const double badge = m_badge ? m_badge->measureUpTo(badgeInner, limit - padY, metrics) + padY : 0;
    return std::max(text, badge);
}

SplitResult CardHeaderLine::split(double width, double heightLeft, double fullHeight,
                                  const FontMetrics &metrics) const
{
    if (measureUpTo(width, heightLeft + kLayoutEpsilon, metrics) <= heightLeft + kLayoutEpsilon)
        return SplitResult::all();
    const double badge = badgeWidth(width, metrics);
    const double padY = 2 * m_style.paddingY;
    CellSplit text = splitCell(m_text, textWidth(width, metrics), heightLeft, fullHeight, metrics);
    CellSplit badgeText =
        splitCell(m_badge, badge - 2 * m_style.paddingX, heightLeft - padY, fullHeight - padY, metrics);
    // Progress in one column is enough; the other may leave its side of the head empty.
    if (!text.progressed && !badgeText.progressed)
        return SplitResult::nothing();
    if (!text.tail && !badgeText.tail)
        return SplitResult::all(); // only a first line forced onto an empty page: that is all of it
    return SplitResult::parts(
        std::shared_ptr<const CardHeaderLine>(new CardHeaderLine(text.head, badgeText.head, m_style, badge)),
        std::shared_ptr<const CardHeaderLine>(new CardHeaderLine(text.tail, badgeText.tail, m_style, badge)));
}

void CardHeaderLine::draw(double x, double y, double width, const FontMetrics &metrics,
                          std::vector<PageItem> &out) const
{
    const double badge = badgeWidth(width, metrics);
    if (m_text)
        m_text->draw(x, y, textWidth(width, metrics), metrics, out);
    if (m_badge) {
        const double inner = badge - 2 * m_style.paddingX;
        const double height = m_badge->measure(inner, metrics) + 2 * m_style.paddingY;
        const double left = x + width - badge;
        out.push_back(BoxItem{left, y, badge, height, m_style.radius, m_style.fill, std::nullopt, 0});
        m_badge->draw(left + m_style.paddingX, y + m_style.paddingY, inner, metrics, out);
    }
}

} // namespace quillmark::layout
