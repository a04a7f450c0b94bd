/*
 * Draws a label's text on one line, shortened at paint time to the current width, while the stored
 * text stays whole.
 */
#include "ui/widgets/elided_label.h"

#include <QPainter>
#include <QStyle>

namespace quillmark {

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setAccessibleName(text);
    // Ignored makes layouts disregard the text's natural width, so a long text does not widen its
    // row.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QString ElidedLabel::displayedText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

QSize ElidedLabel::minimumSizeHint() const
{
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")), QLabel::minimumSizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()) | Qt::TextSingleLine, palette(),
                          isEnabled(), displayedText(), foregroundRole());
}

} // namespace quillmark
