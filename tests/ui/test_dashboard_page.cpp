// The dashboard page through its real widgets, offscreen: the figures, the ring chart and its
// legend, the goal panel, the timeline, and the attendance button over small fixture workspaces
// with a fixed clock.

#include "core/clock.h"
#include "core/file_queue.h"
#include "row_layout_check.h"
#include "support/diagnostic_lines.h"
#include "support/files.h"
#include "support/slow_folder.h"
#include "support/temporary_home.h"
#include "support/test_main.h"
#include "ui/dashboard/dashboard_page.h"
#include "ui/dashboard/distribution_panel.h"
#include "ui/dashboard/donut_chart.h"
#include "ui/dashboard/figure_card.h"
#include "ui/dashboard/goal_panel.h"
#include "ui/dashboard/legend_line.h"
#include "ui/dashboard/timeline_row.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/elided_label.h"
#include "ui/widgets/load_status.h"
#include "ui/widgets/notice_bar.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <numbers>

using namespace quillmark;
using quillmark::testing::readBytes;
using quillmark::testing::writeBytes;

namespace {

// The ring tests below give their angles in radians as parts of this value.
constexpr double pi = std::numbers::pi;

// A project document with one week holding entries of these hours, dated 01-03-2024 onwards.
QByteArray project(const QString &name, const QList<int> &hours)
{
    // The position of an entry decides its date and title: index 0 becomes 01-03-2024 and "Task
    // 1", index 7 becomes 08-03-2024 and "Task 8". A later entry is therefore always a newer one,
    // which the timeline tests count on. The list must stay within the 31 days of March.
    QStringList entries;
    for (int i = 0; i < hours.size(); ++i) {
        entries.append(QStringLiteral("{\"date\": \"%1-03-2024\", \"hours\": %2, \"title\": \"Task %3\"}")
                           .arg(i + 1, 2, 10, QLatin1Char('0'))
                           .arg(hours.at(i))
                           .arg(i + 1));
    }
    // The two-string form of arg() fills both places in one pass, so a percent sign inside the
    // name or the entries is not taken for a further placeholder. The name goes into the JSON
    // unescaped, so callers pass names without quotes or backslashes.
    return QStringLiteral("{\"projectName\": \"%1\", \"weeks\": [{\"entries\": [%2]}]}")
        .arg(name, entries.join(QLatin1Char(',')))
        .toUtf8();
}

// Gives the bytes of a streak file exactly as the page is expected to write it. The tests compare
// whole files with this text, so line breaks, two-space indent and key order all count. A null
// date becomes the bare word null; any other string, even an empty one, is put in quotes.
QByteArray streakText(qint64 streak, const QString &date)
{
    return QStringLiteral("{\n  \"currentStreak\": %1,\n  \"lastAttendanceDate\": %2\n}")
        .arg(streak)
        .arg(date.isNull() ? QStringLiteral("null") : QLatin1Char('"') + date + QLatin1Char('"'))
        .toUtf8();
}

} // namespace

