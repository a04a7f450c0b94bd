#include "ui/widgets/shadow_effect.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QWidget>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace quillmark {

namespace {

// How far into the rounded rectangle a corner still changes the blurred shadow: past it, a row (or
// column) of the shadow is the same all along the edge, and a one-pixel strip can be stretched.
int cornerReach(qreal radius, qreal blur)
{
    return qCeil(radius + 3 * blur);
}

// Blurs `count` pixels `stride` pixels apart in place: an exponential smoothing run forwards and
// then backwards, so that each pixel spreads evenly to both sides, its weight falling by the factor
// `keep` per pixel. The pixels are black, premultiplied: the alpha in the top byte is all they hold.
// `row` is scratch space.
void blurLine(quint32 *first, int count, qsizetype stride, float keep, std::vector<float> &row)
{
    row.resize(std::size_t(count));
    float z = float(first[0] >> 24);
    for (int i = 0; i < count; ++i) {
        const float alpha = float(first[i * stride] >> 24);
        z = alpha + keep * (z - alpha);
        row[std::size_t(i)] = z;
    }
    z = row[std::size_t(count - 1)];
    for (int i = count - 1; i >= 0; --i) {
        z = row[std::size_t(i)] + keep * (z - row[std::size_t(i)]);
        first[i * stride] = quint32(z + 0.5f) << 24;
    }
}

// Blurs a black shape on a transparent image by `radius` pixels: rows, then columns. A pixel's
// weight falls to a tenth over a third of the radius plus one pixel; the shadow then spreads as far
// as Qt's drop shadow of the same radius, which the cards were designed with.
void blurShape(QImage &image, qreal radius)
{
    const float keep = std::exp(-2.3f / float(radius / 3 + 1));
    auto *pixels = reinterpret_cast<quint32 *>(image.bits());
    const qsizetype stride = image.bytesPerLine() / 4;
    std::vector<float> row;
    for (int y = 0; y < image.height(); ++y)
        blurLine(pixels + y * stride, image.width(), 1, keep, row);
    for (int x = 0; x < image.width(); ++x)
        blurLine(pixels + x, image.height(), stride, keep, row);
}

struct Patch
{
    QPixmap pixmap;
    QMargins margins; // in the pixmap's logical pixels
};

// The blurred shadow of a rounded rectangle of `mask` logical pixels, padded by the blur on every
// side, with the margins that cut it into a nine-patch.
Patch shadowPatch(const QSize &mask, qreal radius, qreal blur, const QColor &color, qreal dpr, bool cutX,
                  bool cutY)
{
    const int pad = qCeil(blur);
    const QSize logical = mask + QSize(2 * pad, 2 * pad);
    const auto halves = [](int size, bool cut, int pad) {
        // Cut: the one-pixel strip in the middle is stretched; not cut: the patch is drawn whole.
        const int first = cut ? pad + (size - 2 * pad - 1) / 2 : size / 2;
        const int second = cut ? size - first - 1 : size - first;
        return std::pair{first, second};
    };
    const auto [left, right] = halves(logical.width(), cutX, pad);
    const auto [top, bottom] = halves(logical.height(), cutY, pad);
    const QMargins margins(left, top, right, bottom);

    const QString key = QStringLiteral("quillmark-shadow:%1x%2:%3:%4:%5:%6")
                            .arg(mask.width())
                            .arg(mask.height())
                            .arg(radius)
                            .arg(blur)
                            .arg(color.rgba(), 0, 16)
                            .arg(dpr);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return {pixmap, margins};

    const QSize device(qCeil(logical.width() * dpr), qCeil(logical.height() * dpr));
    // The blur runs on a copy a half or a quarter of the size, scaled back up: a shadow that soft has
    // no detail finer than a few pixels, and the first frame, which makes every card's patch, stays
    // quick. The blur radius counts device pixels, as in Qt's drop shadow.
    int shrink = std::clamp(int(blur / 12), 1, 2);
    if (blur / shrink >= 4)
        shrink *= 2;
    const QSize small((device.width() + shrink - 1) / shrink, (device.height() + shrink - 1) / shrink);
    // The small copy may cover a few device pixels more than the patch; they are split evenly between
    // both sides, so that both edges of the shape fall alike on its pixel grid and the shadow comes
    // out the same on the left and the right.
    const QPointF inset((small.width() * shrink - device.width()) / 2.0,
                        (small.height() * shrink - device.height()) / 2.0);
    QImage shape(small, QImage::Format_ARGB32_Premultiplied);
    shape.fill(0);
    {
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(1.0 / shrink, 1.0 / shrink);
        painter.translate(inset);
        painter.scale(dpr, dpr);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(QRectF(QPointF(pad, pad), QSizeF(mask)), radius, radius);
    }
    if (blur > 0)
        blurShape(shape, blur / shrink);
    {
        // Coloured while small: the same as colouring the patch after scaling, for fewer pixels.
        QPainter painter(&shape);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(shape.rect(), color);
    }
    QImage shadow(device, QImage::Format_ARGB32_Premultiplied);
    {
        // The scaled copy covers the whole patch, so nothing needs clearing first.
        QPainter painter(&shadow);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(-inset, QSizeF(small * shrink)), shape);
    }
    shadow.setDevicePixelRatio(dpr);
    pixmap = QPixmap::fromImage(std::move(shadow));
    QPixmapCache::insert(key, pixmap);
    return {pixmap, margins};
}

