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

    QString text() const { return toPlainText(); }
    void setText(const QString &text) { setPlainText(text); }

    // Makes the field exactly `lines` lines high (plus its padding); longer text scrolls inside.
    void setVisibleLines(int lines);

    bool isHintShown() const { return document()->isEmpty(); }
    bool isOutlineShown() const { return hasFocus(); }

protected:
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    Glyph m_icon;
};

} // namespace quillmark
