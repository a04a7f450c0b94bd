#include "ui/widgets/modern_text_area.h"

#include "ui/theme/app_theme.h"
#include "ui/widgets/modern_field.h"

#include <QFocusEvent>
#include <QKeyEvent>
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
    // Lines wrap at the field's width, a word longer than that anywhere: nothing ever lies
    // sideways, so no horizontal scroll bar is shown, not even for a moment while laying out.
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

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

namespace {

// Whether a document turns `c` into the break between two blocks, as it does when text is set.
bool breaksBlock(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator ||
           c == QChar(0xfdd0) || c == QChar(0xfdd1);
}

// For each position of `shown` (the document's raw text after `given` was set, block breaks as
// U+2029), and one past its end, the position in `given` it came from. Empty when the two do not
// match up the way setting the text makes them.
QList<qsizetype> sourcePositions(const QString &given, const QString &shown)
{
    QList<qsizetype> positions;
    positions.reserve(shown.size() + 1);
    qsizetype i = 0;
    for (qsizetype j = 0; j < shown.size(); ++j) {
        if (i >= given.size())
            return {};
        positions.append(i);
        if (shown[j] == given[i]) {
            ++i;
        } else if (shown[j] == QChar::ParagraphSeparator && breaksBlock(given[i])) {
            // "\r\n" is one break.
            i += given[i] == QLatin1Char('\r') && i + 1 < given.size() && given[i + 1] == QLatin1Char('\n')
                     ? 2
                     : 1;
        } else {
            return {};
        }
    }
    if (i != given.size())
        return {};
    positions.append(i);
    return positions;
}

// Text typed into the document: block breaks become "\n", everything else stays as it is.
QString typedText(QString raw)
{
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return raw;
}

} // namespace

void ModernTextArea::setText(const QString &text)
{
    setPlainText(text);
    m_given = text;
    m_shown = document()->toRawText();
}

QString ModernTextArea::text() const
{
    const QString now = document()->toRawText();
    if (now == m_shown)
        return m_given;
    const QList<qsizetype> source = sourcePositions(m_given, m_shown);
    if (source.isEmpty())
        return typedText(now);
    // Keep the given text before and after the part that changed; only that part is typed text.
    qsizetype prefix = 0;
    const qsizetype shorter = std::min(now.size(), m_shown.size());
    while (prefix < shorter && now[prefix] == m_shown[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix && now[now.size() - 1 - suffix] == m_shown[m_shown.size() - 1 - suffix])
        ++suffix;
    return m_given.left(source[prefix]) + typedText(now.mid(prefix, now.size() - prefix - suffix)) +
           m_given.mid(source[m_shown.size() - suffix]);
}

void ModernTextArea::keyPressEvent(QKeyEvent *event)
{
    // Shift+Enter would insert a line separator (U+2028) that no other program reads as a line
    // break; it breaks the line like Enter.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers().testFlag(Qt::ShiftModifier)) {
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier, event->text(),
                        event->isAutoRepeat(), event->count());
        QPlainTextEdit::keyPressEvent(&plain);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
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
