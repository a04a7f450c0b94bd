/*
 * Reminds the user when no day entry is dated today. start() reads the setting on the file queue
 * and arms a single-shot timer; its timeout runs lookNow(), which posts the check of the entries,
 * and the result callback shows the notification if one is needed and arms the timer again.
 * m_lastLookedAt holds the last day dealt with, and m_looking keeps two looks from overlapping. A
 * notification goes to the presenter set for tests, else to the D-Bus service where built in, else
 * to the tray.
 */
#include "ui/app/day_reminder.h"

#include "core/application_settings.h"
#include "core/clock.h"
#include "core/day_reminder.h"
#include "core/file_queue.h"
#include "ui/settings/settings_events.h"

#include <QApplication>
#include <QSystemTrayIcon>

#ifdef QUILLMARK_FILE_MANAGER_OVER_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#endif

#include <algorithm>
#include <chrono>

namespace quillmark {

namespace {

DayReminder::Presenter &presenterOverride()
{
    static DayReminder::Presenter presenter;
    return presenter;
}

// The longest wait between two looks at the clock, so that a machine that slept or a clock set
// forward is caught up with soon.
constexpr qint64 longestWait = 30 * 60 * 1000;

#ifdef QUILLMARK_FILE_MANAGER_OVER_DBUS
const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
#endif

// Result of one look: Off stops the timer, while Logged and Missing both settle the day and only
// Missing notifies.
enum class Look { Off, Logged, Missing };

} // namespace

DayReminder::DayReminder(std::function<void()> openProjects, QObject *parent)
    : QObject(parent), m_openProjects(std::move(openProjects))
{
    // Every wait has its own length, so schedule() arms the timer afresh instead of letting it
    // repeat.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &DayReminder::lookNow);
    // Saving the settings may turn the reminder on or off.
    connect(&SettingsEvents::instance(), &SettingsEvents::saved, this, &DayReminder::start);
}

DayReminder::~DayReminder() = default;

void DayReminder::setPresenter(Presenter presenter)
{
    presenterOverride() = std::move(presenter);
}

void DayReminder::start()
{
    FileQueue::instance().post(
        this, [] { return actingApplicationSettings().enableDesktopNotifications; },
        [this](const Outcome<bool> &on) {
            // A failed read of the settings is treated like the setting being off.
            if (on && on.value()) {
                schedule();
                return;
            }
            m_timer.stop(); // off: no timer runs
            Q_EMIT looked();
        });
}

void DayReminder::schedule()
{
    const QDateTime now = Clock::now();
    // Clamped to 0 to 30 minutes: with the reminder five hours away the timer runs 1,800,000 ms,
    // lookNow() finds nothing due and schedules again. A moment already past gives 0, which fires
    // on the next turn of the event loop.
    const qint64 wait = std::clamp<qint64>(now.msecsTo(nextDayReminder(now, m_lastLookedAt)), 0, longestWait);
    m_timer.start(std::chrono::milliseconds(wait));
}

void DayReminder::lookNow()
{
    // The look under way schedules or stops the timer when its result arrives, so nothing is lost
    // by returning here.
    if (m_looking)
        return;
    const QDateTime now = Clock::now();
    if (!dayReminderDue(now, m_lastLookedAt)) {
        schedule();
        Q_EMIT looked();
        return;
    }
    m_looking = true;
    // Fixed once, so that the check and the day recorded afterwards agree even when midnight
    // passes in between.
    const QDate today = now.date();
    FileQueue::instance().post(
        this,
        [today] {
            // The setting as it is now: turned off since, nothing is shown and no timer runs.
            if (!actingApplicationSettings().enableDesktopNotifications)
                return Look::Off;
            return anyDayEntryDatedOn(today) ? Look::Logged : Look::Missing;
        },
        [this, today](const Outcome<Look> &look) {
            m_looking = false;
            if (look && look.value() == Look::Off) {
                m_timer.stop();
                Q_EMIT looked();
                return;
            }
            // Recorded for a failed check too, and before schedule(), which passes it to
            // nextDayReminder to find the next time.
            m_lastLookedAt = today;
            if (look && look.value() == Look::Missing)
                present(tr("No day entry for today yet"));
            schedule();
            Q_EMIT looked();
        });
}

void DayReminder::present(const QString &text)
{
    if (presenterOverride()) {
        presenterOverride()(text, m_openProjects);
        return;
    }
    presentOnTheDesktop(text);
}

void DayReminder::presentOnTheDesktop(const QString &text)
{
#ifdef QUILLMARK_FILE_MANAGER_OVER_DBUS
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        // One subscription serves all later notifications; if connecting fails the flag stays
        // false and the next notification tries again.
        if (!m_listening) {
            m_listening = bus.connect(service, path, service, QStringLiteral("ActionInvoked"), this,
                                      SLOT(notificationAction(uint, QString)));
        }
        QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("Notify"));
        // Notify is matched by argument types, hence uint(0), which asks for a new notification
        // rather than replacing one. Actions are pairs of key and label, and -1 leaves the display
        // time to the service.
        call << QStringLiteral("Quillmark") << uint(0) << QStringLiteral("io.github.quillmark.Quillmark")
             << text << tr("Click to open your projects.")
             << QStringList{QStringLiteral("default"), tr("Open Projects")} << QVariantMap() << int(-1);
        // Asked without waiting; where no service answers, the tray shows it instead.
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, text](QDBusPendingCallWatcher *done) {
                    const QDBusPendingReply<uint> reply = *done;
                    // The watcher would otherwise live as long as this object; deletion is
                    // deferred because its own signal is still being delivered.
                    done->deleteLater();
                    if (reply.isError())
                        showTrayMessage(text);
                    else
                        m_notification = reply.value();
                });
        return;
    }
#endif
    showTrayMessage(text);
}

void DayReminder::showTrayMessage(const QString &text)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    // Created on first need and reused, so the click handler is connected only once.
    if (!m_tray) {
        m_tray = new QSystemTrayIcon(QApplication::windowIcon(), this);
        m_tray->setToolTip(QStringLiteral("Quillmark"));
        connect(m_tray, &QSystemTrayIcon::messageClicked, this, [this] {
            m_tray->hide();
            m_openProjects();
        });
    }
    m_tray->show();
    m_tray->showMessage(QStringLiteral("Quillmark"), text, QSystemTrayIcon::Information, 30000);
    // The icon is there for the message only.
    QTimer::singleShot(std::chrono::minutes(5), m_tray, [tray = m_tray] { tray->hide(); });
}

void DayReminder::notificationAction(uint id, const QString &action)
{
    // The signal can concern notifications of other applications, so the number must match the
    // last one shown; 0 means none has been shown yet. The key itself is not compared, as only one
    // action is offered.
    if (id == m_notification && m_notification != 0 && !action.isEmpty())
        m_openProjects();
}

} // namespace quillmark
