#pragma once

// The daily reminder while Quillmark runs ("Desktop Push Reminders" in the settings): from 17:00
// local time, once a day, when no day entry of any project is dated today, a desktop notification
// "No day entry for today yet" that opens the projects page when clicked. On Linux it goes to the
// desktop's notification service (org.freedesktop.Notifications over D-Bus); on Windows and where
// that service is missing it is the system tray's message. No timer runs while the setting is off;
// saving the settings starts or stops it at once.

#include <QDate>
#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

class QSystemTrayIcon;

namespace quillmark {

class DayReminder : public QObject
{
    Q_OBJECT

public:
    // Shows a notification of `text`; `clicked` runs when the user clicks it.
    using Presenter = std::function<void(const QString &text, std::function<void()> clicked)>;

    // `openProjects` is what a click on the notification does.
    explicit DayReminder(std::function<void()> openProjects, QObject *parent = nullptr);
    ~DayReminder() override;

    // Reads the setting (on the file queue) and, when it is on, waits for the next reminder.
    void start();
    // Looks now whether a reminder is due, as the timer does.
    void lookNow();

    bool isWaiting() const { return m_timer.isActive(); }
    std::optional<QDate> lastLookedAt() const { return m_lastLookedAt; }

    // For tests: shows notifications through `presenter` instead of the desktop's.
    static void setPresenter(Presenter presenter);

Q_SIGNALS:
    // After a look has ended (a reminder shown or not), or the setting was found off.
    void looked();

private Q_SLOTS:
    // The desktop's notification service says an action of a notification was taken.
    void notificationAction(uint id, const QString &action);

private:
    void schedule();
    void present(const QString &text);
    void presentOnTheDesktop(const QString &text);
    void showTrayMessage(const QString &text);

    std::function<void()> m_openProjects;
    QTimer m_timer;
    std::optional<QDate> m_lastLookedAt;
    bool m_looking = false;
    QSystemTrayIcon *m_tray = nullptr;
    bool m_listening = false;
    uint m_notification = 0; // the desktop service's number of the last notification shown
};

} // namespace quillmark
