#pragma once

// A soft drop shadow under a rounded rectangle, drawn from a small cached nine-patch: the blurred
// shadow of a rounded rectangle is computed once for each corner radius, blur, colour and device
// pixel ratio, and its corners and edges are stretched to the widget's size at every paint. The
// widget itself (the effect's parent) is drawn straight onto the painter, never into an offscreen
// pixmap first, so a paint costs no more than the region being repainted, however tall the widget is.
//
// The shadow looks like QGraphicsDropShadowEffect's with the same blur radius, offset and colour,
// for a widget whose painted shape is the rounded rectangle.

#include <QColor>
#include <QGraphicsEffect>
#include <QPointF>
#include <QPointer>
#include <QWidget>

namespace quillmark {

class ShadowEffect : public QGraphicsEffect
{
    Q_OBJECT

public:
    // A corner radius above half the widget's shorter side makes a pill (round ends).
    ShadowEffect(qreal cornerRadius, qreal blurRadius, const QPointF &offset, const QColor &color,
                 QObject *parent = nullptr);
    ~ShadowEffect() override;

    QRectF boundingRectFor(const QRectF &rect) const override;

protected:
    void draw(QPainter *painter) override;

private:
    void paintShadow(QPainter *painter, const QRect &source) const;

    qreal m_cornerRadius;
    qreal m_blurRadius;
    QPointF m_offset;
    QColor m_color;
};

// The same shadow drawn by a widget of its own, under `target` among its siblings, for a widget that
// holds widgets with shadow effects of their own: an effect on it would draw it, all its rows
// included, into a pixmap as large as it is at every paint. It follows the target's place, size,
// visibility and parent, and lets every click through.
class ShadowBackdrop : public QWidget
{
    Q_OBJECT

public:
    ShadowBackdrop(QWidget *target, qreal cornerRadius, qreal blurRadius, const QPointF &offset,
                   const QColor &color);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // How far the shadow reaches past the target on each side.
    QMargins reach() const;
    void follow();

    QPointer<QWidget> m_target;
    qreal m_cornerRadius;
    qreal m_blurRadius;
    QPointF m_offset;
    QColor m_color;
    bool m_following = false;
};

// Paints the shadow of the rounded rectangle `source` (see ShadowEffect).
void paintRoundedShadow(QPainter *painter, const QRect &source, qreal cornerRadius, qreal blurRadius,
                        const QPointF &offset, const QColor &color);

} // namespace quillmark
