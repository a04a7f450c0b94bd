// Checks that every text the user reads stands out from what lies behind it, by the contrast ratio
// of WCAG 2.x at level AA: at least 4.5:1 for normal text and 3:1 for large text (24 px, or 18.66 px
// in bold). Placeholder text, disabled controls and icons are outside the rule.
//
// The real window is opened over the sample workspace and every page, dialog and notice is shown in
// turn. Each scene is painted into a paint device of our own whose paint engine draws everything
// but text into an image and writes down each text instead: its characters, font, colour and place.
// The colour of a text is thus the one it is really drawn in, whether it comes from the palette,
// a style sheet or a widget's own painting, and what lies behind it is read from the image painted
// without any text, cards, fills and the dialog barrier included.

#include "page_test_support.h"
#include "sample_window_fixture.h"
#include "support/temporary_home.h"
#include "support/test_main.h"
#include "ui/app/home_page.h"
#include "ui/app/main_window.h"
#include "ui/navigation/page_stack.h"
#include "ui/preview/pdf_preview_page.h"
#include "ui/preview/report_sheet.h"
#include "ui/settings/settings_page.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/widgets/date_picker.h"
#include "ui/widgets/modal_overlay.h"
#include "ui/widgets/notice_bar.h"
#include "ui/worklog/project_detail_page.h"
#include "ui/worklog/projects_page.h"
#include "ui/worklog/week_detail_page.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QGraphicsEffect>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>
#include <cmath>

using namespace quillmark;
using namespace quillmark::testing;

