#include "ui/widgets/modern_text_area.h"

#include "ui/theme/app_theme.h"
#include "ui/widgets/modern_field.h"

#include <QFocusEvent>
#include <QPainter>
#include <QTextDocument>
#include <cmath>

namespace quillmark {

ModernTextArea::ModernTextArea(const QString &hint, Glyph icon, QWidget *parent)
    : QPlainTextEdit(parent), m_icon(icon)
{
    setFrameShape(QFrame::NoFrame);
    setPlaceholderText(hint);
    setAccessibleName(hint);
    setTabChangesFocus(true); // Tab moves on, as in every other field
    setFont(AppTheme::font(16));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_MacShowFocusRect, false);

    // The field paints its own fill behind a transparent viewport.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, colors::text);
    palette.setColor(QPalette::PlaceholderText, colors::hint);
    setPalette(palette);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);

    document()->setDocumentMargin(0);
    // The single-line field's text has a further 2 of its own; the same here keeps the texts of
    // fields stacked in a dialog aligned.
    setViewportMargins(padding + ModernField::iconSize + ModernField::iconGap + 2, padding, padding, padding);
}

void ModernTextArea::setVisibleLines(int lines)
{
    const int lineHeight = fontMetrics().lineSpacing();
    setFixedHeight(lines * lineHeight + 2 * padding + 4);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

bool ModernTextArea::event(QEvent *event)
{
    if (event->type() != QEvent::Paint)
        return QPlainTextEdit::event(event);
    // The area's own surface (around the viewport): fill, outline and icon.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    constexpr qreal outline = 1.5;
    const qreal inset = outline / 2;
    painter.setBrush(colors::fieldFill);
    painter.setPen(hasFocus() ? QPen(colors::accent, outline) : QPen(Qt::NoPen));
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset),
                            ModernField::radius - inset, ModernField::radius - inset);
    // The icon stands beside the first line of text.
    const qreal firstLine = fontMetrics().lineSpacing();
    const QRectF iconRect(padding, padding + (firstLine - ModernField::iconSize) / 2.0, ModernField::iconSize,
                          ModernField::iconSize);
    Icons::paint(&painter, iconRect, m_icon, isEnabled() ? colors::accent : colors::hint);
    return true;
}

void ModernTextArea::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    update();
}

void ModernTextArea::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    update();
}

} // namespace quillmark
