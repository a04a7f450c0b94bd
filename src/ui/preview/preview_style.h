#pragma once

// Colours and text sizes of the on-screen report preview, in the interface's logical units. The
// preview shows the report's content with sizes of its own, larger than the PDF's points.

#include "ui/theme/app_theme.h"

#include <QColor>
#include <QFont>

namespace quillmark::preview {

inline const QColor blue{0x21, 0x96, 0xF3};        // title, its rule, week headings, "Week Summary : "
inline const QColor grey{0x9E, 0x9E, 0x9E};        // header labels
inline const QColor ink{Qt::black};                // every other text
inline const QColor ruleColor{0, 0, 0, 0x1F};      // rules without a colour of their own
inline const QColor cardColor{160, 160, 160, 160}; // day card fill and border (translucent grey)
inline const QColor sheet{Qt::white};
inline const QColor backdrop{0xEC, 0xEF, 0xF1}; // around the sheet, so it reads as a page

constexpr int sheetInset = 30;   // from the page edges to the sheet
constexpr int sheetPadding = 24; // from the sheet's edges to its content
constexpr int ruleBand = 16;     // a rule is drawn centred in a band this high

constexpr int cardPadding = 12;
constexpr int cardMinimumHeight = 120;
constexpr int cardGapBelow = 12;
constexpr qreal cardRadius = 8;
constexpr qreal cardBorder = 0.5;
constexpr int badgePaddingX = 8;
constexpr int badgePaddingY = 3;

inline QFont regular(qreal size)
{
    return AppTheme::font(size);
}
inline QFont semiBold(qreal size)
{
    return AppTheme::font(size, QFont::DemiBold);
}
inline QFont bold(qreal size)
{
    return AppTheme::font(size, QFont::Bold);
}

} // namespace quillmark::preview
