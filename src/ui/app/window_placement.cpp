/*
 * Chooses the window's opening rectangle, corrects it once shown, and stores it for the next
 * start. applyWindowPlacement reads the stored rectangle, has placeWindow fit it to the current
 * work areas with a guessed frame, and sets minimum size and geometry. After the first show,
 * keepWindowOnScreen repeats the fitting with the measured frame. Geometry is stored without the
 * frame, the form in which it is read back.
 */
#include "ui/app/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace quillmark {

namespace {

// How much of a remembered window must lie on a screen for it to be seen and grabbed there.
constexpr int visibleEnough = 100;

// Before the window manager has drawn a frame its size is not known: a title bar and thin borders.
constexpr QSize likelyFrame{16, 40};

QSettings placementSettings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quillmark"),
                     QStringLiteral("Quillmark"));
}

// `rect` moved (and first cut) so that it lies inside `area`.
QRect inside(QRect rect, const QRect &area)
{
    // The cut comes first because std::clamp needs a lower bound not above the upper one.
    // QRect::right() is left + width - 1, hence the + 1: a width of 300 in an area from 0 to 999
    // allows left up to 700.
    rect.setSize(rect.size().boundedTo(area.size()));
    rect.moveLeft(std::clamp(rect.left(), area.left(), area.right() - rect.width() + 1));
    rect.moveTop(std::clamp(rect.top(), area.top(), area.bottom() - rect.height() + 1));
    return rect;
}

// The primary screen goes first because placeWindow falls back to the first area, and prefers
// earlier ones for a window lying across two screens.
QList<QRect> workAreas()
{
    QList<QRect> areas;
    if (QScreen *primary = QGuiApplication::primaryScreen())
        areas.append(primary->availableGeometry());
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            areas.append(screen->availableGeometry());
    }
    return areas;
}

} // namespace

QSize minimumSizeOn(const QRect &area)
{
    // The floor is applied last, so it wins on a tiny area. An area of 900 x 500 gives 884 x 460.
    return designedMinimumSize.boundedTo(area.size() - likelyFrame).expandedTo(QSize(320, 240));
}

WindowPlacement placeWindow(const std::optional<WindowPlacement> &stored, const QList<QRect> &areas,
                            const QSize &frame)
{
    if (areas.isEmpty())
        return {QRect(QPoint(0, 0), designedWindowSize), false};
    // The frame: a border at the sides and the bottom, the title bar above.
    const int side = frame.width() / 2;
    // A frame of 16 x 40 gives a side of 8 and a title of 32, the bottom border being part of the
    // height.
    const int title = frame.height() - side;
    const auto withFrame = [&](const QRect &window) {
        return window.adjusted(-side, -title, side, side);
    };
    const auto withoutFrame = [&](const QRect &outer) {
        return outer.adjusted(side, title, -side, -side);
    };
    if (stored && stored->geometry.isValid()) {
        for (const QRect &area : areas) {
            const QRect seen = withFrame(stored->geometry).intersected(area);
            if (seen.width() >= visibleEnough && seen.height() >= visibleEnough)
                return {withoutFrame(inside(withFrame(stored->geometry), area)), stored->maximized};
        }
    }
    const QRect &primary = areas.first();
    // On a work area of 1366 x 728 the outer 1296 x 840 is cut to 1296 x 728, which leaves the
    // window itself 1280 x 688.
    QRect outer(QPoint(0, 0), (designedWindowSize + frame).boundedTo(primary.size()));
    outer.moveCenter(primary.center());
    return {withoutFrame(outer), false};
}

std::optional<WindowPlacement> loadWindowPlacement()
{
    QSettings settings = placementSettings();
    settings.beginGroup(QStringLiteral("window"));
    // A missing or unreadable value becomes a null rectangle, which is not valid.
    const QRect geometry = settings.value(QStringLiteral("geometry")).toRect();
    if (!geometry.isValid())
        return std::nullopt;
    return WindowPlacement{geometry, settings.value(QStringLiteral("maximized")).toBool()};
}

void saveWindowPlacement(const WindowPlacement &placement)
{
    QSettings settings = placementSettings();
    settings.beginGroup(QStringLiteral("window"));
    settings.setValue(QStringLiteral("geometry"), placement.geometry);
    settings.setValue(QStringLiteral("maximized"), placement.maximized);
}

bool applyWindowPlacement(QWidget *window)
{
    const WindowPlacement placement = placeWindow(loadWindowPlacement(), workAreas(), likelyFrame);
    if (QScreen *screen = QGuiApplication::screenAt(placement.geometry.center()))
        window->setMinimumSize(minimumSizeOn(screen->availableGeometry()));
    else if (QScreen *primary = QGuiApplication::primaryScreen())
        window->setMinimumSize(minimumSizeOn(primary->availableGeometry()));
    window->setGeometry(placement.geometry);
    // On another screen (another size, another scale factor) the minimum follows its work area.
    window->winId();
    // windowHandle() is null until the native window exists, which the winId() call forces before
    // the first show.
    if (QWindow *handle = window->windowHandle()) {
        QObject::connect(handle, &QWindow::screenChanged, window, [window](QScreen *screen) {
            if (screen)
                window->setMinimumSize(minimumSizeOn(screen->availableGeometry()));
        });
    }
    return placement.maximized;
}

void keepWindowOnScreen(QWidget *window)
{
    if (window->isMaximized() || window->isFullScreen() || !window->screen())
        return;
    const QRect area = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    if (area.contains(frame))
        return;
    const QSize margins = frame.size() - window->geometry().size();
    const QRect fitted = inside(frame, area);
    // resize() takes the size without the frame, while move() places the frame's corner, so the
    // margins come off the size only.
    window->resize((fitted.size() - margins).expandedTo(window->minimumSize()));
    window->move(fitted.topLeft());
}

void rememberWindowPlacement(const QWidget *window)
{
    const bool maximized = window->isMaximized();
    const QRect geometry = maximized ? window->normalGeometry() : window->geometry();
    // An invalid geometry is not written, so the placement stored earlier stays.
    if (geometry.isValid())
        saveWindowPlacement({geometry, maximized});
}

} // namespace quillmark
