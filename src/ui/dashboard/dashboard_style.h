#pragma once

// Colours, icons and text helpers that only the dashboard's widgets use.

#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"

#include <QLabel>

namespace quillmark::dashboard {

inline const QColor greyBlue{0x54, 0x6E, 0x7A};    // captions and secondary texts
inline const QColor grey{0x75, 0x75, 0x75};        // "No data to visualize.", the timeline separator
inline const QColor paleBlue{0xE3, 0xF2, 0xFD};    // badges, the logged attendance button
inline const QColor lightBlue{0x90, 0xCA, 0xF9};   // texts on the goal panel
inline const QColor projectBlue{0x19, 0x76, 0xD2}; // the project name in the timeline
inline const QColor barFill{0x42, 0xA5, 0xF5};     // the goal bar's fill

// A plain-text label in the interface font at `size`, in `color`.
inline QLabel *textLabel(const QString &text, qreal size, QFont::Weight weight, const QColor &color,
                         QWidget *parent = nullptr)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(AppTheme::font(size, weight));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace quillmark::dashboard
