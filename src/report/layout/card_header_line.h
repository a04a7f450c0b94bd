#pragma once

#include "report/layout/block.h"
#include "report/layout/paragraph.h"

namespace quillmark::layout {

struct BadgeStyle
{
    Color fill;
    double radius = 12;
    double paddingX = 8;
    double paddingY = 3;
    double gap = 8; // least room between the text on the left and the badge
};

// The first line of a day card: a text at the left and a rounded badge at the right edge, both
// aligned to the top. The badge is as wide as its text (at most half the line, wrapping beyond).
class CardHeaderLine final : public Block
{
public:
    CardHeaderLine(BlockPtr text, std::shared_ptr<const Paragraph> badge, BadgeStyle style);

    double measure(double width, const FontMetrics &metrics) const override;
    double measureUpTo(double width, double limit, const FontMetrics &metrics) const override;
    SplitResult split(double width, double heightLeft, double fullHeight,
                      const FontMetrics &metrics) const override;
    void draw(double x, double y, double width, const FontMetrics &metrics,
              std::vector<PageItem> &out) const override;

private:
    // A piece of a split line keeps the badge column of the whole line, so its text wraps the same.
    CardHeaderLine(BlockPtr text, BlockPtr badge, BadgeStyle style, double badgeWidth);

    double badgeWidth(double width, const FontMetrics &metrics) const;
    double textWidth(double width, const FontMetrics &metrics) const;

    BlockPtr m_text;                               // may be empty in a piece
    BlockPtr m_badge;                              // may be empty in a piece
    std::shared_ptr<const Paragraph> m_badgeWhole; // the whole badge text, for its natural width
    BadgeStyle m_style;
    double m_fixedBadgeWidth = -1;
};

} // namespace quillmark::layout