namespace {

// ---- WCAG 2.x contrast ----------------------------------------------------------------------

double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor &color)
{
    return 0.2126 * channel(color.red()) + 0.7152 * channel(color.green()) + 0.0722 * channel(color.blue());
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// `color` with its alpha (times `opacity`) laid over the opaque `background`.
QColor blend(const QColor &color, qreal opacity, const QColor &background)
{
    const double alpha = color.alphaF() * opacity;
    auto mix = [alpha](int top, int bottom) {
        return int(std::lround(top * alpha + bottom * (1 - alpha)));
    };
    return QColor(mix(color.red(), background.red()), mix(color.green(), background.green()),
                  mix(color.blue(), background.blue()));
}

// Text size in CSS pixels: one of the interface's logical units, 4/3 of a point.
double pixelSize(const QFont &font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 4.0 / 3.0;
}

bool isLargeText(const QFont &font)
{
    const double size = pixelSize(font);
    return size >= 24.0 || (font.weight() >= QFont::Bold && size >= 18.66);
}

// ---- A paint device that paints everything but text and writes the texts down ------------------

struct DrawnText
{
    QString text;
    QFont font;
    QColor color; // the pen, alpha included
    qreal opacity = 1;
    QRect area;               // in the image, cut to what the clip lets show
    QPointer<QWidget> widget; // the widget that drew it
};

class TextRecordingEngine : public QPaintEngine
{
public:
    explicit TextRecordingEngine(QImage *image) : QPaintEngine(QPaintEngine::AllFeatures), m_image(image) {}

    const QList<DrawnText> &texts() const { return m_texts; }

    bool begin(QPaintDevice *) override
    {
        // Every widget paints with a painter of its own, one after another.
        m_painter.begin(m_image);
        m_transform = QTransform();
        m_clipEnabled = false;
        m_clip = QPainterPath();
        m_appliedSystemClip = QRegion();
        m_opacity = 1;
        applyClip();
        return true;
    }

    bool end() override
    {
        m_painter.end();
        return true;
    }

    void updateState(const QPaintEngineState &state) override
    {
        const DirtyFlags flags = state.state();
        if (flags & DirtyTransform) {
            m_transform = state.transform();
            m_painter.setTransform(m_transform);
        }
        if (flags & DirtyPen) {
            m_pen = state.pen();
            m_painter.setPen(m_pen);
        }
        if (flags & DirtyBrush)
            m_painter.setBrush(state.brush());
        if (flags & DirtyBrushOrigin)
            m_painter.setBrushOrigin(state.brushOrigin());
        if (flags & DirtyBackground)
            m_painter.setBackground(state.backgroundBrush());
        if (flags & DirtyBackgroundMode)
            m_painter.setBackgroundMode(state.backgroundMode());
        if (flags & DirtyHints)
            m_painter.setRenderHints(state.renderHints(), true);
        if (flags & DirtyCompositionMode)
            m_painter.setCompositionMode(state.compositionMode());
        if (flags & DirtyOpacity) {
            m_opacity = state.opacity();
            m_painter.setOpacity(m_opacity);
        }
        bool clipChanged = false;
        if (flags & DirtyClipEnabled) {
            m_clipEnabled = state.isClipEnabled();
            clipChanged = true;
        }
        // Set after the flag above: a new clip with Qt::NoClip turns clipping off whatever it says.
        if (flags & DirtyClipRegion) {
            QPainterPath path;
            path.addRegion(state.clipRegion());
            setClip(m_transform.map(path), state.clipOperation());
            clipChanged = true;
        }
        if (flags & DirtyClipPath) {
            setClip(m_transform.map(state.clipPath()), state.clipOperation());
            clipChanged = true;
        }
        if (clipChanged)
            applyClip();
    }

    void drawRects(const QRectF *rects, int count) override
    {
        followSystemClip();
        m_painter.drawRects(rects, count);
    }
    void drawLines(const QLineF *lines, int count) override
    {
        followSystemClip();
        m_painter.drawLines(lines, count);
    }
    void drawEllipse(const QRectF &rect) override
    {
        followSystemClip();
        m_painter.drawEllipse(rect);
    }
    void drawPath(const QPainterPath &path) override
    {
        followSystemClip();
        m_painter.drawPath(path);
    }
    void drawPoints(const QPointF *points, int count) override
    {
        followSystemClip();
        m_painter.drawPoints(points, count);
    }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        followSystemClip();
        if (mode == PolylineMode)
            m_painter.drawPolyline(points, count);
        else
            m_painter.drawPolygon(points, count, mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    }
    void drawPixmap(const QRectF &target, const QPixmap &pixmap, const QRectF &source) override
    {
        followSystemClip();
        m_painter.drawPixmap(target, pixmap, source);
    }
    void drawImage(const QRectF &target, const QImage &image, const QRectF &source,
                   Qt::ImageConversionFlags) override
    {
        followSystemClip();
        m_painter.drawImage(target, image, source);
    }
    void drawTiledPixmap(const QRectF &target, const QPixmap &pixmap, const QPointF &offset) override
    {
        followSystemClip();
        m_painter.drawTiledPixmap(target, pixmap, offset);
    }

    void drawTextItem(const QPointF &origin, const QTextItem &item) override
    {
        followSystemClip();
        const QRectF logical(origin.x(), origin.y() - item.ascent(), item.width(),
                             item.ascent() + item.descent());
        QRectF area = m_transform.mapRect(logical);
        if (!m_deviceClip.isEmpty() || m_clipEnabled || !systemClip().isEmpty())
            area &= effectiveClip().boundingRect();
        area &= QRectF(m_image->rect());
        if (area.width() < 1 || area.height() < 1)
            return;
        // While a widget paints, its painter's device is the widget itself (redirected to us).
        QPaintDevice *device = painter() ? painter()->device() : nullptr;
        QWidget *widget =
            device && device->devType() == QInternal::Widget ? static_cast<QWidget *>(device) : nullptr;
        m_texts.append({item.text(), item.font(), m_pen.color(), m_opacity, area.toAlignedRect(), widget});
    }

    Type type() const override { return QPaintEngine::User; }

private:
    void setClip(const QPainterPath &devicePath, Qt::ClipOperation operation)
    {
        if (operation == Qt::NoClip) {
            m_clip = QPainterPath();
            m_clipEnabled = false;
        } else if (operation == Qt::IntersectClip && m_clipEnabled) {
            m_clip = m_clip.intersected(devicePath);
        } else {
            m_clip = devicePath;
            m_clipEnabled = true;
        }
    }

    // The system clip (the part of a widget that is painted) and the painter's clip, in the image.
    QPainterPath effectiveClip() const
    {
        QPainterPath clip;
        if (!systemClip().isEmpty())
            clip.addRegion(systemClip());
        else
            clip.addRect(QRectF(m_image->rect()));
        return m_clipEnabled ? clip.intersected(m_clip) : clip;
    }

    void followSystemClip()
    {
        if (systemClip() != m_appliedSystemClip)
            applyClip();
    }

    void applyClip()
    {
        m_appliedSystemClip = systemClip();
        m_deviceClip = effectiveClip();
        m_painter.setTransform(QTransform());
        m_painter.setClipPath(m_deviceClip);
        m_painter.setTransform(m_transform);
    }

    QImage *m_image;
    QPainter m_painter;
    QList<DrawnText> m_texts;
    QTransform m_transform;
    QPen m_pen;
    qreal m_opacity = 1;
    bool m_clipEnabled = false;
    QPainterPath m_clip;
    QPainterPath m_deviceClip;
    QRegion m_appliedSystemClip;
};

class TextRecordingDevice : public QPaintDevice
{
public:
    explicit TextRecordingDevice(QSize size)
        : m_image(size, QImage::Format_ARGB32_Premultiplied), m_engine(&m_image)
    {
        m_image.fill(Qt::magenta); // shows where nothing was painted
    }

    QPaintEngine *paintEngine() const override { return &m_engine; }
    const QImage &image() const { return m_image; }
    const QList<DrawnText> &texts() const { return m_engine.texts(); }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_image.width();
        case PdmHeight:
            return m_image.height();
        case PdmWidthMM:
            return qRound(m_image.width() * 25.4 / 96);
        case PdmHeightMM:
            return qRound(m_image.height() * 25.4 / 96);
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            // Metrics of later Qt versions are derived from the ones above.
            return QPaintDevice::metric(metric);
        }
    }

