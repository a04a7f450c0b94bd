#include "ui/widgets/shadow_effect.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QWidget>
#include <QtMath>
#include <algorithm>

// Qt's own blur, the one QGraphicsDropShadowEffect uses, exported by Qt Widgets.
Q_DECL_IMPORT void qt_blurImage(QPainter *painter, QImage &blurImage, qreal radius, bool quality,
                                bool alphaOnly, int transposed = 0);

namespace quillmark {

namespace {

// How far into the rounded rectangle a corner still changes the blurred shadow: past it, a row (or
// column) of the shadow is the same all along the edge, and a one-pixel strip can be stretched.
int cornerReach(qreal radius, qreal blur)
{
    return qCeil(radius + 3 * blur);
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
    // A wide blur runs on a copy half the size, scaled back up: a shadow that soft has no detail finer
    // than a few pixels, and the first frame, which makes every card's patch, stays quick. The blur
    // radius counts device pixels, as in Qt's drop shadow. The images carry no pixel ratio, so that
    // Qt's blur scales its half-size result back exactly (with a ratio it rounds odd sizes and
    // stretches the shadow by a pixel).
    const int shrink = std::clamp(int(blur / 12), 1, 2);
    const QSize small((device.width() + shrink - 1) / shrink, (device.height() + shrink - 1) / shrink);
    QImage shape(small, QImage::Format_ARGB32_Premultiplied);
    shape.fill(0);
    {
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(dpr / shrink, dpr / shrink);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(QRectF(QPointF(pad, pad), QSizeF(mask)), radius, radius);
    }
    QImage blurred(small, QImage::Format_ARGB32_Premultiplied);
    blurred.fill(0);
    {
        QPainter painter(&blurred);
        qt_blurImage(&painter, shape, blur / shrink, false, true);
    }
    QImage shadow(device, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(0);
    {
        QPainter painter(&shadow);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(0, 0, small.width() * shrink, small.height() * shrink), blurred);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(shadow.rect(), color);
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
    const qreal radius = std::min(m_cornerRadius, std::min(source.width(), source.height()) / 2.0);
    // Beyond twice the corners' reach the middle of the patch is stretched; a smaller side is blurred
    // whole, at its own size.
    const int reach = 2 * cornerReach(radius, m_blurRadius) + 1;
    const bool cutX = source.width() > reach;
    const bool cutY = source.height() > reach;
    const QSize mask(cutX ? reach : source.width(), cutY ? reach : source.height());
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    const Patch patch = shadowPatch(mask, radius, m_blurRadius, m_color, dpr, cutX, cutY);
    const int pad = qCeil(m_blurRadius);
    drawNinePatch(painter, source.translated(m_offset.toPoint()).adjusted(-pad, -pad, pad, pad), patch);
}

} // namespace quillmark
