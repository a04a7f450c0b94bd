// Where the main window opens: within the work area of a laptop screen at every scale factor, where
// it stood last time when that is on a screen now, and with a minimum the screen can hold.

#include "page_test_support.h"
#include "support/test_main.h"
#include "ui/app/main_window.h"
#include "ui/app/window_placement.h"
#include "ui/navigation/page_stack.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/floating_button.h"
#include "ui/widgets/notice_bar.h"
#include "ui/worklog/day_entry_card.h"
#include "ui/worklog/week_detail_page.h"

#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWidget>

using namespace quillmark;
using namespace quillmark::testing;

namespace {

const QSize frame{16, 40}; // borders of 8 and a title bar of 32

QRect withFrame(const QRect &window)
{
    return window.adjusted(-8, -32, 8, 8);
}

// Whether `widget`, in global coordinates, lies within `outer`; says which part did not when not.
bool liesWithin(const QWidget *widget, const QRect &outer, const char *what)
{
    const QRect global(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    if (outer.contains(global))
        return true;
    qWarning("%s at (%d, %d) %d x %d is outside (%d, %d) %d x %d", what, global.x(), global.y(),
             global.width(), global.height(), outer.x(), outer.y(), outer.width(), outer.height());
    return false;
}

} // namespace

Q_DECLARE_METATYPE(std::optional<WindowPlacement>)

class TestWindowPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placement_data()
    {
        QTest::addColumn<QList<QRect>>("areas");
        QTest::addColumn<std::optional<WindowPlacement>>("stored");
        QTest::addColumn<QRect>("expected");
        QTest::addColumn<QSize>("minimum");

        // 1366 x 768 with a 40-pixel taskbar; at 1.5 the same screen is 911 x 512 logical pixels,
        // with a taskbar of 27.
        const QRect laptop(0, 0, 1366, 728);
        const QRect laptopAt150(0, 0, 911, 485);
        const QRect desktop(0, 0, 1920, 1040);
        const QRect second(1920, 0, 1280, 984);
        QTest::newRow("laptop, first run") << QList{laptop} << std::optional<WindowPlacement>()
                                           << QRect(43, 32, 1280, 688) << QSize(960, 600);
        QTest::newRow("laptop at 1.5, first run") << QList{laptopAt150} << std::optional<WindowPlacement>()
                                                  << QRect(8, 32, 895, 445) << QSize(895, 445);
        QTest::newRow("desktop, first run") << QList{desktop} << std::optional<WindowPlacement>()
                                            << QRect(320, 132, 1280, 800) << QSize(960, 600);
        QTest::newRow("kept place") << QList{desktop}
                                    << std::optional(WindowPlacement{QRect(100, 100, 1000, 700), false})
                                    << QRect(100, 100, 1000, 700) << QSize(960, 600);
        QTest::newRow("kept place, larger than this screen")
            << QList{laptop} << std::optional(WindowPlacement{QRect(50, 50, 1800, 1000), false})
            << QRect(8, 32, 1350, 688) << QSize(960, 600);
        QTest::newRow("kept place, partly off the screen")
            << QList{laptop} << std::optional(WindowPlacement{QRect(1000, 400, 1000, 700), false})
            << QRect(358, 32, 1000, 688) << QSize(960, 600);
        QTest::newRow("kept place on a screen unplugged since")
            << QList{desktop} << std::optional(WindowPlacement{QRect(2500, 100, 1000, 700), true})
            << QRect(320, 132, 1280, 800) << QSize(960, 600);
        QTest::newRow("kept place on the second screen")
            << QList{desktop, second} << std::optional(WindowPlacement{QRect(2000, 80, 1100, 800), false})
            << QRect(2000, 80, 1100, 800) << QSize(960, 600);
    }

    void placement()
    {
        QFETCH(QList<QRect>, areas);
        QFETCH(std::optional<WindowPlacement>, stored);
        QFETCH(QRect, expected);
        QFETCH(QSize, minimum);
        const WindowPlacement placed = placeWindow(stored, areas, frame);
        QCOMPARE(placed.geometry, expected);
        // The whole window, its frame included, lies in one work area.
        bool inside = false;
        for (const QRect &area : areas)
            inside = inside || area.contains(withFrame(placed.geometry));
        QVERIFY(inside);
        // Maximised again only where it was kept on a screen there still is.
        QCOMPARE(placed.maximized, stored && stored->maximized && placed.geometry == stored->geometry);
        const QRect &area = *std::find_if(areas.begin(), areas.end(),
                                          [&](const QRect &each) { return each.contains(placed.geometry); });
        QCOMPARE(minimumSizeOn(area), minimum);
        QVERIFY(withFrame(QRect(area.topLeft(), minimumSizeOn(area))).size().width() <= area.width());
        QVERIFY(withFrame(QRect(area.topLeft(), minimumSizeOn(area))).size().height() <= area.height());
    }