private:
    QImage m_image;
    mutable TextRecordingEngine m_engine;
};

// The colour that covers most of `area` of `image`: what lies behind a text there.
QColor dominantColor(const QImage &image, const QRect &area)
{
    QHash<QRgb, int> counts;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y)];
    }
    QRgb best = 0;
    int bestCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > bestCount) {
            best = it.key();
            bestCount = it.value();
        }
    }
    return QColor::fromRgb(best);
}

// The visible widget drawn topmost at `point` of `window`.
QWidget *widgetAt(QWidget *window, QPoint point)
{
    QWidget *found = window;
    for (bool descended = true; descended;) {
        descended = false;
        const QObjectList children = found->children();
        for (auto it = children.crbegin(); it != children.crend(); ++it) {
            auto *child = qobject_cast<QWidget *>(*it);
            if (!child || !child->isVisible() || child->isWindow())
                continue;
            if (QRect(child->mapTo(window, QPoint()), child->size()).contains(point)) {
                found = child;
                descended = true;
                break;
            }
        }
    }
    return found;
}

bool isPlaceholder(QWidget *widget, const QString &text)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *line = qobject_cast<QLineEdit *>(w))
            return line->text().isEmpty() && !line->placeholderText().isEmpty() &&
                   line->placeholderText().contains(text.trimmed());
        if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
            return plain->toPlainText().isEmpty() && !plain->placeholderText().isEmpty() &&
                   plain->placeholderText().contains(text.trimmed());
        if (auto *rich = qobject_cast<QTextEdit *>(w))
            return rich->toPlainText().isEmpty() && !rich->placeholderText().isEmpty() &&
                   rich->placeholderText().contains(text.trimmed());
    }
    return false;
}

