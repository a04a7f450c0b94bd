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

// Notes the time stamp of the latest press, release and key press anywhere in the application:
// the event that is being handled when a page opens.
class InputClock : public QObject
{
public:
    quint64 latest = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
            latest = static_cast<QInputEvent *>(event)->timestamp();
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

void GestureGuard::guard(QWidget *page)
{
    watchInput();
    // One guard per page: a later opening gesture replaces the earlier guard.
    if (auto *old = page->findChild<GestureGuard *>(QString(), Qt::FindDirectChildrenOnly))
        delete old;
    new GestureGuard(page, inputClock ? inputClock->latest : 0);
}

GestureGuard::GestureGuard(QWidget *page, quint64 openedAt)
    : QObject(page), m_page(page), m_openedAt(openedAt)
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

bool GestureGuard::withinGesture(quint64 timestamp) const
{
    // Time stamps only grow; one older than the opening belongs to no later click.
    return timestamp >= m_openedAt && timestamp - m_openedAt < quint64(doubleClickInterval());
}

bool GestureGuard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (concernsPage(watched) && withinGesture(mouse->timestamp())) {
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
