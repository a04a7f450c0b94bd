// The daily reminder while Quillmark runs: shown once at 17:00 (or at start when later) when no
// entry is dated today, never when one is or the setting is off, and no timer runs while off;
// saving the settings starts or stops it; a click on it is what the program gave it to do.

#include "core/clock.h"
#include "page_test_support.h"
#include "support/host_tools.h"
#include "support/test_main.h"
#include "ui/app/day_reminder.h"
#include "ui/settings/settings_events.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>

using namespace quillmark;
using namespace quillmark::testing;

class TestDesktopReminder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        m_shown.clear();
        m_clicks = 0;
        DayReminder::setPresenter([this](const QString &text, std::function<void()> clicked) {
            m_shown << text;
            m_click = std::move(clicked);
        });
    }

    void cleanup()
    {
        DayReminder::setPresenter({});
        drainFileQueue();
        m_home.reset();
    }

    void shownOnceWhenNothingIsLogged()
    {
        const ScopedClock clock(at(17, 30));
        DayReminder reminder([this] { ++m_clicks; });
        QSignalSpy looked(&reminder, &DayReminder::looked);
        reminder.start();
        QVERIFY(looked.wait(5000)); // started after five: it looks at once
        QCOMPARE(m_shown, QStringList{QStringLiteral("No day entry for today yet")});
        m_click();
        QCOMPARE(m_clicks, 1);
        // Once a day: the next look waits for tomorrow.
        reminder.lookNow();
        drainFileQueue();
        QCOMPARE(m_shown.size(), 1);
        QVERIFY(reminder.isWaiting());
        QCOMPARE(reminder.lastLookedAt(), std::optional(QDate(2026, 12, 7)));
    }

    void notShownBeforeFiveOrWhenLogged()
    {
        {
            const ScopedClock clock(at(16, 0));
            DayReminder reminder([] {});
            reminder.start();
            QTRY_VERIFY(reminder.isWaiting()); // for five o'clock
            QVERIFY(!reminder.lastLookedAt());
            reminder.lookNow();
            drainFileQueue();
            QVERIFY(m_shown.isEmpty());
        }
        QVERIFY(writeBytes(m_home->projects() + QStringLiteral("/Site.json"),
                           R"({"weeks": [{"week": 1, "entries": [{"day": 1, "date": "07-12-2026"}]}]})"));
        const ScopedClock clock(at(17, 0));
        DayReminder reminder([] {});
        QSignalSpy looked(&reminder, &DayReminder::looked);
        reminder.start();
        QVERIFY(looked.wait(5000));
        QTRY_VERIFY(reminder.lastLookedAt().has_value());
        QVERIFY(m_shown.isEmpty());
    }

    void offMeansNoTimer()
    {
        QVERIFY(writeBytes(m_home->system() + QStringLiteral("/settings.json"),
                           R"({"enableDesktopNotifications": false})"));
        const ScopedClock clock(at(18, 0));
        DayReminder reminder([] {});
        QSignalSpy looked(&reminder, &DayReminder::looked);
        reminder.start();
        QVERIFY(looked.wait(5000));
        QVERIFY(!reminder.isWaiting());
        QVERIFY(m_shown.isEmpty());

        // Saved on: it starts at once, and shows today's reminder.
        QVERIFY(writeBytes(m_home->system() + QStringLiteral("/settings.json"),
                           R"({"enableDesktopNotifications": true})"));
        Q_EMIT SettingsEvents::instance().saved();
        QTRY_COMPARE(m_shown.size(), 1);
        // Saved off again: the timer stops.
        QVERIFY(writeBytes(m_home->system() + QStringLiteral("/settings.json"),
                           R"({"enableDesktopNotifications": false})"));
        looked.clear();
        Q_EMIT SettingsEvents::instance().saved();
        QVERIFY(looked.wait(5000));
        QVERIFY(!reminder.isWaiting());
    }

    void aNotificationServiceShowsItAndItsClickOpensTheProjects()
    {
        // On a desktop's session bus with its notification service (the test command's desktop pass
        // starts dunst on one): the reminder is a real notification, and its default action is the
        // click that opens the projects.
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") ||
            hostTool(QStringLiteral("dunstctl")).isEmpty() ||
            runTool(QStringLiteral("dunstctl"), {QStringLiteral("is-paused")}).exitCode != 0)
            QSKIP("no notification service on the session bus");
        const auto displayed = [] {
            return runTool(QStringLiteral("dunstctl"), {QStringLiteral("count"), QStringLiteral("displayed")})
                .output.trimmed()
                .toInt();
        };
        const int before = displayed();
        DayReminder::setPresenter({});
        const ScopedClock clock(at(17, 30));
        DayReminder reminder([this] { ++m_clicks; });
        QSignalSpy looked(&reminder, &DayReminder::looked);
        reminder.start();
        QVERIFY(looked.wait(5000));
        QTRY_COMPARE_WITH_TIMEOUT(displayed(), before + 1, 5000);
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            QTest::qWait(300); // drawn by the service
            screen->grabWindow(0).save(QDir::tempPath() + QStringLiteral("/reminder-notification.png"));
        }
        QVERIFY(
            runTool(QStringLiteral("dunstctl"), {QStringLiteral("action"), QStringLiteral("0")}).exitCode ==
            0);
        QTRY_COMPARE_WITH_TIMEOUT(m_clicks, 1, 5000);
        // Its texts, as the service kept them once it was closed.
        runTool(QStringLiteral("dunstctl"), {QStringLiteral("close-all")});
        const auto history = [] {
            return runTool(QStringLiteral("dunstctl"), {QStringLiteral("history")}).output;
        };
        QTRY_VERIFY_WITH_TIMEOUT(history().contains("No day entry for today yet"), 5000);
        QVERIFY(history().contains("Click to open your projects."));
    }

private:
    static QDateTime at(int hour, int minute = 0)
    {
        return Clock::localDateTime(QDate(2026, 12, 7), QTime(hour, minute));
    }

    std::unique_ptr<TemporaryHome> m_home;
    QStringList m_shown;
    std::function<void()> m_click;
    int m_clicks = 0;
};

QUILLMARK_WIDGET_TEST_MAIN(TestDesktopReminder)
#include "test_desktop_reminder.moc"