// Draws the patch over `target`: the corners as they are, the edges and the middle stretched.
void drawNinePatch(QPainter *painter, const QRect &target, const Patch &patch)
{
    const qreal dpr = patch.pixmap.devicePixelRatio();
    const QMargins &m = patch.margins;
    const qreal targetX[] = {qreal(target.left()), qreal(target.left() + m.left()),
                             qreal(target.left() + target.width() - m.right()),
                             qreal(target.left() + target.width())};
    const qreal targetY[] = {qreal(target.top()), qreal(target.top() + m.top()),
                             qreal(target.top() + target.height() - m.bottom()),
                             qreal(target.top() + target.height())};
    const qreal width = patch.pixmap.width();
    const qreal height = patch.pixmap.height();
    const qreal sourceX[] = {0, m.left() * dpr, width - m.right() * dpr, width};
    const qreal sourceY[] = {0, m.top() * dpr, height - m.bottom() * dpr, height};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QRectF to(QPointF(targetX[column], targetY[row]),
                            QPointF(targetX[column + 1], targetY[row + 1]));
            const QRectF from(QPointF(sourceX[column], sourceY[row]),
                              QPointF(sourceX[column + 1], sourceY[row + 1]));
            if (to.isEmpty() || from.isEmpty())
                continue;
            painter->drawPixmap(to, patch.pixmap, from);
        }
    }
}

} // namespace

ShadowEffect::ShadowEffect(qreal cornerRadius, qreal blurRadius, const QPointF &offset, const QColor &color,
                           QObject *parent)
    : QGraphicsEffect(parent), m_cornerRadius(cornerRadius), m_blurRadius(blurRadius), m_offset(offset),
      m_color(color)
{
}

ShadowEffect::~ShadowEffect()
{
    // A widget deletes its children, this effect among them, before it has its parent repaint what
    // it covered, and by then it has no effect to say how far its shadow reached: only its bare
    // rectangle would be repainted, leaving the shadow round an empty card on the screen. The
    // shadow's reach is repainted here. (When the effect is replaced or the widget hidden, Qt
    // repaints that reach itself.)
    const auto *widget = qobject_cast<const QWidget *>(parent());
    if (widget && widget->graphicsEffect() == this && widget->isVisible() && widget->parentWidget())
        widget->parentWidget()->update(boundingRectFor(QRectF(widget->geometry())).toAlignedRect());
}

QRectF ShadowEffect::boundingRectFor(const QRectF &rect) const
{
    return rect.united(
        rect.translated(m_offset).adjusted(-m_blurRadius, -m_blurRadius, m_blurRadius, m_blurRadius));
}

