#pragma once

// The several-line variant of the labelled input field: same fill, corners, focus outline, hint
// and icon; the text starts at the top and the field fills the height it is given.

#include "ui/theme/icons.h"

#include <QPlainTextEdit>

namespace quillmark {

class ModernTextArea : public QPlainTextEdit
{
    Q_OBJECT

public:
    static constexpr int padding = 16;

    ModernTextArea(const QString &hint, Glyph icon, QWidget *parent = nullptr);

    QString hint() const { return placeholderText(); }
    Glyph icon() const { return m_icon; }

    // The text exactly as given to setText, with what the user typed in its place. Unlike
    // toPlainText(), it keeps no-break spaces, line and paragraph separators and "\r\n" wherever
    // the user did not edit; typed line breaks are "\n".
    QString text() const;
    void setText(const QString &text);

    // Makes the field exactly `lines` lines high (plus its padding); longer text scrolls inside.
    void setVisibleLines(int lines);

    bool isHintShown() const { return document()->isEmpty(); }
    bool isOutlineShown() const { return hasFocus(); }

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    Glyph m_icon;
    QString m_given; // the text given to setText
    QString m_shown; // the document's raw text right after it
};

} // namespace quillmark
