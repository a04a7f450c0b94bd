#include "ui/widgets/toggle_switch.h"

#include "ui/theme/app_theme.h"

#include <QPainter>

namespace quillmark {

namespace {
const QColor switchTrackOn{0xB3, 0xE5, 0xFC}; // light blue under the dark-blue knob
const QColor switchKnobOff{0xB0, 0xBE, 0xC5};
const QColor switchTrackOff{0xEC, 0xEF, 0xF1};
const QColor greyBlue{0x54, 0x6E, 0x7A}; // the focus ring of a switch that is off
// Room around the knob for the focus and hover halo.
constexpr int halo = 10;
} // namespace

ToggleSwitch::ToggleSwitch(const QString &accessibleName, QWidget *parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setAccessibleName(accessibleName);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ToggleSwitch::sizeHint() const
{
    return {trackWidth + 2 * halo, knobDiameter + 2 * halo};
}

QRectF ToggleSwitch::trackRect() const
{
    const QPointF centre = QRectF(rect()).center();
    return {centre.x() - trackWidth / 2.0, centre.y() - trackHeight / 2.0, qreal(trackWidth),
            qreal(trackHeight)};
}

QRectF ToggleSwitch::knobRect() const
{
    // The knob's centre sits over the centre of the track's rounded end on the side of the state,
    // so the knob stands out a little beyond the track.
    const QRectF track = trackRect();
    const qreal endCentre = trackHeight / 2.0;
    const qreal centreX = isChecked() ? track.right() - endCentre : track.left() + endCentre;
    const qreal radius = knobDiameter / 2.0;
    return {centreX - radius, track.center().y() - radius, qreal(knobDiameter), qreal(knobDiameter)};
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    const bool on = isChecked();
    QColor track = on ? switchTrackOn : switchTrackOff;
    QColor knob = on ? colors::primary : switchKnobOff;
    if (!isEnabled()) {
        track.setAlphaF(0.5);
        knob.setAlphaF(0.5);
    }

    const QRectF trackArea = trackRect();
    painter.setBrush(track);
    painter.drawRoundedRect(trackArea, trackHeight / 2.0, trackHeight / 2.0);

    const QRectF knobArea = knobRect();
    if (hasFocus() || m_hovered || isDown()) {
        QColor ring = on ? colors::primary : greyBlue;
        ring.setAlpha(hasFocus() ? 56 : 28);
        painter.setBrush(ring);
        painter.drawEllipse(knobArea.center(), knobDiameter / 2.0 + 7, knobDiameter / 2.0 + 7);
    }
    if (hasFocus()) {
        // The keyboard focus also draws a solid ring round the halo, seen on the white card.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(colors::primary, 2));
        painter.drawEllipse(knobArea.center(), knobDiameter / 2.0 + 7, knobDiameter / 2.0 + 7);
        painter.setPen(Qt::NoPen);
    }
    // A soft shadow under the knob, then the knob.
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawEllipse(knobArea.translated(0, 1));
    painter.setBrush(knob);
    painter.drawEllipse(knobArea);
}

bool ToggleSwitch::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

void ToggleSwitch::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ToggleSwitch::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace quillmark
