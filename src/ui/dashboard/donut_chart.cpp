/*
 * Turns hours per project into ring arcs and paints them around two centred labels. setData
 * computes the arcs once, updates the total and drops the cached pixmap; the next paintEvent
 * rebuilds it through paintRing, and later paints only copy it. The labels are child widgets, so
 * they are drawn over the ring and are not part of the cache.
 */
#include "ui/dashboard/donut_chart.h"

#include "ui/dashboard/dashboard_style.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <numbers>

namespace quillmark {

namespace {
constexpr double gap = 0.05;
constexpr double degreesPerRadian = 180.0 / std::numbers::pi;
} // namespace

QColor distributionColor(qsizetype position)
{
    static const QColor palette[] = {QColor(0x0D, 0x47, 0xA1), QColor(0x19, 0x76, 0xD2),
                                     QColor(0x42, 0xA5, 0xF5), QColor(0x90, 0xCA, 0xF9),
                                     QColor(0xB3, 0xE5, 0xFC)};
    // The position must not be negative. Position 7 gives index 2, the same blue as position 2.
    return palette[position % 5];
}

QList<DonutArc> donutArcs(const QList<DistributionEntry> &distribution, double total)
{
    QList<DonutArc> arcs;
    // Avoids dividing by zero below; with no arcs, paintEvent draws nothing and only the labels
    // show.
    if (total == 0)
        return arcs;
    double start = -std::numbers::pi / 2;
    for (qsizetype i = 0; i < distribution.size(); ++i) {
        // With 10 and 30 of 40 hours the full sweeps are π/2 and 3π/2, so the first arc runs from
        // the top for about 1.52 and the second starts at 0.
        const double sweep = distribution.at(i).value / total * 2 * std::numbers::pi;
        arcs.append(DonutArc{start, sweep - gap, distributionColor(i)});
        // Advances by the full sweep, not the shortened one, so the gaps do not add up and shift
        // later arcs.
        start += sweep;
    }
    return arcs;
}

DonutChart::DonutChart(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("donutChart"));
    setFixedSize(side + 2 * overflow, side + 2 * overflow);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    m_total = dashboard::textLabel(QStringLiteral("0"), 32, QFont::Bold, colors::primary, this);
    m_total->setObjectName(QStringLiteral("donutTotal"));
    layout->addWidget(m_total, 0, Qt::AlignHCenter);
    layout->addWidget(dashboard::textLabel(tr("Total Hrs"), 12, QFont::Normal, dashboard::greyBlue, this), 0,
                      Qt::AlignHCenter);
    layout->addStretch(1);
}

void DonutChart::setData(const QList<DistributionEntry> &distribution, qint64 totalHours)
{
    m_arcs = donutArcs(distribution, double(totalHours));
    m_total->setText(QString::number(totalHours));
    setAccessibleName(tr("%1 total hours").arg(totalHours));
    // A null pixmap marks the cache as stale; without this the old ring would stay, since
    // paintEvent checks only for null and the pixel ratio.
    m_ring = QPixmap();
    update();
}

QString DonutChart::totalText() const
{
    return m_total->text();
}

QRectF DonutChart::arcSquare(const QSizeF &size)
{
    const double radius = std::min(size.width(), size.height()) / 2 - inset;
    const QPointF centre(size.width() / 2, size.height() / 2);
    return {centre.x() - radius, centre.y() - radius, radius * 2, radius * 2};
}

void DonutChart::paintEvent(QPaintEvent *)
{
    if (m_arcs.isEmpty())
        return;
    const qreal ratio = devicePixelRatioF();
    if (m_ring.isNull() || m_ring.devicePixelRatio() != ratio) {
        // Sized in device pixels to stay sharp: the 184 wide widget needs 276 pixels at a ratio of
        // 1.5.
        m_ring = QPixmap((QSizeF(size()) * ratio).toSize());
        m_ring.setDevicePixelRatio(ratio);
        // A new pixmap has undefined contents, so it is cleared before the arcs are drawn.
        m_ring.fill(Qt::transparent);
        QPainter ring(&m_ring);
        paintRing(ring);
    }
    QPainter(this).drawPixmap(0, 0, m_ring);
}

void DonutChart::paintRing(QPainter &painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    // The arcs' square starts at 12, 12 with side 160; the stroke's outer edge then ends 1 short
    // of the widget's edge.
    const QRectF square = arcSquare(QSizeF(side, side)).translated(overflow, overflow);
    for (const DonutArc &arc : std::as_const(m_arcs)) {
        // Qt's arcs run counter-clockwise in degrees; ours run clockwise in radians.
        QPainterPath path;
        // Negating turns the start of -π/2 into Qt's 90 degrees, the top. Moving there first keeps
        // arcTo from drawing a line to the arc's start.
        path.arcMoveTo(square, -arc.start * degreesPerRadian);
        path.arcTo(square, -arc.start * degreesPerRadian, -arc.sweep * degreesPerRadian);
        painter.strokePath(path, QPen(arc.color, stroke, Qt::SolidLine, Qt::RoundCap));
    }
}

} // namespace quillmark
