/*
 * Draws a line edit with a rounded fill, a leading icon, an optional unit and an outline for focus
 * or a refused value, and lets it act like a button. The text margins reserve the room that
 * paintEvent draws the icon and unit in, so whatever changes the padding, unit or font goes
 * through updateMargins. Mouse releases and opening keys meet in runTap. A validation message
 * lasts until the text changes, and fieldMessageLabel mirrors it in a label through
 * validationMessageChanged.
 */
#include "ui/widgets/modern_field.h"

#include "ui/theme/app_theme.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <limits>

namespace quillmark {

namespace {

// A refused value outranks the focus, so its outline stays red while the user is in the field.
void paintFieldBackground(QPainter &painter, const QRectF &rect, bool focused, bool refused)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colors::fieldFill);
    constexpr qreal outline = 1.5;
    if (refused)
        painter.setPen(QPen(colors::error, outline));
    else if (focused)
        painter.setPen(QPen(colors::accent, outline));
    else
        painter.setPen(Qt::NoPen);
    // A pen is centred on its path, so half of the 1.5 outline, 0.75, would fall outside the
    // widget and be clipped. The rectangle and the corner radius shrink by that half to keep the
    // outer edge at the full radius.
    const qreal inset = outline / 2;
    painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), ModernField::radius - inset,
                            ModernField::radius - inset);
}

} // namespace

ModernField::ModernField(const QString &hint, Glyph icon, QWidget *parent) : QLineEdit(parent), m_icon(icon)
{
    setFrame(false);
    setEchoMode(QLineEdit::Normal);
    // Qt cuts a line edit's text at 32,767 characters; stored texts may be longer and must come back
    // whole.
    setMaxLength(std::numeric_limits<int>::max());
    setPlaceholderText(hint);
    setAccessibleName(hint); // assistive tools read a placeholder only as a description
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setFont(AppTheme::font(16));

    // The field paints its own fill; the line edit's panel stays transparent over it.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, colors::text);
    palette.setColor(QPalette::PlaceholderText, colors::hint);
    setPalette(palette);
    // Under an application style sheet the panel would be painted opaque over the fill; this rule
    // keeps it transparent.
    setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; }"));
    updateMargins();
    // Any change of text, by typing or by setText, withdraws the message. Code that sets both must
    // set the text first.
    connect(this, &QLineEdit::textChanged, this, [this] { setValidationMessage(QString()); });
}

void ModernField::setValidationMessage(const QString &message)
{
    // Typing calls this at each change, mostly with no message set; returning here saves a repaint
    // and keeps the signal to real changes.
    if (message == m_message)
        return;
    m_message = message;
    // Assistive tools hear the message in place of the unit, and the unit again once the message
    // is withdrawn.
    setAccessibleDescription(message.isEmpty() ? m_unit : message);
    update();
    Q_EMIT validationMessageChanged(message);
}

void ModernField::setUnit(const QString &unit)
{
    m_unit = unit;
    setAccessibleDescription(unit);
    updateMargins();
    update();
}

void ModernField::setOnTap(std::function<void()> action)
{
    m_onTap = std::move(action);
    // The hand shows only when the field has an action and takes no typing. changeEvent repeats
    // this choice, so setReadOnly and setOnTap may come in either order.
    setCursor(m_onTap && isReadOnly() ? Qt::PointingHandCursor : Qt::IBeamCursor);
}

void ModernField::setPadding(const QMargins &padding)
{
    m_padding = padding;
    updateMargins();
    update();
}

// The text starts after the padding, icon and gap, and ends before the unit's measured width and a
// gap. That width depends on the font, so a font change has to come back here.
void ModernField::updateMargins()
{
    int right = m_padding.right();
    if (!m_unit.isEmpty())
        right += fontMetrics().horizontalAdvance(m_unit) + iconGap;
    setTextMargins(m_padding.left() + iconSize + iconGap, m_padding.top(), right, m_padding.bottom());
}

