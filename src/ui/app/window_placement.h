#pragma once

// Where the main window opens, and how large: on a laptop screen of 1366 x 768 with a taskbar the
// designed 1280 x 800 does not fit, and at a scale factor of 1.5 not even the smallest designed size
// does. The window opens at most as large as the work area of its screen (the screen less its
// taskbars and docks), centred on it, and never asks for a minimum larger than that work area. Its
// size, place and maximised state are kept between runs in the user's configuration folder (an INI
// file in the platform's per-user configuration location); a remembered place that lies on no
// screen now (a monitor unplugged) is ignored.

#include <QList>
#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

namespace quillmark {

// The size the pages are designed for, and the smallest they are laid out for.
inline constexpr QSize designedWindowSize{1280, 800};
inline constexpr QSize designedMinimumSize{960, 600};

struct WindowPlacement
{
    QRect geometry; // the window's own area, without the frame the window manager draws
    bool maximized = false;
    bool operator==(const WindowPlacement &) const = default;
};

// The smallest size asked for on a screen whose work area is `area`.
QSize minimumSizeOn(const QRect &area);

// Where the window opens on screens whose work areas are `areas` (the primary screen's first), with
// `frame` the room the window manager's frame takes around the window (left + right, top + bottom):
// - `stored`, when enough of it lies on one of the work areas to be seen and grabbed, cut to that
//   work area and moved inside it;
// - otherwise the designed size cut to the primary work area, centred on it.
WindowPlacement placeWindow(const std::optional<WindowPlacement> &stored, const QList<QRect> &areas,
                            const QSize &frame);

// The placement kept from the last run, if any (and readable).
std::optional<WindowPlacement> loadWindowPlacement();
// Keeps `placement` for the next run.
void saveWindowPlacement(const WindowPlacement &placement);

// Places `window` before it is first shown, from what was kept and the screens there are, and keeps
// its minimum within the work area of whatever screen it moves to. Returns whether it should open
// maximised.
bool applyWindowPlacement(QWidget *window);
// Moves a shown window whose frame reaches beyond its screen's work area back inside it (the frame
// is only known once the window manager has drawn it).
void keepWindowOnScreen(QWidget *window);
// Keeps `window`'s placement (its normal geometry while maximised) for the next run.
void rememberWindowPlacement(const QWidget *window);

} // namespace quillmark