struct Finding
{
    QString text;
    QColor foreground;
    QColor background;
    double ratio;
    double required;
    QString widgetClass;
    QString where;
    QPointer<QWidget> widget;
};

QString colorName(const QColor &color)
{
    return color.name(QColor::HexRgb).toUpper();
}

// Paints a red text on a yellow band of its own, as the widgets with their own painting do.
class PaintedText : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0xFF, 0xEB, 0x3B));
        painter.setPen(QColor(0xC6, 0x28, 0x28));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Painted"));
    }
};

// Paints `window` with the recording device and measures every text on view.
QList<Finding> measureTexts(QWidget *window)
{
    // Shadows are painted from a picture of the widget, which would hide its texts from the
    // recording; they lie outside the widgets and do not change what is behind a text.
    QList<QGraphicsEffect *> effects;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (widget->graphicsEffect() && widget->graphicsEffect()->isEnabled()) {
            effects.append(widget->graphicsEffect());
            widget->graphicsEffect()->setEnabled(false);
        }
    }
    TextRecordingDevice device(window->size());
    window->render(&device);
    for (QGraphicsEffect *effect : effects)
        effect->setEnabled(true);

    QList<Finding> findings;
    for (const DrawnText &drawn : device.texts()) {
        if (drawn.font.family() == Icons::fontFamily() || drawn.text.trimmed().isEmpty())
            continue;
        if (drawn.color.alpha() == 0)
            continue;
        QWidget *widget = drawn.widget;
        if (!widget)
            continue;
        // A text covered by another widget (the page under a dialog's barrier, a dialog under
        // the date picker) is not on view.
        QWidget *onTop = widgetAt(window, drawn.area.center());
        if (onTop != widget && !onTop->isAncestorOf(widget) && !widget->isAncestorOf(onTop))
            continue;
        if (!widget->isEnabled() || isPlaceholder(widget, drawn.text))
            continue;
        const QColor background = dominantColor(device.image(), drawn.area);
        const QColor foreground = blend(drawn.color, drawn.opacity, background);
        findings.append(
            {drawn.text, foreground, background, contrastRatio(foreground, background),
             isLargeText(drawn.font) ? 3.0 : 4.5, QString::fromLatin1(widget->metaObject()->className()),
             QStringLiteral("%1 \"%2\", %3 px%4")
                 .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName())
                 .arg(pixelSize(drawn.font))
                 .arg(drawn.font.weight() >= QFont::Bold ? QStringLiteral(" bold") : QString()),
             widget});
    }
    return findings;
}

} // namespace

