#pragma once

// The ring chart of the hours per project: one arc per project in list order, starting at the top
// and running clockwise, each stopping 0.05 radians short of the next, with the total hours and
// "Total Hrs" in its middle.

#include "core/workspace_statistics.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QRectF>
#include <QWidget>

class QLabel;

namespace quillmark {

// The colour of the project at `position` in the distribution: five blues, dark to light, repeated.
QColor distributionColor(qsizetype position);

// One arc, in radians on screen: 0 is 3 o'clock and angles grow clockwise, so the top is -π/2.
struct DonutArc
{
    double start = 0;
    double sweep = 0;
    QColor color;
};

// The arcs for `distribution` out of `total` hours; none when the total is 0.
QList<DonutArc> donutArcs(const QList<DistributionEntry> &distribution, double total);

class DonutChart : public QWidget
{
    Q_OBJECT

public:
    static constexpr int side = 180; // the ring's area
    static constexpr int inset = 10; // the arcs lie on a circle this much inside the area
    static constexpr int stroke = 22;
    // Half the stroke reaches 1 beyond the area; the widget is that much (and a pixel of
    // antialiasing) larger on every side, so that the ring is not cut at its edges.
    static constexpr int overflow = stroke / 2 - inset + 1;

    explicit DonutChart(QWidget *parent = nullptr);

    void setData(const QList<DistributionEntry> &distribution, qint64 totalHours);
    const QList<DonutArc> &arcs() const { return m_arcs; }
    QString totalText() const;

    // The square the arcs lie on within an area of `size`: centred, side (min(w, h) / 2 - inset) * 2.
    // The widget paints into the area of side × side in its middle.
    static QRectF arcSquare(const QSizeF &size);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintRing(QPainter &painter) const;

    QList<DonutArc> m_arcs;
    QLabel *m_total;
    // The ring as last painted, at the screen's pixel ratio: the panel around the chart repaints it
    // whenever a line is added to its legend, and a thousand antialiased arcs take milliseconds.
    QPixmap m_ring;
};

} // namespace quillmark