void ShadowEffect::draw(QPainter *painter)
{
    const QRect source = sourceBoundingRect(Qt::LogicalCoordinates).toAlignedRect();
    if (!source.isEmpty() && m_color.alpha() > 0)
        paintShadow(painter, source);

    // Where effects nest (a row inside a card area), Qt gives the inner one a painter it cannot draw
    // its source on directly: both then draw the widget into a pixmap first, as Qt's effects do.
    // Otherwise the widget is drawn straight onto the painter, only where it is repainted.
    const auto *widget = qobject_cast<const QWidget *>(parent());
    bool nested = false;
    if (widget) {
        for (const QWidget *above = widget->parentWidget(); above && !nested; above = above->parentWidget())
            nested = above->graphicsEffect() && above->graphicsEffect()->isEnabled();
        const QList<QWidget *> children = widget->findChildren<QWidget *>();
        for (qsizetype i = 0; i < children.size() && !nested; ++i)
            nested = children.at(i)->graphicsEffect() && children.at(i)->graphicsEffect()->isEnabled();
    }
    if (!nested) {
        drawSource(painter);
        return;
    }
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
    painter->save();
    painter->setWorldTransform(QTransform());
    painter->drawPixmap(offset, pixmap);
    painter->restore();
}

void ShadowEffect::paintShadow(QPainter *painter, const QRect &source) const
{
    paintRoundedShadow(painter, source, m_cornerRadius, m_blurRadius, m_offset, m_color);
}

void paintRoundedShadow(QPainter *painter, const QRect &source, qreal cornerRadius, qreal blurRadius,
                        const QPointF &offset, const QColor &color)
{
    const qreal radius = std::min(cornerRadius, std::min(source.width(), source.height()) / 2.0);
    // Beyond twice the corners' reach the middle of the patch is stretched; a smaller side is blurred
    // whole, at its own size.
    const int reach = 2 * cornerReach(radius, blurRadius) + 1;
    const bool cutX = source.width() > reach;
    const bool cutY = source.height() > reach;
    const QSize mask(cutX ? reach : source.width(), cutY ? reach : source.height());
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    const Patch patch = shadowPatch(mask, radius, blurRadius, color, dpr, cutX, cutY);
    const int pad = qCeil(blurRadius);
    drawNinePatch(painter, source.translated(offset.toPoint()).adjusted(-pad, -pad, pad, pad), patch);
}

ShadowBackdrop::ShadowBackdrop(QWidget *target, qreal cornerRadius, qreal blurRadius, const QPointF &offset,
                               const QColor &color)
    : QWidget(target->parentWidget()), m_target(target), m_cornerRadius(cornerRadius),
      m_blurRadius(blurRadius), m_offset(offset), m_color(color)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    target->installEventFilter(this);
    connect(target, &QObject::destroyed, this, [this] {
        hide();
        deleteLater();
    });
    follow();
}

QMargins ShadowBackdrop::reach() const
{
    const int pad = qCeil(m_blurRadius);
    return {pad + qCeil(std::max<qreal>(0, -m_offset.x())), pad + qCeil(std::max<qreal>(0, -m_offset.y())),
            pad + qCeil(std::max<qreal>(0, m_offset.x())), pad + qCeil(std::max<qreal>(0, m_offset.y()))};
}

void ShadowBackdrop::follow()
{
    if (!m_target)
        return;
    if (parentWidget() != m_target->parentWidget()) {
        setParent(m_target->parentWidget());
        if (!parentWidget())
            return;
    }
    setGeometry(m_target->geometry().marginsAdded(reach()));
    stackUnder(m_target);
    setVisible(!m_target->isHidden() && parentWidget());
}

bool ShadowBackdrop::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::ParentChange:
        case QEvent::ZOrderChange:
            if (!m_following) {
                m_following = true;
                follow();
                m_following = false;
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ShadowBackdrop::paintEvent(QPaintEvent *)
{
    if (!m_target || m_color.alpha() == 0)
        return;
    QPainter painter(this);
    const QMargins margins = reach();
    paintRoundedShadow(&painter, rect().marginsRemoved(margins), m_cornerRadius, m_blurRadius, m_offset,
                       m_color);
}

} // namespace quillmark