// Every test function, and every row of a data-driven one, runs between init() and cleanup() with
// its own temporary home and a clock stopped at m_now. The usual path is to write fixture files
// into the home, call open(), read the widgets or press the button, wait for FileQueue to go idle,
// and then compare the files and the collected diagnostics. Fixture files have to be written
// before open(), because the page starts its reading when it is opened.
class TestDashboardPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test, so the colours and sizes checked below are those of the
    // light theme.
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }

    void init()
    {
        // The collector lives as long as the test object, so lines left by an earlier test would
        // spoil the exact counts made later.
        m_diagnostics.clear();
        m_home = std::make_unique<testing::TemporaryHome>();
        m_clock = std::make_unique<ScopedClock>(m_now);
    }

    void cleanup()
    {
        // The page goes first, while its clock and folders still exist. The wait then lets file
        // work that is already queued finish inside the temporary home before the home is removed.
        // Qt Test calls cleanup() after a failed test too, so a test that stops early leaves
        // nothing behind for the next.
        m_window.reset();
        FileQueue::instance().waitForIdleForTesting();
        m_clock.reset();
        m_home.reset();
    }

    void startsEmptyAndStaysEmptyWithoutData()
    {
        // Opened without waiting for the file work, so the same figures are checked twice: once
        // right after the window is shown and again when the queue is idle.
        DashBoardPage *page = open(false);
        checkFigures(page, {"0 Days", "0 Hrs", "0", "0"});
        QCOMPARE(page->attendanceButton()->text(), QStringLiteral("Mark Attendance"));
        QVERIFY(page->attendanceButton()->isEnabled());

        FileQueue::instance().waitForIdleForTesting();
        checkFigures(page, {"0 Days", "0 Hrs", "0", "0"});
        QVERIFY(page->attendanceButton()->isEnabled());
        auto *panel = page->findChild<DistributionPanel *>();
        QVERIFY(panel->emptyText()->isVisible());
        QCOMPARE(panel->emptyText()->text(), QStringLiteral("No data to visualize."));
        QCOMPARE(panel->emptyText()->height(), 200);
        QVERIFY(!panel->chart()->isVisible());
        auto *emptyTimeline = page->findChild<QLabel *>(QStringLiteral("timelineEmptyText"));
        QVERIFY(emptyTimeline->isVisible());
        QCOMPARE(emptyTimeline->text(),
                 QStringLiteral("No task entries found. Open a project and add entries to see them here."));
        auto *goal = page->findChild<GoalPanel *>();
        QCOMPARE(goal->figureText(), QStringLiteral("0"));
        QCOMPARE(goal->goalText(), QStringLiteral("/ 40 Hrs"));
        // QCOMPARE compares doubles by relative difference, so against 0.0 nothing but zero
        // passes.
        QCOMPARE(goal->shownProgress(), 0.0);
        QCOMPARE(goal->messageText(), QStringLiteral("Keep logging to reach your milestone."));

        // The streak lookup made the system folder; the scan created nothing; nothing was written.
        QVERIFY(QFileInfo(m_home->system()).isDir());
        QVERIFY(!QFileInfo::exists(m_home->projects()));
        QVERIFY(!QFileInfo::exists(m_home->system() + QStringLiteral("/streak.json")));
        QVERIFY(m_diagnostics.lines().isEmpty());
    }

    void showsTheFiguresOfTheProjects()
    {
        QVERIFY(writeBytes(m_home->projects() + QStringLiteral("/Alpha.json"), project("Alpha", {8, 6, 4})));
        QVERIFY(writeBytes(m_home->projects() + QStringLiteral("/Idle.json"), project("Idle", {0})));
        DashBoardPage *page = open();
        // The figures add up over both projects: 8 + 6 + 4 + 0 = 18 hours, 3 + 1 = 4 tasks, 2
        // projects. Idle counts as a project and its entry as a task although it adds no hours.
        checkFigures(page, {"0 Days", "18 Hrs", "4", "2"});

        auto *panel = page->findChild<DistributionPanel *>();
        QVERIFY(!panel->emptyText()->isVisible());
        QVERIFY(panel->chart()->isVisible());
        QCOMPARE(panel->chart()->totalText(), QStringLiteral("18"));
        const QList<LegendLine *> legend = panel->legendLines();
        // Idle has no hours to share out, so Alpha alone gets a legend line.
        QCOMPARE(legend.size(), 1);
        QCOMPARE(legend.first()->nameLabel()->text(), QStringLiteral("Alpha"));
        QCOMPARE(legend.first()->valueText(), QStringLiteral("18h"));
        QCOMPARE(legend.first()->color(), QColor(0x0D, 0x47, 0xA1));

        const QList<TimelineRow *> rows = page->findChildren<TimelineRow *>();
        QCOMPARE(rows.size(), 4);
        // Rows run from newest to oldest, so Alpha's third entry, of 03-03-2024 with 4 hours,
        // comes first. Alpha's first entry and the one of Idle share the date 01-03-2024; their
        // order is left unchecked.
        QCOMPARE(rows.first()->taskTitle(), QStringLiteral("Task 3"));
        QCOMPARE(rows.first()->projectName(), QStringLiteral("Alpha"));
        QCOMPARE(rows.first()->dateText(), QStringLiteral("03-03-2024"));
        QCOMPARE(rows.first()->hoursText(), QStringLiteral("+4 Hrs"));
        QVERIFY(!page->findChild<QLabel *>(QStringLiteral("timelineEmptyText"))->isVisible());
    }

    void timelineShowsTheSixNewest()
    {
        QVERIFY(writeBytes(m_home->projects() + QStringLiteral("/Alpha.json"),
                           project("Alpha", {1, 2, 3, 4, 5, 6, 7, 8})));
        DashBoardPage *page = open();
        QStringList dates;
        // findChildren() returns the rows in the order they stand among their parent's children,
        // so this comparison also needs the rows to be added to the page from newest to oldest. Of
        // the eight entries, those of 02-03-2024 and 01-03-2024 drop out.
        for (TimelineRow *row : page->findChildren<TimelineRow *>())
            dates.append(row->dateText());
        QCOMPARE(dates, (QStringList{"08-03-2024", "07-03-2024", "06-03-2024", "05-03-2024", "04-03-2024",
                                     "03-03-2024"}));
        // Each row its full height, in the designed window and the smallest.
        for (const QSize size : {QSize(1030, 800), QSize(710, 600)}) {
            m_window->resize(size);
            // A resize reaches the nested layouts through events, so the loop has to run before
            // the row geometry is measured.
            QTest::qWait(20);
            QCoreApplication::processEvents();
            const QList<TimelineRow *> rows = page->findChildren<TimelineRow *>();
            // The list is copied through iterators because a QList of TimelineRow pointers does
            // not convert to a QList of QWidget pointers.
            quillmark::testing::checkRowsDoNotOverlap(QList<QWidget *>(rows.begin(), rows.end()));
        }
    }

    // Entries of zero hours are still tasks: both get a timeline row, while the distribution panel
    // keeps its empty text.
    void zeroHoursShowNoRing()
    {
        QVERIFY(writeBytes(m_home->projects() + QStringLiteral("/Idle.json"), project("Idle", {0, 0})));
        DashBoardPage *page = open();
        QVERIFY(page->findChild<DistributionPanel *>()->emptyText()->isVisible());
        const QList<TimelineRow *> rows = page->findChildren<TimelineRow *>();
        QCOMPARE(rows.size(), 2);
        for (TimelineRow *row : rows)
            QCOMPARE(row->hoursText(), QStringLiteral("+0 Hrs"));
    }

    // The hours 5 and -5 add up to a total of 0. Plus still has hours of its own, so the chart
    // area and one legend line of 5h are shown, but with a total of 0 there are no shares to draw
    // and the arcs stay empty. Minus gets no legend line.
    void cancellingHoursShowTheLegendWithoutRing()
    {
        QVERIFY(writeBytes(m_home->projects() + QStringLiteral("/Plus.json"), project("Plus", {5})));
        QVERIFY(writeBytes(m_home->projects() + QStringLiteral("/Minus.json"), project("Minus", {-5})));
        DashBoardPage *page = open();
        auto *panel = page->findChild<DistributionPanel *>();
        QVERIFY(panel->chart()->isVisible());
        QVERIFY(panel->chart()->arcs().isEmpty());
        QCOMPARE(panel->chart()->totalText(), QStringLiteral("0"));
        QCOMPARE(panel->legendLines().size(), 1);
        QCOMPARE(panel->legendLines().first()->valueText(), QStringLiteral("5h"));
    }

    void sevenProjectsWrapThePalette()
    {
        // The hours run from 1 to 7, so each project has a share above zero and gets both an arc
        // and a legend line.
        for (int i = 1; i <= 7; ++i)
            QVERIFY(writeBytes(m_home->projects() + QStringLiteral("/P%1.json").arg(i),
                               project(QStringLiteral("P%1").arg(i), {i})));
        DashBoardPage *page = open();
        auto *panel = page->findChild<DistributionPanel *>();
        const QList<LegendLine *> legend = panel->legendLines();
        const QList<DonutArc> arcs = panel->chart()->arcs();
        QCOMPARE(legend.size(), 7);
        QCOMPARE(arcs.size(), 7);
        const QList<QColor> palette = {QColor(0x0D, 0x47, 0xA1), QColor(0x19, 0x76, 0xD2),
                                       QColor(0x42, 0xA5, 0xF5), QColor(0x90, 0xCA, 0xF9),
                                       QColor(0xB3, 0xE5, 0xFC)};
        for (int i = 0; i < 7; ++i) {
            // Colours go by position, not by project: the palette has five, so positions 5 and 6
            // take the colours of 0 and 1 again. Legend and ring must use the same rule, or a line
            // would no longer match its arc.
            QCOMPARE(legend.at(i)->color(), palette.at(i % 5));
            QCOMPARE(arcs.at(i).color, palette.at(i % 5));
        }
    }

    void longNamesEndInAnEllipsis()
    {
        // The phrase has 25 characters with its last space; eight times makes 200, and trimming
        // leaves 199, far more than a legend line can show.
        const QString name = QStringLiteral("A very long project name ").repeated(8).trimmed();
        QVERIFY(writeBytes(m_home->projects() + QStringLiteral("/Long.json"), project(name, {3})));
        DashBoardPage *page = open();
        // value(0) gives a null pointer for an empty list, so a missing line fails the check below
        // instead of stopping the program as first() could.
        LegendLine *line = page->findChild<DistributionPanel *>()->legendLines().value(0);
        QVERIFY(line);
        // The label keeps the whole name in text() and shortens only what it displays.
        QCOMPARE(line->nameLabel()->text(), name);
        QVERIFY(line->nameLabel()->displayedText().endsWith(QStringLiteral("…")));
        QVERIFY(line->nameLabel()->displayedText().size() < name.size());
        QCOMPARE(line->valueText(), QStringLiteral("3h"));
        // One line, and the page does not grow wider than the window.
        QVERIFY(line->height() < 2 * line->nameLabel()->fontMetrics().height());
        QVERIFY(page->findChild<QWidget *>(QStringLiteral("dashboardContent"))->width() <= page->width());
    }

    // A legend of many lines is built a slice at a time; it ends with every project in order, and
    // new data given meanwhile replaces the lines still to come.
    void longLegendEndsWholeAndInOrder()
    {
        // The panel stands alone in a window on the stack, with no page and so no file work; its
        // widgets go with the window when the test ends.
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *panel = new DistributionPanel(&window);
        layout->addWidget(panel);
        window.resize(1000, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QList<DistributionEntry> many;
        // The hours fall from 1200.5 to 1.5, so the entries are already in descending order. The
        // half shows how the legend forms its figure: 1199.5 must read 1199h, cut off and not
        // rounded up. The total passed below is the sum of the whole parts, 1200 * 1201 / 2 =
        // 720600.
        for (int i = 0; i < 1200; ++i)
            many.append({QStringLiteral("Project %1").arg(i), double(1200 - i) + 0.5});
        panel->setData(many, 720600);
        // The remaining lines are built as the event loop runs, so the test has to keep the loop
        // going until the panel says it is complete.
        QTRY_VERIFY_WITH_TIMEOUT(panel->isLegendComplete(), 60000);
        const QList<LegendLine *> legend = panel->legendLines();
        QCOMPARE(legend.size(), many.size());
        for (qsizetype i = 0; i < legend.size(); ++i) {
            QCOMPARE(legend.at(i)->nameLabel()->text(), many.at(i).label);
            QCOMPARE(legend.at(i)->valueText(), QStringLiteral("%1h").arg(1200 - i));
            QCOMPARE(legend.at(i)->color(), distributionColor(i));
        }

        // Between this call and the next setData() the event loop does not run, so the second call
        // is certain to arrive while lines of the first are still outstanding.
        panel->setData(many, 720600);
        QVERIFY(!panel->isLegendComplete());
        const QList<DistributionEntry> few = {{QStringLiteral("Alpha"), 3}, {QStringLiteral("Beta"), 2}};
        panel->setData(few, 5);
        // Two lines are few enough to be built within the call itself.
        QVERIFY(panel->isLegendComplete());
        // Gives slices left over from the long legend time to run; if they were not dropped, their
        // lines would turn up after Beta.
        QTest::qWait(50);
        QStringList names;
        for (LegendLine *line : panel->legendLines())
            names.append(line->nameLabel()->text());
        QCOMPARE(names, (QStringList{"Alpha", "Beta"}));
    }

    // The goal of the settings (40 when there are none), counted past the goal unless overtime
    // tracking is off.
    void goal_data()
    {
        QTest::addColumn<QByteArray>("settings"); // "settings.json", none when empty
        QTest::addColumn<int>("hours");
        QTest::addColumn<QString>("figure");
        QTest::addColumn<QString>("goalText");
        QTest::addColumn<double>("progress");
        QTest::addColumn<QString>("message");
        const QString keep = QStringLiteral("Keep logging to reach your milestone.");
        const QString done = QStringLiteral("Goal Achieved! Amazing work. 🎉");
        const QByteArray none;
        // Progress is hours divided by goal, here 39 / 40 = 0.975. The message changes when the
        // goal is reached, so 40 hours already count as done.
        QTest::newRow("39") << none << 39 << "39"
                            << "/ 40 Hrs" << 0.975 << keep;
        QTest::newRow("40") << none << 40 << "40"
                            << "/ 40 Hrs" << 1.0 << done;
        // The bar stops at full, since 100 / 40 would be 2.5, but the figure still shows the 100
        // hours.
        QTest::newRow("100") << none << 100 << "100"
                             << "/ 40 Hrs" << 1.0 << done;
        // The bar does not go below empty, while the figure keeps its sign.
        QTest::newRow("negative") << none << -5 << "-5"
                                  << "/ 40 Hrs" << 0.0 << keep;
        const QByteArray fifty = R"({"weeklyHoursGoal": 50})";
        QTest::newRow("goal 50, 40 hours") << fifty << 40 << "40"
                                           << "/ 50 Hrs" << 0.8 << keep;
        QTest::newRow("goal 50, 50 hours") << fifty << 50 << "50"
                                           << "/ 50 Hrs" << 1.0 << done;
        const QByteArray noOvertime = R"({"weeklyHoursGoal": 30, "enableOvertimeTracking": false})";
        QTest::newRow("no overtime, below") << noOvertime << 20 << "20"
                                            << "/ 30 Hrs" << 20.0 / 30 << keep;
        // With overtime tracking off the figure itself is held at the goal: 45 hours read as 30.
        // The row after this one has the same hours and goal with tracking on and shows 45.
        QTest::newRow("no overtime, above") << noOvertime << 45 << "30"
                                            << "/ 30 Hrs" << 1.0 << done;
        QTest::newRow("overtime, above")
            << QByteArray(R"({"weeklyHoursGoal": 30, "enableOvertimeTracking": true})") << 45 << "45"
            << "/ 30 Hrs" << 1.0 << done;
        // A hand-edited goal of 0 cannot be divided by: the default goal stands.
        QTest::newRow("goal 0") << QByteArray(R"({"weeklyHoursGoal": 0})") << 20 << "20"
                                << "/ 40 Hrs" << 0.5 << keep;
        // A value of another type stops the reading there: what follows keeps its default.
        QTest::newRow("goal of another type")
            << QByteArray(R"({"weeklyHoursGoal": "50", "enableOvertimeTracking": false})") << 45 << "45"
            << "/ 40 Hrs" << 1.0 << done;
    }

    void goal()
    {
        QFETCH(QByteArray, settings);
        QFETCH(int, hours);
        if (!settings.isEmpty())
            QVERIFY(writeBytes(m_home->system() + QStringLiteral("/settings.json"), settings));
        // The entry is dated 01-03-2024 and the clock stands at 10 May, yet its hours are expected
        // in the panel: the figure is not limited to the current week.
        QVERIFY(writeBytes(m_home->projects() + QStringLiteral("/Alpha.json"), project("Alpha", {hours})));
        DashBoardPage *page = open();
        auto *goal = page->findChild<GoalPanel *>();
        // QTEST compares with the named column of the current data row, so these names must match
        // those declared in goal_data().
        QTEST(goal->figureText(), "figure");
        QTEST(goal->goalText(), "goalText");
        QTEST(goal->shownProgress(), "progress");
        QTEST(goal->messageText(), "message");
        // The panel keeps this height in every row, whichever message it shows.
        QCOMPARE(goal->height(), 280);
    }

    void layoutProportions()
    {
        DashBoardPage *page = open();
        QList<int> widths;
        for (const char *name : {"streakCard", "hoursCard", "tasksCard", "projectsCard"})
            widths.append(page->findChild<FigureCard *>(QLatin1String(name))->width());
        // A width that does not divide by four leaves spare pixels to hand out, so the cards may
        // differ by one.
        for (int width : widths)
            QVERIFY2(qAbs(width - widths.first()) <= 1, qPrintable(QString::number(width)));
        const int distribution = page->findChild<DistributionPanel *>()->width();
        const int goal = page->findChild<GoalPanel *>()->width();
        // The two panels share the width 5 to 3, so three times the one should equal five times
        // the other. A pixel moved from one panel to the other changes the difference by 3 + 5 =
        // 8: widths of 625 and 375 give 0, 626 and 374 give 8. The limit of 16 allows two such
        // pixels.
        QVERIFY2(qAbs(distribution * 3 - goal * 5) <= 8 * 2,
                 qPrintable(QStringLiteral("%1 %2").arg(distribution).arg(goal)));
    }

    void loadsTheStreak_data()
    {
        QTest::addColumn<QByteArray>("file"); // empty: no file
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QByteArray>("fileAfter"); // empty: still no file
        QTest::addColumn<QString>("diagnostic");

        // Now is 10 May 2024, 00:01.
        const QByteArray yesterday = streakText(3, "2024-05-09T23:59:00.000");
        const QByteArray today = streakText(3, "2024-05-10T00:00:30.500");
        const QByteArray twoDaysAgo = streakText(5, "2024-05-08T12:00:00.000");
        const QByteArray future = streakText(5, "2024-06-01T09:00:00.000");
        const QByteArray nullDate = streakText(5, QString());
        const QByteArray word = streakText(5, "yesterday");
        QTest::newRow("no file") << QByteArray() << "0 Days" << true << QByteArray() << QString();
        // The mark at 00:00:30 is half a minute old and of the same day, so the streak stands and
        // the button is closed.
        QTest::newRow("marked earlier today") << today << "3 Days" << false << today << QString();
        // Days are counted by the calendar, not by hours: 23:59 is barely two minutes ago, but it
        // is yesterday, so the streak of 3 stands and today can be marked.
        QTest::newRow("yesterday at 23:59") << yesterday << "3 Days" << true << yesterday << QString();
        // With the 9th missed, loading alone sets the streak to 0 and writes that back. The old
        // date is kept, because no new attendance has been marked.
        QTest::newRow("two days ago resets and stores the old date")
            << twoDaysAgo << "0 Days" << true << streakText(0, "2024-05-08T12:00:00.000") << QString();
        // A date ahead of the clock does not break the streak and does not count as today's mark,
        // so the file stays as it is and the button is open.
        QTest::newRow("in the future") << future << "5 Days" << true << future << QString();
        // Without a date the stored 5 has nothing to rest on: 0 is shown, but unlike after a
        // missed day the file is not rewritten.
        QTest::newRow("null date") << nullDate << "0 Days" << true << nullDate << QString();
        // Read, but not a streak whole: shown as far as it could be read, never marked over.
        QTest::newRow("a word for the date")
            << word << "5 Days" << false << word << QStringLiteral("Error parsing streak tracking: ");
        // Here the number itself cannot be read, so a dash takes its place; in the row above the
        // number was readable and only the date was not.
        QTest::newRow("the streak as text")
            << QByteArray("{\n  \"currentStreak\": \"25\",\n  \"lastAttendanceDate\": null\n}")
            << "\u2014 Days" << false
            << QByteArray("{\n  \"currentStreak\": \"25\",\n  \"lastAttendanceDate\": null\n}")
            << QStringLiteral("Error parsing streak tracking: ");
    }

    void loadsTheStreak()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, enabled);
        const QString path = m_home->system() + QStringLiteral("/streak.json");
        if (!file.isEmpty())
            QVERIFY(writeBytes(path, file));
        DashBoardPage *page = open();
        QTEST(page->findChild<FigureCard *>(QStringLiteral("streakCard"))->value(), "shown");
        QCOMPARE(page->attendanceButton()->isEnabled(), enabled);
        QCOMPARE(page->attendanceButton()->text(), page->streak().attendanceMarkedToday
                                                       ? QStringLiteral("Attendance Logged")
                                                       : QStringLiteral("Mark Attendance"));
        QFETCH(QString, diagnostic);
        const bool invalid = !diagnostic.isEmpty();
        // A file that cannot be read whole says so, with the way to the file and to a fresh start.
        QCOMPARE(page->streakStatus() && page->streakStatus()->isFailureShown(), invalid);
        if (invalid) {
            QVERIFY(page->streakStatus()->failureText().contains(QStringLiteral("streak.json")));
            QVERIFY(!page->streakStatus()->openFolderButton()->isHidden());
            QVERIFY(!page->streakStatus()->startAfreshButton()->isHidden());
            // The button is disabled in these rows. The click shows that pressing it all the same
            // leaves the unreadable file byte for byte as it was, which the comparison with
            // fileAfter then proves.
            QTest::mouseClick(page->attendanceButton(), Qt::LeftButton);
            FileQueue::instance().waitForIdleForTesting();
        }
        QFETCH(QByteArray, fileAfter);
        if (fileAfter.isEmpty())
            QVERIFY2(!QFileInfo::exists(path), "no streak file is written");
        else
            QCOMPARE(readBytes(path), fileAfter);
        // Counted after the click above, so a diagnostic caused by that click would fail here as
        // well.
        QCOMPARE(m_diagnostics.lines().size(), diagnostic.isEmpty() ? 0 : 1);
        if (!diagnostic.isEmpty())
            QVERIFY2(m_diagnostics.lines().first().startsWith(diagnostic),
                     qPrintable(m_diagnostics.lines().first()));
    }

    void marksAttendance_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<qint64>("expected");
        // The LL suffix matters: the column is of type qint64, and Qt Test stops the run when a
        // row supplies a value of another type.
        QTest::newRow("first mark") << QByteArray() << 1LL;
        QTest::newRow("after yesterday") << streakText(3, "2024-05-09T23:59:00.000") << 4LL;
        // The missed day takes the streak from 5 to 0, and the mark makes it 1. The future date in
        // the next row leaves the 5 standing, so the mark makes 6.
        QTest::newRow("after a missed day") << streakText(5, "2024-05-08T12:00:00.000") << 1LL;
        QTest::newRow("after a future date") << streakText(5, "2024-06-01T09:00:00.000") << 6LL;
    }

    void marksAttendance()
    {
        QFETCH(QByteArray, file);
        QFETCH(qint64, expected);
        const QString path = m_home->system() + QStringLiteral("/streak.json");
        if (!file.isEmpty())
            QVERIFY(writeBytes(path, file));
        DashBoardPage *page = open();
        QPushButton *button = page->attendanceButton();
        QVERIFY(button->isEnabled());

        QTest::mouseClick(button, Qt::LeftButton);
        // The page changes at once, before the file is written.
        QCOMPARE(page->findChild<FigureCard *>(QStringLiteral("streakCard"))->value(),
                 QStringLiteral("%1 Days").arg(expected));
        QCOMPARE(button->text(), QStringLiteral("Attendance Logged"));
        QVERIFY(!button->isEnabled());

        FileQueue::instance().waitForIdleForTesting();
        NoticeBar *notice = NoticeBar::current(page);
        QVERIFY(notice);
        QCOMPARE(notice->text(), QStringLiteral("Attendance registered! Streak advanced. ⚡"));
        QCOMPARE(notice->duration(), 2000);
        QCOMPARE(notice->background(), QColor(Qt::black));
        // The stored time is that of the fixed clock down to the millisecond, which shows that the
        // page takes the time from the clock and not from the system.
        QCOMPARE(readBytes(path), streakText(expected, "2024-05-10T00:01:02.345"));

        // A second click on the same day does nothing.
        QTest::mouseClick(button, Qt::LeftButton);
        FileQueue::instance().waitForIdleForTesting();
        QCOMPARE(page->streak().currentStreak, expected);
    }

    void aClickBeforeTheStreakIsInCountsFromTheStoredStreak()
    {
        QVERIFY(writeBytes(m_home->system() + QStringLiteral("/streak.json"),
                           streakText(3, "2024-05-09T20:00:00.000")));
        DashBoardPage *page = open(false);
        // The page has been opened without waiting for its load, so the stored 3 may not have
        // arrived yet. The mark must still build on it and give 4; counting from the empty
        // starting state would write 1 over the real streak.
        QTest::mouseClick(page->attendanceButton(), Qt::LeftButton);
        FileQueue::instance().waitForIdleForTesting();
        QCOMPARE(page->findChild<FigureCard *>(QStringLiteral("streakCard"))->value(),
                 QStringLiteral("4 Days"));
        QVERIFY(!page->attendanceButton()->isEnabled());
        QCOMPARE(readBytes(m_home->system() + QStringLiteral("/streak.json")),
                 streakText(4, "2024-05-10T00:01:02.345"));
    }

    void aFailedSaveIsReportedAndThePageGoesOn()
    {
        // A file where the system folder belongs: neither the load nor the save can form the path.
        QVERIFY(writeBytes(m_home->system(), "in the way"));
        DashBoardPage *page = open();
        // Only the streak load reports the blocked folder. Unlike a file whose content cannot be
        // read, this failure leaves the button open, so the save can be tried below.
        QCOMPARE(m_diagnostics.lines().size(), 1);
        QVERIFY2(m_diagnostics.lines().first().startsWith(QStringLiteral("Error parsing streak tracking: ")),
                 qPrintable(m_diagnostics.lines().first()));

        QTest::mouseClick(page->attendanceButton(), Qt::LeftButton);
        FileQueue::instance().waitForIdleForTesting();
        QCOMPARE(m_diagnostics.lines().size(), 2);
        QVERIFY2(m_diagnostics.lines().last().startsWith(QStringLiteral("Error saving streak tracking: ")),
                 qPrintable(m_diagnostics.lines().last()));
        // Nothing was written, so nothing is shown as marked: the page says why, and the button
        // works again.
        NoticeBar *notice = NoticeBar::current(page);
        QVERIFY(notice);
        QVERIFY2(notice->text().startsWith(QStringLiteral("Could not save the attendance: ")),
                 qPrintable(notice->text()));
        // The click had moved the page on at once; the failed save has to take the figure, the
        // button text and the enabled state back to what they were.
        QCOMPARE(page->findChild<FigureCard *>(QStringLiteral("streakCard"))->value(),
                 QStringLiteral("0 Days"));
        QCOMPARE(page->attendanceButton()->text(), QStringLiteral("Mark Attendance"));
        QVERIFY(page->attendanceButton()->isEnabled());
    }

    void aFullDiskShowsNoMark()
    {
        const QString path = m_home->system() + QStringLiteral("/streak.json");
        const QByteArray stored = streakText(3, "2024-05-09T20:00:00.000");
        QVERIFY(writeBytes(path, stored));
        DashBoardPage *page = open();
        // Set up after open(), so that the load is not affected. One failure is arranged: the
        // first click runs into it, and the second saves although this object still exists.
        testing::SlowFolder folder;
        folder.failWrites(1, QStringLiteral("The disk is full"));
        QTest::mouseClick(page->attendanceButton(), Qt::LeftButton);
        FileQueue::instance().waitForIdleForTesting();
        QCOMPARE(readBytes(path), stored);
        QVERIFY(NoticeBar::current(page));
        QVERIFY2(NoticeBar::current(page)->text().contains(QStringLiteral("The disk is full")),
                 qPrintable(NoticeBar::current(page)->text()));
        // The figure falls back to the stored 3 instead of staying at 4, so a second click counts
        // from 3 and does not advance the streak twice.
        QCOMPARE(page->findChild<FigureCard *>(QStringLiteral("streakCard"))->value(),
                 QStringLiteral("3 Days"));
        QVERIFY(page->attendanceButton()->isEnabled());
        // Once there is room again, the same button marks.
        QTest::mouseClick(page->attendanceButton(), Qt::LeftButton);
        FileQueue::instance().waitForIdleForTesting();
        QCOMPARE(readBytes(path), streakText(4, "2024-05-10T00:01:02.345"));
    }

    void startAfreshKeepsTheUnreadableFile()
    {
        const QString path = m_home->system() + QStringLiteral("/streak.json");
        // The streak stored as text makes the file unreadable to the page, and that is what brings
        // up the button pressed below.
        const QByteArray stored("{\"currentStreak\": \"25\"}");
        QVERIFY(writeBytes(path, stored));
        DashBoardPage *page = open();
        QVERIFY(page->streakStatus() && page->streakStatus()->isFailureShown());
        QTest::mouseClick(page->streakStatus()->startAfreshButton(), Qt::LeftButton);
        FileQueue::instance().waitForIdleForTesting();
        const QStringList kept =
            QDir(m_home->system()).entryList({QStringLiteral("streak.unreadable-*.json")});
        // The name carries the time of the fixed clock without milliseconds and with hyphens for
        // the colons. Comparing the whole list also shows that exactly one copy was made.
        QCOMPARE(kept, QStringList{QStringLiteral("streak.unreadable-2024-05-10T00-01-02.json")});
        QCOMPARE(readBytes(m_home->system() + QLatin1Char('/') + kept.first()), stored);
        // Starting afresh moves the old file aside and writes no new one; the next mark would
        // create it.
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!page->streakStatus()->isFailureShown());
        QVERIFY(page->attendanceButton()->isEnabled());
    }

    void theStreakFollowsTheClockPastMidnight_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QDateTime>("opened");
        QTest::addColumn<QDateTime>("pressed");
        QTest::addColumn<qint64>("expected");
        // A single minute separates opening and pressing, so the outcome hangs on the change of
        // date alone.
        const QDateTime fifthLate(QDate(2024, 5, 5), QTime(23, 59));
        const QDateTime sixth(QDate(2024, 5, 6), QTime(0, 0));
        // Marked on the 4th, opened on the 5th just before midnight, pressed on the 6th: the 5th was
        // missed, so the streak starts again.
        QTest::newRow("a missed day while open")
            << streakText(4, "2024-05-04T09:00:00.000") << fifthLate << sixth << 1LL;
        // Marked on the 5th just before midnight, pressed on the 6th: the next day continues it.
        QTest::newRow("the next day while open")
            << streakText(4, "2024-05-05T23:58:00.000") << fifthLate << sixth << 5LL;
    }

    void theStreakFollowsTheClockPastMidnight()
    {
        QFETCH(QByteArray, file);
        QFETCH(QDateTime, opened);
        QFETCH(QDateTime, pressed);
        QFETCH(qint64, expected);
        QVERIFY(writeBytes(m_home->system() + QStringLiteral("/streak.json"), file));
        // (One clock at a time: a clock that goes puts the system's back.)
        m_clock.reset();
        // The old clock has to be gone before this line. Assigning directly would build the new
        // clock first and then destroy the old one, whose destructor would put the system clock
        // back over it.
        m_clock = std::make_unique<ScopedClock>(opened);
        DashBoardPage *page = open();
        m_clock.reset();
        m_clock = std::make_unique<ScopedClock>(pressed);
        // The window is activated again after midnight: a button left disabled is open once more.
        page->checkStreakDay();
        // In the second row the streak was marked at 23:58 on the day of opening, so the button
        // began disabled; being enabled here proves that checkStreakDay() looked at the date
        // again. In the first row the streak was still whole at opening, since the 4th was
        // yesterday, and has lapsed by now.
        QVERIFY(page->attendanceButton()->isEnabled());
        QTest::mouseClick(page->attendanceButton(), Qt::LeftButton);
        FileQueue::instance().waitForIdleForTesting();
        QCOMPARE(page->streak().currentStreak, expected);
        QCOMPARE(page->findChild<FigureCard *>(QStringLiteral("streakCard"))->value(),
                 QStringLiteral("%1 Days").arg(expected));
    }

    void anUnknownDocumentsFolderIsReportedAndThePageGoesOn()
    {
        // The user's folder settings name a relative documents folder: no path can be formed.
        m_home->makeDocumentsFolderRelative("Documents");
        DashBoardPage *page = open();
        checkFigures(page, {"0 Days", "0 Hrs", "0", "0"});
        // The two lines are checked by position, so the streak has to report before the projects
        // folder does.
        QCOMPARE(m_diagnostics.lines().size(), 2);
        QVERIFY2(m_diagnostics.lines().at(0).startsWith(QStringLiteral("Error parsing streak tracking: ")),
                 qPrintable(m_diagnostics.lines().at(0)));
        QVERIFY2(
            m_diagnostics.lines().at(1).startsWith(QStringLiteral("Error reading the projects folder: ")),
            qPrintable(m_diagnostics.lines().at(1)));
        QVERIFY(page->attendanceButton()->isEnabled());
    }

    void aPageClosedMeanwhileReceivesNothing()
    {
        QVERIFY(writeBytes(m_home->projects() + QStringLiteral("/Alpha.json"), project("Alpha", {8})));
        DashBoardPage *page = open(false);
        // A QPointer turns null when its object is destroyed, so it can be tested after the
        // delete, where the plain pointer could not.
        QPointer<DashBoardPage> guard(page);
        // Deleting a child widget takes it out of its parent and layout, so cleanup() can still
        // destroy the window without deleting the page twice.
        delete page;
        FileQueue::instance().waitForIdleForTesting();
        QVERIFY(!guard);
        QVERIFY(m_diagnostics.lines().isEmpty());
    }

    void ringArcs_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("total");
        QTest::addColumn<QList<double>>("starts");
        QTest::addColumn<QList<double>>("sweeps");
        // Each arc starts where the full share of the one before it ends, and its sweep is 0.05
        // short of its share, which leaves the gap. With 30 of 40 the first share is 3/4 of the
        // circle, 3 * pi / 2; from -pi / 2 that puts the second start at pi, and its quarter is pi
        // / 2.
        QTest::newRow("30 and 10") << QList<double>{30, 10} << 40.0 << QList<double>{-pi / 2, pi}
                                   << QList<double>{3 * pi / 2 - 0.05, pi / 2 - 0.05};
        // A single project would fill the circle but keeps the same gap.
        QTest::newRow("one project") << QList<double>{18} << 18.0 << QList<double>{-pi / 2}
                                     << QList<double>{2 * pi - 0.05};
        QTest::newRow("total 0 draws nothing")
            << QList<double>{5} << 0.0 << QList<double>{} << QList<double>{};
    }

    void ringArcs()
    {
        QFETCH(QList<double>, values);
        QFETCH(double, total);
        QFETCH(QList<double>, starts);
        QFETCH(QList<double>, sweeps);
        QList<DistributionEntry> distribution;
        for (double value : values)
            distribution.append({QStringLiteral("P"), value});
        const QList<DonutArc> arcs = donutArcs(distribution, total);
        // A failed QCOMPARE leaves the test, so the loop can index the expected lists by the
        // number of arcs.
        QCOMPARE(arcs.size(), starts.size());
        for (qsizetype i = 0; i < arcs.size(); ++i) {
            QVERIFY(qAbs(arcs.at(i).start - starts.at(i)) < 1e-12);
            QVERIFY(qAbs(arcs.at(i).sweep - sweeps.at(i)) < 1e-12);
            QCOMPARE(arcs.at(i).color, distributionColor(i));
        }
    }

    // The ring is kept as an image between paints; new data draws the new ring, as a fresh chart
    // draws it.
    void ringRedrawsForNewData()
    {
        const QList<DistributionEntry> first = {{QStringLiteral("A"), 3}, {QStringLiteral("B"), 1}};
        const QList<DistributionEntry> second = {
            {QStringLiteral("A"), 1}, {QStringLiteral("B"), 1}, {QStringLiteral("C"), 6}};
        // The chart is not shown in a window; grab() paints it into a pixmap, and converting to
        // QImage allows a comparison pixel by pixel.
        DonutChart chart;
        chart.setData(first, 4);
        const QImage before = chart.grab().toImage();
        // A second paint with the same data must give the same picture, whether it is drawn anew
        // or taken from the kept image.
        QCOMPARE(chart.grab().toImage(), before);
        // A falls from 3 of 4 to 1 of 8 and C is new, so an image kept from the old data could not
        // pass for the new ring.
        chart.setData(second, 8);
        const QImage after = chart.grab().toImage();
        QVERIFY(after != before);
        DonutChart fresh;
        fresh.setData(second, 8);
        QCOMPARE(after, fresh.grab().toImage());
        // Clearing the data must also discard the kept ring: the chart has to look like one that
        // was given no data at all.
        chart.setData({}, 0);
        DonutChart empty;
        QCOMPARE(chart.grab().toImage(), empty.grab().toImage());
    }

    void ringSquare()
    {
        // The smaller side sets the square: 180 less 10 on both sides is 160. In the wider area
        // below it stays 160 and is centred, (300 - 160) / 2 = 70 from the left.
        QCOMPARE(DonutChart::arcSquare(QSizeF(180, 180)), QRectF(10, 10, 160, 160));
        QCOMPARE(DonutChart::arcSquare(QSizeF(300, 180)), QRectF(70, 10, 160, 160));
    }

