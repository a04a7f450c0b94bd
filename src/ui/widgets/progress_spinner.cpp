/*
 * Ties a looping animation to the widget's visibility and draws its current value as the angle of
 * an arc. Showing starts the animation, hiding stops it, and each new value requests a repaint
 * that reads the angle back. The animation is therefore the one place where the angle is kept.
 */
#include "ui/widgets/progress_spinner.h"

#include "ui/widgets/accessible_role.h"

#include <QPainter>
#include <QVariantAnimation>

namespace quillmark {

ProgressSpinner::ProgressSpinner(const QColor &color, QWidget *parent, int diameter)
    : QWidget(parent), m_color(color), m_turn(new QVariantAnimation(this))
{
    setFixedSize(diameter, diameter);
    setAccessibleName(tr("Loading"));
    setAccessibleRole(this, QAccessible::ProgressBar);
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(360.0);
    m_turn->setDuration(1200);
    // A loop count of -1 runs until stop() is called.
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

bool ProgressSpinner::isSpinning() const
{
    return m_turn->state() == QAbstractAnimation::Running;
}

void ProgressSpinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_turn->start();
}

void ProgressSpinner::hideEvent(QHideEvent *event)
{
    // Nothing turns while nobody can see it.
    m_turn->stop();
    QWidget::hideEvent(event);
}

void ProgressSpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A tenth of the width, but at least 2: diameter 40 gives 4, diameter 10 gives 2.
    const qreal stroke = std::max<qreal>(2, width() / 10.0);
    QPen pen(m_color, stroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // The pen straddles its path, so half a stroke of inset keeps the arc inside the widget.
    const QRectF circle = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    // QPainter counts angles in 1/16 degree, counter-clockwise from 3 o'clock: the arc turns clockwise.
    const int start = int(-m_turn->currentValue().toDouble() * 16);
    painter.drawArc(circle, start, 270 * 16);
}

} // namespace quillmark
