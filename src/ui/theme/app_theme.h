#pragma once

// The one light theme of the application and the colours that carry meaning.

#include <QColor>
#include <QPalette>
#include <QString>

class QApplication;

namespace quillmark {

namespace colors {
inline const QColor primary{0x0D, 0x47, 0xA1};      // navigation panel, headings, title bars
inline const QColor onPrimary{Qt::white};           // text and icons on the primary colour
inline const QColor accent{0x4F, 0x46, 0xE5};       // dialog headers, dialog buttons, field icons, focus
inline const QColor fieldFill{0xF5, 0xF7, 0xFA};    // text field background
inline const QColor error{0xB0, 0x00, 0x20};        // validation messages
inline const QColor destructive{0xE5, 0x39, 0x35};  // delete buttons and bin icons
inline const QColor surface{Qt::white};
inline const QColor text{Qt::black};
} // namespace colors

class AppTheme
{
public:
    // Created once on first use and shared.
    static const AppTheme &lightTheme();

    // Palette, fonts and style sheet of the whole application.
    void apply(QApplication &app) const;

    QPalette palette;
    QString styleSheet;

private:
    AppTheme();
};

} // namespace quillmark