private:
    // Opens the page in a window; with `settle`, waits until its file work is done.
    DashBoardPage *open(bool settle = true)
    {
        // The window owns the page, so the returned pointer is good until cleanup() or another
        // call of open() replaces the window.
        m_window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(m_window.get());
        // Without margins the page fills the window, so the sizes the tests give the window are
        // those of the page.
        layout->setContentsMargins(0, 0, 0, 0);
        auto *page = new DashBoardPage(m_window.get());
        layout->addWidget(page);
        m_window->resize(1030, 800);
        m_window->show();
        // A warning and no QVERIFY, because that macro returns without a value and this function
        // has to return a pointer.
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            qWarning("window not exposed");
        if (settle)
            FileQueue::instance().waitForIdleForTesting();
        return page;
    }

    // Takes the expected values in the order streak, hours, tasks, projects. A mismatch marks the
    // test as failed but returns from this helper alone, so the calling test goes on to its next
    // line.
    void checkFigures(DashBoardPage *page, const QStringList &expected)
    {
        QStringList values;
        // The cards are found by object name, so these names have to match those the page gives
        // them.
        for (const char *name : {"streakCard", "hoursCard", "tasksCard", "projectsCard"})
            values.append(page->findChild<FigureCard *>(QLatin1String(name))->value());
        QCOMPARE(values, expected);
    }

    // A time just past midnight tells calendar days from spans of 24 hours, and the odd seconds
    // and milliseconds can be recognised in the files the page writes.
    const QDateTime m_now{QDate(2024, 5, 10), QTime(0, 1, 2, 345)};
    // Members are destroyed in reverse order, so the window goes before the clock and the clock
    // before the home, the same order as in cleanup().
    std::unique_ptr<testing::TemporaryHome> m_home;
    std::unique_ptr<ScopedClock> m_clock;
    std::unique_ptr<QWidget> m_window;
    testing::DiagnosticLines m_diagnostics;
};

// The Q_OBJECT class is defined in a .cpp, so the code moc generates for it is included below,
// after the class; without it the program would not link.
QUILLMARK_WIDGET_TEST_MAIN(TestDashboardPage)

#include "test_dashboard_page.moc"