    // Kept in an INI file of the user's configuration folder, and read back as it was.
    void keptBetweenRuns()
    {
        QTemporaryDir config;
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
        QVERIFY(!loadWindowPlacement());
        const WindowPlacement placement{QRect(120, 80, 1100, 640), true};
        saveWindowPlacement(placement);
        QCOMPARE(loadWindowPlacement(), std::optional(placement));
        QVERIFY(QFileInfo::exists(config.path() + QStringLiteral("/Quillmark/Quillmark.ini")));

        // What a window leaves: its normal place while maximised.
        QWidget window;
        window.setGeometry(200, 150, 1000, 620);
        rememberWindowPlacement(&window);
        QCOMPARE(loadWindowPlacement(), std::optional(WindowPlacement{QRect(200, 150, 1000, 620), false}));
    }

    // The real window on the screen the tests run on (in the desktop pass a laptop's screen with a
    // taskbar, at scale factors 1 and 1.5): its frame within the work area once the window manager
    // has drawn it, and the floating button, a notice and the Undo bar inside what it shows.
    void realWindowFitsItsScreen_data()
    {
        QTest::addColumn<bool>("maximized");
        QTest::newRow("first run") << false;
        QTest::newRow("maximised last time") << true;
    }

    void realWindowFitsItsScreen()
    {
        QFETCH(bool, maximized);
        AppTheme::lightTheme().apply(*qApp);
        QTemporaryDir config;
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
        if (maximized)
            saveWindowPlacement({QRect(40, 40, 900, 500), true});
        TemporaryHome home;
        QVERIFY(writeBytes(home.projects() + QStringLiteral("/Fit.json"),
                           R"({"projectName": "Fit", "weeks": [{"week": 1, "entries": [)"
                           R"({"day": 1, "date": "01-03-2024", "hours": 8, "title": "Task"},)"
                           R"({"day": 2, "date": "02-03-2024", "hours": 8, "title": "Task"}]}]})"));
        MainWindow window;
        const QRect area = window.screen()->availableGeometry();
        QCOMPARE(applyWindowPlacement(&window), maximized);
        if (maximized)
            window.showMaximized();
        else
            window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(300); // the window manager's frame
        keepWindowOnScreen(&window);
        QTest::qWait(200);
        const QRect frameArea = window.frameGeometry();
        QVERIFY2(area.contains(frameArea),
                 qPrintable(QStringLiteral("frame (%1, %2) %3 x %4 outside the work area %5 x %6")
                                .arg(frameArea.x())
                                .arg(frameArea.y())
                                .arg(frameArea.width())
                                .arg(frameArea.height())
                                .arg(area.width())
                                .arg(area.height())));
        QVERIFY(window.minimumWidth() <= area.width() && window.minimumHeight() <= area.height());

        auto *week = new WeekDetailPage(QStringLiteral("Fit"), 1);
        window.pageStack()->push(week);
        settle();
        QCOMPARE(week->cards().size(), 2);
        const QRect shown(window.mapToGlobal(QPoint(0, 0)), window.size());
        const QRect visible = shown.intersected(area);
        FloatingButton *plus = nullptr;
        for (FloatingButton *button : week->findChildren<FloatingButton *>())
            if (button->isVisible())
                plus = button;
        QVERIFY(plus);
        QVERIFY(liesWithin(plus, visible, "the floating button"));
        week->cards().last()->deleteButton()->click();
        QTest::mouseClick(ConfirmDialog::current(week)->deleteButton(), Qt::LeftButton);
        settle();
        NoticeBar *undo = NoticeBar::current(&window);
        QVERIFY(undo && undo->actionButton());
        QVERIFY(liesWithin(undo, visible, "the Undo bar"));
        QVERIFY(liesWithin(undo->actionButton(), visible, "its Undo button"));
        // The floating button stands above the bar while it shows, and goes back down after.
        const auto globalRect = [](const QWidget *widget) {
            return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        };
        const QRect lifted = globalRect(plus);
        QVERIFY(!globalRect(plus).intersects(globalRect(undo)));
        QVERIFY(liesWithin(plus, visible, "the lifted floating button"));
        undo->hide();
        QVERIFY(globalRect(plus).bottom() > lifted.bottom());
        QCOMPARE(week->height() - plus->geometry().bottom() - 1, 24);
    }
};

QUILLMARK_WIDGET_TEST_MAIN(TestWindowPlacement)
#include "test_window_placement.moc"