void ModernField::paintEvent(QPaintEvent *event)
{
    {
        // The inner block ends this painter before the base class opens its own on the same
        // widget, since Qt allows one active painter at a time. It also puts the fill beneath the
        // text and cursor.
        QPainter painter(this);
        paintFieldBackground(painter, QRectF(rect()), hasFocus(), !m_message.isEmpty());
        const QColor iconColor = isEnabled() ? colors::accent : colors::hint;
        const QRectF iconRect(m_padding.left(), (height() - iconSize) / 2.0, iconSize, iconSize);
        Icons::paint(&painter, iconRect, m_icon, iconColor);
        if (!m_unit.isEmpty()) {
            painter.setPen(colors::secondaryText);
            painter.setFont(font());
            const QRect unitRect = rect().adjusted(0, 0, -m_padding.right(), 0);
            painter.drawText(unitRect, Qt::AlignRight | Qt::AlignVCenter, m_unit);
        }
    }
    QLineEdit::paintEvent(event);
}

void ModernField::mousePressEvent(QMouseEvent *event)
{
    m_pressedInside = event->button() == Qt::LeftButton;
    QLineEdit::mousePressEvent(event);
}

void ModernField::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    // A tap needs the left button pressed on the field and released within its bounds, so dragging
    // out before letting go cancels it.
    const bool tap =
        m_pressedInside && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared before the action runs, so the finished press cannot count again.
    m_pressedInside = false;
    if (tap)
        runTap();
}

void ModernField::keyPressEvent(QKeyEvent *event)
{
    // A read-only field with an action is a control like a button: Enter, Space, Alt+Down and F4
    // open it. A field that also takes typing (a date field) opens by Enter, Alt+Down and F4, and
    // Space types a space, as in every other field.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Enter on the number pad carries KeypadModifier; with that masked out it counts as plain,
    // like Return.
    const bool plain = modifiers == Qt::NoModifier;
    const bool activates =
        ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_F4) &&
         plain) ||
        (event->key() == Qt::Key_Space && plain && isReadOnly()) ||
        (event->key() == Qt::Key_Down && modifiers == Qt::AltModifier);
    // Holding a key down runs the action once, as repeats are passed over. Without an action the
    // keys keep their usual meaning in a line edit.
    if ((isReadOnly() || m_tapKeysWhileEditable) && m_onTap && activates && !event->isAutoRepeat()) {
        event->accept();
        runTap();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void ModernField::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::ReadOnlyChange)
        setCursor(m_onTap && isReadOnly() ? Qt::PointingHandCursor : Qt::IBeamCursor);
    else if (event->type() == QEvent::FontChange)
        updateMargins();
}

void ModernField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // The outline depends on the focus, so the whole field is repainted, not just the text
    // cursor's area.
    update();
}

void ModernField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    update();
}

void ModernField::runTap()
{
    // The signal goes out on a mouse tap even when no action is set; the action, if there is one,
    // runs after the signal's direct slots.
    Q_EMIT tapped();
    if (m_onTap)
        m_onTap();
}

// Give the field its object name first, as the label's name is derived from it once: "title" gives
// "titleMessage". The label starts hidden and follows later changes only, so create it before
// setting a message.
QLabel *fieldMessageLabel(ModernField *field, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(field->objectName() + QStringLiteral("Message"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(AppTheme::font(12));
    label->setContentsMargins(ModernField::defaultPadding.left(), 4, ModernField::defaultPadding.right(), 0);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colors::error);
    label->setPalette(palette);
    label->hide();
    // With the label as context the connection ends when the label is destroyed, so a field that
    // outlives it does not call into a dead label.
    QObject::connect(field, &ModernField::validationMessageChanged, label, [label](const QString &message) {
        label->setText(message);
        label->setVisible(!message.isEmpty());
    });
    return label;
}

ModernField *modernField(const QString &text, const QString &hint, Glyph icon, ModernFieldOptions options,
                         QWidget *parent)
{
    auto *field = new ModernField(hint, icon, parent);
    // Set before the field is returned, so the caller's own textChanged connections do not see the
    // initial text as an edit.
    field->setText(text);
    // A long text shows its start, as a reader begins it.
    field->setCursorPosition(0);
    field->setReadOnly(options.readOnly);
    if (!options.unit.isEmpty())
        field->setUnit(options.unit);
    if (options.onTap)
        field->setOnTap(std::move(options.onTap));
    return field;
}

} // namespace quillmark
