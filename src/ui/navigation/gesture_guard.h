#pragma once

// Keeps the rest of the gesture that opened a page away from that page. A page opens on the
// release of a click (or on a key press); the second click of a double-click, or the repeats of a
// key held down, then arrive at whatever lies under the pointer or holds the focus on the new page,
// and would act there (open a week, press a bin) although the user never aimed at it.
//
// Guarding a page swallows, for that page and its children only:
// - mouse presses and double-clicks that come within the platform's double-click interval of the
//   click that opened the page (by the events' own time stamps) and within its double-click
//   distance of where that click was, with their releases; a press elsewhere acts at once;
// - repeats of a key held down when the page opened, until a key is released or pressed anew.
// The guard ends by itself once both have passed.

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace quillmark {

class GestureGuard : public QObject
{
    Q_OBJECT
public:
    // Starts noting the time stamp of the latest press, release and key press in the application
    // (once; later calls do nothing). Called before the first page can open.
    static void watchInput();

    // Where on the screen the input event being handled now happened, when it came from the mouse.
    static std::optional<QPointF> latestPressPoint();

    // Guards `page` against the rest of the gesture being handled now; the guard is a child of the
    // page and goes with it.
    static void guard(QWidget *page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    GestureGuard(QWidget *page, quint64 openedAt, std::optional<QPointF> openedAtPoint);
    bool concernsPage(QObject *watched) const;
    bool withinGesture(quint64 timestamp, const QPointF &globalPoint) const;
    void endIfDone();

    QPointer<QWidget> m_page;
    quint64 m_openedAt;
    std::optional<QPointF> m_openedAtPoint; // where the opening click was, on the screen
    Qt::MouseButtons m_swallowedButtons;
    bool m_keyRepeats = true;
    bool m_mouseWindowOver = false;
};

} // namespace quillmark
