#include "ui/navigation/gesture_guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTimer>

namespace quillmark {

namespace {

int doubleClickInterval()
{
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

int doubleClickDistance()
{
    return QGuiApplication::styleHints()->mouseDoubleClickDistance();
}

// Notes the time stamp of the latest press, release and key press anywhere in the application,
// the event that is being handled when a page opens, and where on the screen it was if it came
// from the mouse.
class InputClock : public QObject
{
public:
    quint64 latest = 0;
    std::optional<QPointF> latestPoint;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            latest = static_cast<QInputEvent *>(event)->timestamp();
            latestPoint = static_cast<QMouseEvent *>(event)->globalPosition();
            break;
        case QEvent::KeyPress:
            latest = static_cast<QInputEvent *>(event)->timestamp();
            latestPoint.reset();
            break;
        default:
            break;
        }
        return false;
    }
};

InputClock *inputClock = nullptr;

} // namespace

void GestureGuard::watchInput()
{
    if (inputClock || !qApp)
        return;
    inputClock = new InputClock;
    inputClock->setParent(qApp);
    qApp->installEventFilter(inputClock);
}

std::optional<QPointF> GestureGuard::latestPressPoint()
{
    return inputClock ? inputClock->latestPoint : std::nullopt;
}

void GestureGuard::guard(QWidget *page)
{
    watchInput();
    // One guard per page: a later opening gesture replaces the earlier guard.
    if (auto *old = page->findChild<GestureGuard *>(QString(), Qt::FindDirectChildrenOnly))
        delete old;
    new GestureGuard(page, inputClock ? inputClock->latest : 0,
                     inputClock ? inputClock->latestPoint : std::nullopt);
}

GestureGuard::GestureGuard(QWidget *page, quint64 openedAt, std::optional<QPointF> openedAtPoint)
    : QObject(page), m_page(page), m_openedAt(openedAt), m_openedAtPoint(openedAtPoint)
{
    qApp->installEventFilter(this);
    // Past the interval no click can belong to the opening gesture any more.
    QTimer::singleShot(doubleClickInterval() + 1, this, [this] {
        m_mouseWindowOver = true;
        endIfDone();
    });
}

bool GestureGuard::concernsPage(QObject *watched) const
{
    auto *widget = qobject_cast<QWidget *>(watched);
    return widget && m_page && (widget == m_page || m_page->isAncestorOf(widget));
}

bool GestureGuard::withinGesture(quint64 timestamp, const QPointF &globalPoint) const
{
    // Only a press where the opening click was can be the second half of a double-click; a page
    // opened by a key has no such press. Time stamps only grow; one older than the opening
    // belongs to no later click.
    if (!m_openedAtPoint || (globalPoint - *m_openedAtPoint).manhattanLength() > doubleClickDistance())
        return false;
    return timestamp >= m_openedAt && timestamp - m_openedAt < quint64(doubleClickInterval());
}

bool GestureGuard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (concernsPage(watched) && withinGesture(mouse->timestamp(), mouse->globalPosition())) {
            m_swallowedButtons |= mouse->button();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (concernsPage(watched) && (m_swallowedButtons & mouse->button())) {
            m_swallowedButtons &= ~mouse->button();
            endIfDone();
            return true;
        }
        break;
    }
    case QEvent::KeyPress:
        if (m_keyRepeats && concernsPage(watched)) {
            if (static_cast<QKeyEvent *>(event)->isAutoRepeat())
                return true;
            // A fresh press: no key of the opening is held down any more.
            m_keyRepeats = false;
            endIfDone();
        }
        break;
    case QEvent::KeyRelease:
        if (m_keyRepeats && !static_cast<QKeyEvent *>(event)->isAutoRepeat()) {
            m_keyRepeats = false;
            endIfDone();
        }
        break;
    default:
        break;
    }
    return false;
}

void GestureGuard::endIfDone()
{
    if (m_keyRepeats || m_swallowedButtons || !m_mouseWindowOver)
        return;
    qApp->removeEventFilter(this);
    deleteLater();
}

} // namespace quillmark
