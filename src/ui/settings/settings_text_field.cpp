/*
 * Combines a line edit that paints its own box, icon and label with a message label below it. The
 * outer widget passes text and focus through to the edit, and setValidationMessage() is the one
 * place where message, accessible description and error look change together. The painted look
 * depends on focus, text and the error flag, which are read afresh at each paint.
 */
#include "ui/settings/settings_text_field.h"

#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>
#include <limits>

namespace quillmark {

namespace {

constexpr int fieldHeight = 58;
constexpr int padding = 16;
constexpr int iconSize = 22;
constexpr int iconGap = 12;
constexpr int radius = 12;
constexpr int floatedLabelTop = 8;
constexpr qreal labelSize = 16;
constexpr qreal floatedLabelSize = 12;

// The line edit paints the fill, icon and label itself; the text lies below the floated label.
class FloatingLabelEdit : public QLineEdit
{
public:
    FloatingLabelEdit(const QString &label, Glyph icon, QWidget *parent)
        : QLineEdit(parent), m_label(label), m_icon(icon)
    {
        setFrame(false);
        // Any length: Qt would cut the stored text at 32,767 characters.
        setMaxLength(std::numeric_limits<int>::max());
        setFont(AppTheme::font(labelSize));
        setAccessibleName(label);
        setAttribute(Qt::WA_MacShowFocusRect, false);
        setFixedHeight(fieldHeight);
        // The left margin of 16 + 22 + 12 = 50 starts the text where paintEvent() starts the
        // label. The margins of 20 above and 2 below leave a band of 36 out of 58, low enough to
        // clear the floated label.
        setTextMargins(padding + iconSize + iconGap, 20, padding, 2);
        // The application's style sheet would paint a panel over the fill drawn here.
        setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; }"));
        QPalette palette = this->palette();
        palette.setColor(QPalette::Base, Qt::transparent);
        palette.setColor(QPalette::Text, colors::text);
        setPalette(palette);
    }

    void setError(bool error)
    {
        m_error = error;
        update();
    }

protected:
    // Paints the decoration first and lets QLineEdit draw text, selection and cursor over it; this
    // works because the edit's own background is transparent.
    void paintEvent(QPaintEvent *event) override
    {
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            const bool focused = hasFocus();
            const QColor lineColor = m_error ? colors::error : colors::primary;
            painter.setBrush(colors::fieldFill);
            // Focus decides the width before the error does: a focused field has a line of 2 even
            // in error, an unfocused one 1.5 in error and none otherwise. The colour follows the
            // error alone.
            const qreal lineWidth = focused ? 2 : (m_error ? 1.5 : 0);
            painter.setPen(lineWidth > 0 ? QPen(lineColor, lineWidth) : QPen(Qt::NoPen));
            // A pen is centred on its path, so moving the path in by half the width, 1 for a line
            // of 2, keeps the whole line inside the widget.
            const qreal inset = lineWidth / 2;
            painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius, radius);

            const QColor accent =
                m_error ? colors::error : (focused ? colors::primary : colors::secondaryText);
            Icons::paint(&painter, QRectF(padding, (height() - iconSize) / 2.0, iconSize, iconSize), m_icon,
                         accent);

            const qreal left = padding + iconSize + iconGap;
            const QRectF labelArea(left, 0, width() - left - padding, height());
            // With neither focus nor text the label sits in the middle at full size, like a
            // placeholder; otherwise it must make way for the text and cursor.
            if (hasFocus() || !text().isEmpty()) {
                painter.setFont(AppTheme::font(floatedLabelSize));
                painter.setPen(accent);
                painter.drawText(labelArea.adjusted(0, floatedLabelTop, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                                 m_label);
            } else {
                painter.setFont(AppTheme::font(labelSize));
                painter.setPen(m_error ? colors::error : colors::secondaryText);
                painter.drawText(labelArea, Qt::AlignLeft | Qt::AlignVCenter, m_label);
            }
        }
        QLineEdit::paintEvent(event);
    }

    void focusInEvent(QFocusEvent *event) override
    {
        QLineEdit::focusInEvent(event);
        // Line, icon colour and label position all depend on the focus, so the whole field is
        // repainted.
        update();
    }

    void focusOutEvent(QFocusEvent *event) override
    {
        QLineEdit::focusOutEvent(event);
        update();
    }

private:
    QString m_label;
    Glyph m_icon;
    bool m_error = false;
};

} // namespace

SettingsTextField::SettingsTextField(const QString &label, Glyph icon, QWidget *parent)
    : QWidget(parent), m_label(label)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    m_edit = new FloatingLabelEdit(label, icon, this);
    layout->addWidget(m_edit);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("validationMessage"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setFont(AppTheme::font(12));
    m_message->setContentsMargins(padding, 0, padding, 0);
    QPalette palette = m_message->palette();
    palette.setColor(QPalette::WindowText, colors::error);
    m_message->setPalette(palette);
    // A hidden label takes no room in the layout, so the field grows only while a message is
    // shown.
    m_message->hide();
    layout->addWidget(m_message);
    // Focus given to the outer widget goes to the edit.
    setFocusProxy(m_edit);
}

QString SettingsTextField::text() const
{
    return m_edit->text();
}

void SettingsTextField::setText(const QString &text)
{
    m_edit->setText(text);
    // setText() leaves the cursor at the end, which would scroll a long text such as a path; going
    // back to 0 shows its beginning.
    m_edit->setCursorPosition(0);
}

void SettingsTextField::setValidationMessage(const QString &message)
{
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
    m_edit->setAccessibleDescription(message);
    // The cast holds because the constructor is the only place that sets m_edit, and it creates a
    // FloatingLabelEdit.
    static_cast<FloatingLabelEdit *>(m_edit)->setError(!message.isEmpty());
}

QString SettingsTextField::validationMessage() const
{
    return m_message->text();
}

bool SettingsTextField::isValidationMessageShown() const
{
    // isHidden() tells whether the label itself was hidden, so the answer is right even before the
    // window is shown, when isVisible() would still be false.
    return !m_message->text().isEmpty() && !m_message->isHidden();
}

} // namespace quillmark
