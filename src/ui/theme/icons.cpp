#include "ui/theme/icons.h"

#include "core/diagnostics.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QIconEngine>
#include <QLabel>
#include <QPainter>
#include <QWidget>

// The resource file lives in a static library: its initialiser has to be referenced by name, from
// the global namespace, or the linker leaves it out.
static void initIconFontResource()
{
    Q_INIT_RESOURCE(icons);
}

namespace quillmark {

namespace {

QColor colorFor(const QColor &color, QIcon::Mode mode)
{
    if (mode != QIcon::Disabled)
        return color;
    QColor faded = color;
    faded.setAlphaF(color.alphaF() * 0.38f);
    return faded;
}

class GlyphIconEngine : public QIconEngine
{
public:
    GlyphIconEngine(Glyph glyph, const QColor &color, int size, int gap)
        : m_glyph(glyph), m_color(color), m_size(size), m_gap(gap)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        Icons::paint(painter, glyphRect(rect), m_glyph, colorFor(m_color, mode));
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        if (m_gap > 0)
            return size;
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // `size` is in device pixels here: the caller then sets the pixel ratio on the result.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State, qreal) override
    {
        if (size.isEmpty())
            return {}; // a button squeezed to nothing during layout asks for an empty icon
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        Icons::paint(&painter, glyphRect(QRectF(QPointF(0, 0), size)), m_glyph, colorFor(m_color, mode));
        return pixmap;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {QSize(m_size + m_gap, m_size)};
    }

    QString key() const override { return QStringLiteral("quillmark-glyph"); }
    QIconEngine *clone() const override { return new GlyphIconEngine(m_glyph, m_color, m_size, m_gap); }
    QString iconName() override
    {
        return QStringLiteral("glyph-%1").arg(int(m_glyph), 4, 16, QLatin1Char('0'));
    }
    bool isNull() override { return false; }

private:
    // With a trailing gap the glyph is a square at the left, as high as the icon (the gap scales
    // with the icon when it is drawn larger or at a higher pixel ratio).
    QRectF glyphRect(const QRectF &rect) const
    {
        if (m_gap <= 0)
            return rect;
        const qreal scale = rect.width() / (m_size + m_gap);
        const qreal side = std::min(rect.height(), m_size * scale);
        return {rect.left(), rect.top() + (rect.height() - side) / 2, side, side};
    }

    Glyph m_glyph;
    QColor m_color;
    int m_size;
    int m_gap;
};

} // namespace

QString Icons::fontFamily()
{
    static const QString family = [] {
        initIconFontResource();
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/QuillmarkIcons.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty()) {
            diagnostic(QStringLiteral("Icon font could not be loaded"));
            return QStringLiteral("Quillmark Icons");
        }
        return families.first();
    }();
    return family;
}

QFont Icons::font(int pixelSize)
{
    QFont font(fontFamily());
    font.setPixelSize(std::max(1, pixelSize));
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QString Icons::text(Glyph glyph)
{
    return QString(QChar(char16_t(glyph)));
}

QIcon Icons::icon(Glyph glyph, const QColor &color, int size, int trailingGap)
{
    return QIcon(new GlyphIconEngine(glyph, color, size, std::max(0, trailingGap)));
}

QPixmap Icons::pixmap(Glyph glyph, const QColor &color, int size, qreal devicePixelRatio)
{
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const int side = qRound(size * ratio);
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        paint(&painter, QRectF(0, 0, side, side), glyph, color);
    }
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QPixmap Icons::pixmapFor(const QWidget *widget, Glyph glyph, const QColor &color, int size)
{
    return pixmap(glyph, color, size, widget ? widget->devicePixelRatioF() : 1.0);
}

void Icons::setLabelIcon(QLabel *label, Glyph glyph, const QColor &color, int size)
{
    label->setPixmap(pixmapFor(label, glyph, color, size));
    label->setFixedSize(size, size);
    label->setAlignment(Qt::AlignCenter);
}

void Icons::paint(QPainter *painter, const QRectF &rect, Glyph glyph, const QColor &color)
{
    const qreal side = std::min(rect.width(), rect.height());
    if (side <= 0)
        return;
    // The icon font draws each glyph in its em square: a glyph set in a font of pixel size N fills
    // an N x N square whose bottom edge lies on the baseline plus the descent.
    QFont font(fontFamily());
    font.setPixelSize(std::max(1, qRound(side)));
    font.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF metrics(font);
    const QString character = text(glyph);
    const qreal width = metrics.horizontalAdvance(character);
    const qreal x = rect.center().x() - width / 2;
    const qreal baseline = rect.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    painter->setFont(font);
    painter->setPen(color);
    painter->drawText(QPointF(x, baseline), character);
    painter->restore();
}

} // namespace quillmark
