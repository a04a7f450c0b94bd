/*
 * Lays out a name and an hours text as child widgets and paints the coloured dot itself in the
 * left margin kept free for it.
 */
#include "ui/dashboard/legend_line.h"

#include "ui/dashboard/dashboard_style.h"
#include "ui/widgets/elided_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <cmath>

namespace quillmark {

namespace {
constexpr int dotGap = 10;
} // namespace

LegendLine::LegendLine(const DistributionEntry &entry, const QColor &color, QWidget *parent)
    : QWidget(parent), m_color(color)
{
    setObjectName(QStringLiteral("legendLine"));
    auto *layout = new QHBoxLayout(this);
    // Reserves 22 at the left, the dot's 12 and a gap of 10, since the layout knows nothing of the
    // painted dot.
    layout->setContentsMargins(dotSize + dotGap, 0, 0, 0);
    layout->setSpacing(12);
    m_name = new ElidedLabel(entry.label, this);
    m_name->setFont(AppTheme::font(14));
    // The name takes all spare width, which pushes the hours to the right end.
    layout->addWidget(m_name, 1);
    m_value = dashboard::textLabel(hoursText(entry.value), 14, QFont::Bold, colors::primary, this);
    layout->addWidget(m_value);
    setAccessibleName(QStringLiteral("%1: %2").arg(entry.label, m_value->text()));
}

QString LegendLine::valueText() const
{
    return m_value->text();
}

QString LegendLine::hoursText(double value)
{
    // Truncated first because number() with no decimals would round: 18.9 must give "18h", not
    // "19h".
    const double whole = std::trunc(value);
    return QString::number(whole, 'f', 0) + QLatin1Char('h');
}

void LegendLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    // Dividing by 2.0 keeps half pixels, so a height of 21 puts the dot at 4.5, exactly in the
    // middle.
    painter.drawEllipse(QRectF(0, (height() - dotSize) / 2.0, dotSize, dotSize));
}

} // namespace quillmark
