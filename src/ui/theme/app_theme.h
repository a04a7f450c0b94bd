#pragma once

// The one light theme of the application and the colours that carry meaning.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class QApplication;

namespace quillmark {

namespace colors {
inline const QColor primary{0x0D, 0x47, 0xA1};     // navigation panel, headings, title bars
inline const QColor onPrimary{Qt::white};          // text and icons on the primary colour
inline const QColor accent{0x4F, 0x46, 0xE5};      // dialog headers, dialog buttons, field icons, focus
inline const QColor fieldFill{0xF5, 0xF7, 0xFA};   // text field background
inline const QColor error{0xB0, 0x00, 0x20};       // validation messages
inline const QColor destructive{0xD3, 0x2F, 0x2F}; // delete buttons and bin icons (white text: 5:1)
inline const QColor surface{Qt::white};
inline const QColor text{Qt::black};
// Greys that carry text stay at a contrast of at least 4.5:1 on white and on the field fill.
inline const QColor secondaryText{0x61, 0x61, 0x61}; // dialog messages, field labels, units
inline const QColor hint{0x6B, 0x72, 0x80};          // hints in empty fields, empty-list texts, counts
inline const QColor outline{0xCF, 0xD4, 0xDC};       // outlined buttons
inline const QColor cardBorder{0xBB, 0xDE, 0xFB};    // thin light-blue border of card areas
inline const QColor barrier{0, 0, 0, 102};           // dims the window under a dialog (40 %)
inline const QColor notice{0x32, 0x32, 0x32};        // default notice background
inline const QColor noticeText{Qt::white};
} // namespace colors

class AppTheme
{
public:
    // Created once on first use and shared.
    static const AppTheme &lightTheme();

    // Palette, fonts, style sheet and keyboard behaviour of the whole application.
    void apply(QApplication &app) const;

    // The interface font at `size` logical units (the sizes the pages are described in: a size 14
    // text is 14 device-independent pixels high), expressed in points so it scales with the screen.
    static QFont font(qreal size, QFont::Weight weight = QFont::Normal);

    // The default text size of the interface in the same units.
    static constexpr qreal bodySize = 14;

    QPalette palette;
    QString styleSheet;

private:
    AppTheme();
};

} // namespace quillmark