class TestContrast : public QObject, private SampleWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }

    void init() { makeHome(false); }

    void cleanup() { closeWindowAndHome(); }

    void ratioFollowsTheFormula_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("same colour") << QColor(0x0D, 0x47, 0xA1) << QColor(0x0D, 0x47, 0xA1) << 1.0;
        QTest::newRow("#777 on white") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.478;
        QTest::newRow("white on #767676") << QColor(Qt::white) << QColor(0x76, 0x76, 0x76) << 4.542;
    }

    void ratioFollowsTheFormula()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        QVERIFY2(std::abs(contrastRatio(a, b) - ratio) < 0.005,
                 qPrintable(QString::number(contrastRatio(a, b))));
        QCOMPARE(contrastRatio(a, b), contrastRatio(b, a));
    }

    // The recording on a small window of known colours: style sheet colours, a translucent text
    // and a widget's own painting are read as drawn; a disabled button, a placeholder and a text
    // covered by another widget are left out.
    void recordingReadsTheColoursDrawn()
    {
        QWidget window;
        window.setObjectName(QStringLiteral("fixture"));
        window.setAttribute(Qt::WA_StyledBackground);
        window.setStyleSheet(QStringLiteral("QWidget#fixture { background: #123456; }"));
        window.resize(480, 200);
        auto place = [](QWidget *widget, int x, int y, int width, int height) {
            widget->setGeometry(x, y, width, height);
            return widget;
        };
        place(new QLabel(QStringLiteral("Readable"), &window), 10, 10, 200, 30)
            ->setStyleSheet(QStringLiteral("color: #ABCDEF;"));
        place(new QLabel(QStringLiteral("Faded"), &window), 10, 50, 200, 30)
            ->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 128);"));
        place(new QPushButton(QStringLiteral("Off"), &window), 10, 90, 100, 30)->setEnabled(false);
        auto *field = static_cast<QLineEdit *>(place(new QLineEdit(&window), 10, 130, 200, 30));
        field->setPlaceholderText(QStringLiteral("Type here"));
        place(new QLabel(QStringLiteral("Covered"), &window), 250, 10, 200, 30);
        auto *cover = place(new QWidget(&window), 240, 0, 230, 60);
        cover->setAutoFillBackground(true);
        place(new PaintedText(&window), 250, 100, 200, 60);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QMap<QString, Finding> byText;
        for (const Finding &finding : measureTexts(&window))
            byText.insert(finding.text, finding);
        QCOMPARE(byText.keys(), QStringList({"Faded", "Painted", "Readable"}));
        QCOMPARE(colorName(byText["Readable"].foreground), QStringLiteral("#ABCDEF"));
        QCOMPARE(colorName(byText["Readable"].background), QStringLiteral("#123456"));
        // White at 128/255 over (18, 52, 86).
        const QColor faded = byText["Faded"].foreground;
        QVERIFY2(std::abs(faded.red() - 137) <= 1 && std::abs(faded.green() - 154) <= 1 &&
                     std::abs(faded.blue() - 171) <= 1,
                 qPrintable(colorName(faded)));
        QCOMPARE(colorName(byText["Painted"].foreground), QStringLiteral("#C62828"));
        QCOMPARE(colorName(byText["Painted"].background), QStringLiteral("#FFEB3B"));
    }

    // A control that takes the focus by Tab shows it: with the focus, a mark at least as long as
    // the control's width and height together (a one-pixel ring is twice that) changes colour by
    // 3:1 or more, or takes a colour of 3:1 or more against the background around the control.
    void everyFocusIsVisible_data()
    {
        QTest::addColumn<QString>("scene");
        for (const char *scene :
             {"dashboard", "projects", "settings", "project page", "week page", "project settings dialog",
              "add day entry dialog", "date picker", "delete day dialog", "report preview"})
            QTest::newRow(scene) << QString::fromLatin1(scene);
    }

    void everyFocusIsVisible()
    {
        QFETCH(QString, scene);
        copySampleWorkspace(*m_home);
        QVERIFY(showWindow());
        openScene(scene);
        settle();
        ModalOverlay *overlay = ModalOverlay::topmost(m_window.get());
        QWidget *scope = overlay ? overlay->card() : m_window.get();
        QStringList unseen;
        for (QWidget *control : scope->findChildren<QWidget *>()) {
            if (!control->isVisible() || !(control->focusPolicy() & Qt::TabFocus) || !control->isEnabled() ||
                control->focusProxy())
                continue;
            // Scrolled out of view, or under the part of a scroll area that does not show it.
            const QRect shown = control->visibleRegion().boundingRect();
            if (shown.width() < 8 || shown.height() < 8)
                continue;
            QRect area(control->mapTo(m_window.get(), QPoint()), control->size());
            area = area.adjusted(-3, -3, 3, 3) & m_window->rect();
            if (area.width() < 8 || area.height() < 8)
                continue;
            QWidget *away = overlay ? overlay->card() : m_window.get();
            away->setFocus(Qt::OtherFocusReason);
            settle();
            const QImage without = m_window->grab(area).toImage();
            control->setFocus(Qt::TabFocusReason);
            settle();
            const QImage with = m_window->grab(area).toImage();
            const QColor background = without.pixelColor(1, 1);
            int changed = 0;
            for (int y = 0; y < without.height(); ++y) {
                for (int x = 0; x < without.width(); ++x) {
                    const QColor now = with.pixelColor(x, y);
                    const double change = contrastRatio(without.pixelColor(x, y), now);
                    if (change >= 3.0 || (change >= 1.3 && contrastRatio(now, background) >= 3.0))
                        ++changed;
                }
            }
            const int needed = int(without.width() / without.devicePixelRatio()) +
                               int(without.height() / without.devicePixelRatio());
            const double scale = without.devicePixelRatio() * without.devicePixelRatio();
            if (changed / scale < needed)
                unseen.append(QStringLiteral("%1 %2 (%3 of %4 px)")
                                  .arg(QString::fromLatin1(control->metaObject()->className()),
                                       control->accessibleName())
                                  .arg(int(changed / scale))
                                  .arg(needed));
        }
        QVERIFY2(unseen.isEmpty(), qPrintable(unseen.join(QStringLiteral("; "))));
    }

    void everyTextIsReadable_data()
    {
        QTest::addColumn<QString>("scene");
        for (const char *scene : {"dashboard",
                                  "empty dashboard",
                                  "projects",
                                  "empty projects",
                                  "settings",
                                  "settings errors",
                                  "project page",
                                  "empty project page",
                                  "week page",
                                  "new project dialog",
                                  "delete project dialog",
                                  "delete week dialog",
                                  "project settings dialog",
                                  "date picker",
                                  "add day entry dialog",
                                  "edit day entry dialog",
                                  "week details dialog",
                                  "delete day dialog",
                                  "report preview",
                                  "notice",
                                  "black notice"})
            QTest::newRow(scene) << QString::fromLatin1(scene);
    }

    void everyTextIsReadable()
    {
        QFETCH(QString, scene);
        if (!scene.startsWith(QLatin1String("empty")))
            copySampleWorkspace(*m_home);
        // Tall enough that the pages show nearly all of their content without scrolling.
        QVERIFY(showWindow({1280, 1400}));
        openScene(scene);
        settle();

        const QList<Finding> findings = measureTexts(m_window.get());
        QVERIFY2(!findings.isEmpty(), "no text found");
        // Every label and button with a text on view was measured: a text that the recording
        // missed would go unchecked.
        QSet<QWidget *> measured;
        for (const Finding &finding : findings)
            measured.insert(finding.widget);
        ModalOverlay *overlay = ModalOverlay::topmost(m_window.get());
        QWidget *scope = overlay ? overlay->card() : m_window.get();
        QStringList missed;
        for (QWidget *widget : scope->findChildren<QWidget *>()) {
            const auto *label = qobject_cast<QLabel *>(widget);
            const auto *button = qobject_cast<QAbstractButton *>(widget);
            const QString text = label ? label->text() : button ? button->text() : QString();
            if (text.trimmed().isEmpty() || !widget->isVisible() || !widget->isEnabled() ||
                widget->visibleRegion().isEmpty())
                continue;
            if (!measured.contains(widget))
                missed.append(QStringLiteral("%1 \"%2\": %3")
                                  .arg(QString::fromLatin1(widget->metaObject()->className()),
                                       widget->objectName(), text.left(40)));
        }
        QVERIFY2(missed.isEmpty(),
                 qPrintable(QStringLiteral("not measured: ") + missed.join(QStringLiteral("; "))));
        // QUILLMARK_CONTRAST_TABLE=1 prints every text with its colours, for a look at the whole.
        if (qEnvironmentVariableIntValue("QUILLMARK_CONTRAST_TABLE")) {
            for (const Finding &finding : findings)
                qInfo().noquote() << QStringLiteral("%1 | %2 on %3 | %4:1 (needs %5) | %6")
                                         .arg(finding.text.left(40), colorName(finding.foreground),
                                              colorName(finding.background))
                                         .arg(finding.ratio, 0, 'f', 2)
                                         .arg(finding.required, 0, 'f', 1)
                                         .arg(finding.where);
        }
        QStringList failures;
        for (const Finding &finding : findings) {
            if (finding.ratio >= finding.required || described(finding))
                continue;
            const QString line =
                QStringLiteral("\"%1\" %2 on %3: %4:1, needs %5:1 (%6)")
                    .arg(finding.text.left(40), colorName(finding.foreground), colorName(finding.background),
                         QString::number(finding.ratio, 'f', 2), QString::number(finding.required, 'f', 1),
                         finding.where);
            failures.append(line);
        }
        failures.removeDuplicates();
        QVERIFY2(failures.isEmpty(),
                 qPrintable(QStringLiteral("\n  ") + failures.join(QStringLiteral("\n  "))));
    }

