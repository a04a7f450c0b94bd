/*
 * Draws a rounded card with a shadow and, once setClickable() has turned it on, makes it behave
 * like a button. The event handlers keep the hovered and pressed flags and ask for a repaint;
 * paintEvent() picks fill and border from these flags and the focus. Mouse and keyboard both end
 * in the clicked() signal.
 */
#include "ui/widgets/card_frame.h"

#include "ui/theme/app_theme.h"
#include "ui/widgets/accessible_role.h"
#include "ui/widgets/shadow_effect.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace quillmark {

CardFrame::CardFrame(QWidget *parent, Style style) : QFrame(parent), m_style(style)
{
    setObjectName(style == Style::Area ? QStringLiteral("cardArea") : QStringLiteral("cardRow"));
    setFrameShape(QFrame::NoFrame);
    setAttribute(Qt::WA_Hover);
    // The shadow follows the outer edge of the border, half a pixel outside the rounded rectangle
    // painted below.
    // An area's shadow is a widget under it: an effect on the area would draw the area with all
    // its rows into a pixmap at every paint.
    if (style == Style::Area)
        new ShadowBackdrop(this, radius() + 0.5, 24, QPointF(0, 4), QColor(13, 71, 161, 28));
    else
        setGraphicsEffect(new ShadowEffect(radius() + 0.5, 10, QPointF(0, 2), QColor(0, 0, 0, 40), this));
}

int CardFrame::radius() const
{
    // The shadow takes this once, in the constructor, while painting asks for it each time; they
    // agree because the style has no setter.
    return m_style == Style::Area ? 16 : 12;
}

void CardFrame::setClickable(bool clickable, const QString &accessibleName)
{
    m_clickable = clickable;
    setFocusPolicy(clickable ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (clickable) {
        Q_ASSERT_X(!accessibleName.isEmpty() || !this->accessibleName().isEmpty(), "CardFrame",
                   "a clickable card needs an accessible name");
        // The role is set before the name, so that an accessible interface queried for the name
        // change already reports a button.
        setAccessibleRole(this, QAccessible::Button);
        if (!accessibleName.isEmpty())
            setAccessibleName(accessibleName);
    }
    update();
}

void CardFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A 1-pixel pen is centred on its path, so the half-pixel inset makes the border cover whole
    // pixels: a card 100 wide is outlined from 0.5 to 99.5.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = colors::surface;
    if (m_clickable && m_pressed)
        fill = QColor(0xEE, 0xF1, 0xF8);
    else if (m_clickable && m_hovered)
        fill = QColor(0xF6, 0xF8, 0xFD);
    painter.setBrush(fill);
    QPen border(m_style == Style::Area ? colors::cardBorder : QColor(0xE3, 0xE7, 0xEE), 1);
    if (m_clickable && hasFocus())
        border = QPen(colors::accent, 2);
    painter.setPen(border);
    painter.drawRoundedRect(area, radius(), radius());
}

void CardFrame::mousePressEvent(QMouseEvent *event)
{
    if (m_clickable && event->button() == Qt::LeftButton) {
        m_pressed = true;
        update();
        // Accepting keeps the press from going on to the parent and brings the matching release
        // here.
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

void CardFrame::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_clickable && m_pressed && event->button() == Qt::LeftButton) {
        // Cleared before the signal, so that a slot finds the card at rest. Releasing outside the
        // card cancels the click.
        m_pressed = false;
        update();
        event->accept();
        if (rect().contains(event->position().toPoint()))
            Q_EMIT clicked();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void CardFrame::keyPressEvent(QKeyEvent *event)
{
    const bool activates =
        event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    // A held key clicks once, as its repeats go to the base class. The application's Enter filter
    // handles only QAbstractButton, so the card needs its own test.
    if (m_clickable && activates && !event->isAutoRepeat()) {
        event->accept();
        Q_EMIT clicked();
        return;
    }
    QFrame::keyPressEvent(event);
}

void CardFrame::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QFrame::enterEvent(event);
}

void CardFrame::leaveEvent(QEvent *event)
{
    m_hovered = false;
    // A release that comes after leaving then finds no press and does not click.
    m_pressed = false;
    update();
    QFrame::leaveEvent(event);
}

void CardFrame::focusInEvent(QFocusEvent *event)
{
    QFrame::focusInEvent(event);
    update();
}

void CardFrame::focusOutEvent(QFocusEvent *event)
{
    QFrame::focusOutEvent(event);
    update();
}

} // namespace quillmark
