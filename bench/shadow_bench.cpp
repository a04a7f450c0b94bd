// Speed of the card shadows: making a shadow's nine-patch (drawing the rounded shape, blurring it,
// colouring it) and drawing it once, as the first frame does for every kind of card, and drawing
// it again from the cache, as every later paint does.
//   shadow_bench [--benchmark_filter=...]

#include "ui/widgets/shadow_effect.h"

#include <QApplication>
#include <QImage>
#include <QPixmapCache>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct Shadow
{
    QSize size;
    qreal corner;
    qreal blur;
    QPointF offset;
    QColor color;
};

// The shadows the application uses: area cards, row cards and the round floating button.
const Shadow kShadows[] = {
    {{300, 240}, 16.5, 24, {0, 4}, QColor(13, 71, 161, 28)},
    {{600, 90}, 12.5, 10, {0, 2}, QColor(0, 0, 0, 40)},
    {{56, 56}, 56, 18, {0, 4}, QColor(0, 0, 0, 90)},
};

// A host with one empty widget that casts the shadow, and an image to render it into.
struct Scene
{
    Scene(const Shadow &shadow, qreal dpr)
        : image((shadow.size + QSize(80, 80)) * dpr, QImage::Format_ARGB32_Premultiplied)
    {
        host.resize(shadow.size + QSize(80, 80));
        auto *widget = new QWidget(&host);
        widget->setGeometry(QRect(QPoint(40, 40), shadow.size));
        widget->setGraphicsEffect(
            new quillmark::ShadowEffect(shadow.corner, shadow.blur, shadow.offset, shadow.color, widget));
        image.setDevicePixelRatio(dpr);
    }

    void render()
    {
        image.fill(Qt::white);
        host.render(&image);
    }

    QWidget host;
    QImage image;
};

void makeAndDraw(benchmark::State &state)
{
    const Shadow &shadow = kShadows[state.range(0)];
    Scene scene(shadow, qreal(state.range(1)));
    for (auto _ : state) {
        QPixmapCache::clear();
        scene.render();
        benchmark::DoNotOptimize(scene.image.constBits());
    }
}

void drawCached(benchmark::State &state)
{
    const Shadow &shadow = kShadows[state.range(0)];
    Scene scene(shadow, qreal(state.range(1)));
    scene.render();
    for (auto _ : state) {
        scene.render();
        benchmark::DoNotOptimize(scene.image.constBits());
    }
}

// Arguments: the shadow (0 area card, 1 row card, 2 floating button) and the device pixel ratio.
BENCHMARK(makeAndDraw)->ArgsProduct({{0, 1, 2}, {1, 2}})->Unit(benchmark::kMicrosecond);
BENCHMARK(drawCached)->ArgsProduct({{0, 1, 2}, {1, 2}})->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