private:
    struct Shortfall
    {
        QColor foreground;
        QColor background;
        const char *widgetClass; // where it is drawn: the shortfall is accepted only there
    };

    // Colours that the product's description lays down and that fall short of AA. They are kept as
    // described.
    static bool described(const Finding &finding)
    {
        static const Shortfall shortfalls[] = {
            // The report preview shows the header labels in the report's grey (158, 158, 158) at
            // size 22, as the PDF does: 2.7:1.
            {QColor(0x9E, 0x9E, 0x9E), QColor(Qt::white), "quillmark::SheetText"},
            // Its hours badge is blue (33, 150, 243) bold 22 on the day card's translucent grey
            // (160, 160, 160 at 160/255 over the white sheet): 1.8:1.
            {QColor(0x21, 0x96, 0xF3), QColor(0xC3, 0xC3, 0xC3), "quillmark::PreviewDayCard"},
        };
        return matches(shortfalls, finding);
    }

    template <std::size_t N> static bool matches(const Shortfall (&shortfalls)[N], const Finding &finding)
    {
        return std::any_of(std::begin(shortfalls), std::end(shortfalls), [&finding](const Shortfall &s) {
            return s.foreground == finding.foreground && s.background == finding.background &&
                   finding.widgetClass == QLatin1String(s.widgetClass);
        });
    }

    // The scenes of this test beyond the shared ones.
    void openScene(const QString &scene)
    {
        HomePage *home = m_window->homePage();
        if (scene == QLatin1String("empty dashboard")) {
            SampleWindowFixture::openScene(QStringLiteral("dashboard"));
        } else if (scene == QLatin1String("empty projects")) {
            SampleWindowFixture::openScene(QStringLiteral("projects"));
        } else if (scene == QLatin1String("settings errors")) {
            home->setSelectedIndex(HomePage::Settings);
            settle();
            // Empty text fields and a save: each field shows its message.
            for (QLineEdit *field : home->currentPage()->findChildren<QLineEdit *>())
                field->clear();
            auto *save =
                home->currentPage()->findChild<QPushButton *>(QStringLiteral("saveConfigurationButton"));
            QVERIFY(save);
            QTest::mouseClick(save, Qt::LeftButton);
        } else if (scene == QLatin1String("empty project page")) {
            QVERIFY(writeBytes(m_home->projects() + QStringLiteral("/Blank.json"),
                               "{\n  \"projectName\": \"Blank\",\n  \"entries\": []\n}"));
            openProject(QStringLiteral("Blank"));
        } else if (scene == QLatin1String("notice")) {
            home->setSelectedIndex(HomePage::Projects);
            showNotice(m_window.get(), QStringLiteral("Project already exists"));
        } else if (scene == QLatin1String("black notice")) {
            home->setSelectedIndex(HomePage::Dashboard);
            showNotice(m_window.get(), QStringLiteral("Attendance registered! Streak advanced."), 2000,
                       QColor(Qt::black));
        } else {
            SampleWindowFixture::openScene(scene);
        }
    }
};

QUILLMARK_WIDGET_TEST_MAIN(TestContrast)
#include "test_contrast.moc"
