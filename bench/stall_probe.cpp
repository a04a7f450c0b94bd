// quillmark-bench stalls: runs the real window offscreen with a timer ticking every 5 ms on the
// window's thread and records the longest gap between two ticks, that is the longest time the
// window could not have answered the user, while the dashboard scans a workspace or the report
// preview loads, builds its sheet and saves its PDF.

#include "ui_bench.h"

#include "core/project_names.h"
#include "ui/app/home_page.h"
#include "ui/app/main_window.h"
#include "ui/app/quillmark_app.h"
#include "ui/dashboard/dashboard_page.h"
#include "ui/navigation/page_stack.h"
#include "ui/preview/pdf_preview_page.h"
#include "ui/preview/report_sheet.h"
#include "ui/widgets/floating_button.h"
#include "ui/widgets/notice_bar.h"
#include "ui/widgets/row_list.h"
#include "ui/worklog/project_detail_page.h"
#include "ui/worklog/projects_page.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#if defined(Q_OS_UNIX)
#include <sys/resource.h>
#endif

namespace quillmark::bench {

namespace {

constexpr int tickMs = 5;
constexpr double stallLimitMs = 50;
// How long the probe goes on after the last step, so that the layout and painting that follow it
// are measured too.
constexpr int tailMs = 500;

class StallProbe : public QObject
{
public:
    StallProbe()
    {
        m_clock.start();
        m_last = m_clock.nsecsElapsed();
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(tickMs);
        connect(&m_timer, &QTimer::timeout, this, &StallProbe::tick);
        m_timer.start();
    }

    // Ticks are counted against the step named last; `onTick` runs at every tick.
    void setStep(const char *step)
    {
        (m_step == "start" ? m_next : m_step) = step;
        if (m_stepMax.try_emplace(step, 0.0).second)
            m_order.push_back(step);
    }
    std::function<void()> onTick;

    double elapsedMs() const { return double(m_clock.nsecsElapsed()) / 1e6; }

    // Finishes after the tail and prints the results with `fields`.
    void finish(nlohmann::ordered_json fields)
    {
        setStep("after");
        QTimer::singleShot(tailMs, this, [this, fields = std::move(fields)]() mutable {
            // The window's own start (see quillmark-bench start) until the step measured is not
            // counted.
            double max = 0;
            for (const auto &[step, stepMax] : m_stepMax) {
                if (step != "start" && step != "idle")
                    max = std::max(max, stepMax);
            }
            fields["maxStallMs"] = max;
            fields["stallsOver50ms"] = m_over;
            fields["maxStallMsByStep"] = nlohmann::ordered_json::object();
            for (const std::string &step : m_order)
                fields["maxStallMsByStep"][step] = m_stepMax[step];
            fields["longStalls"] = m_long;
            std::printf("%s\n", fields.dump(2).c_str());
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        const double gap = double(now - m_last) / 1e6;
        m_last = now;
        double &stepMax = m_stepMax[m_step];
        stepMax = std::max(stepMax, gap);
        if (gap > stallLimitMs && m_step != "start" && m_step != "idle") {
            ++m_over;
            if (m_long.size() < 20)
                m_long.push_back({{"step", m_step}, {"atMs", double(now) / 1e6}, {"ms", gap}});
        }
        if (m_step == "start")
            m_step = m_next; // the first tick ends the start
        if (onTick)
            onTick();
    }

    QElapsedTimer m_clock;
    qint64 m_last = 0;
    QTimer m_timer;
    int m_over = 0;
    std::string m_step = "start";
    std::string m_next = "idle";
    std::map<std::string, double> m_stepMax{{"start", 0.0}, {"idle", 0.0}};
    std::vector<std::string> m_order{"start", "idle"};
    nlohmann::ordered_json m_long = nlohmann::ordered_json::array();
};

// Ends the run with a message; nothing may be thrown through the event loop.
void fail(const std::string &message)
{
    std::fprintf(stderr, "quillmark-bench: %s\n", message.c_str());
    QCoreApplication::exit(1);
}

// The most memory the process has held so far, in MB (0 where the system does not say).
double peakMegabytes()
{
#if defined(Q_OS_UNIX)
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) == 0) {
#if defined(Q_OS_MACOS)
        return double(usage.ru_maxrss) / (1024.0 * 1024.0);
#else
        return double(usage.ru_maxrss) / 1024.0;
#endif
    }
#endif
    return 0;
}

// Points HOME at a fresh temporary folder before the application asks for its documents folder.
void useHome(const QTemporaryDir &home)
{
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    qunsetenv("XDG_DOCUMENTS_DIR");
}

// Makes the workspace folder the documents folder of `home`, through a link, and points HOME at it;
// returns how many projects it holds.
qsizetype useWorkspace(const QTemporaryDir &home, const QString &workspace)
{
    const QString documents = QFileInfo(workspace).absoluteFilePath();
    const qsizetype projects = listProjectFileNames(documents + QStringLiteral("/Quillmark/projects")).size();
    if (projects == 0)
        throw std::runtime_error("no projects in DIR/Quillmark/projects");
    if (!QFile::link(documents, home.path() + QStringLiteral("/Documents")))
        throw std::runtime_error("cannot link the workspace into a temporary home");
    useHome(home);
    return projects;
}

// Copies the project document into the projects folder of `home` and points HOME at it; returns its
// file name.
QString useProjectCopy(const QTemporaryDir &home, const QString &projectFile)
{
    useHome(home);
    const QString folder = home.path() + QStringLiteral("/Documents/Quillmark/projects");
    const QString fileName = QFileInfo(projectFile).fileName();
    if (!QDir().mkpath(folder) || !QFile::copy(projectFile, folder + QLatin1Char('/') + fileName))
        throw std::runtime_error("cannot copy the project into a temporary home");
    return fileName;
}

int dashboard(int &argc, char **argv, const QString &workspace)
{
    QTemporaryDir home;
    const qsizetype projects = useWorkspace(home, workspace);

    QuillmarkApp app(argc, argv);
    StallProbe probe;
    probe.setStep("scan");
    bool done = false;
    probe.onTick = [&] {
        auto *page = qobject_cast<DashBoardPage *>(app.mainWindow()->homePage()->currentPage());
        if (done || !page || page->statistics().totalProjects < projects)
            return;
        done = true;
        probe.finish({{"scenario", "dashboard"},
                      {"projects", projects},
                      {"totalTasks", page->statistics().totalTasks},
                      {"msToFigures", probe.elapsedMs()}});
    };
    return app.run();
}

// Waits for the rows of `list` to be made and the first of them painted, then scrolls the view to
// the end in one jump and back to the middle, as a drag of the scroll bar does, and finishes.
class RowsShown : public QObject
{
public:
    RowsShown(StallProbe &probe, nlohmann::ordered_json results)
        : m_probe(probe), m_results(std::move(results))
    {
    }

    // The page is opened now.
    void opened() { m_openedAtMs = m_probe.elapsedMs(); }
    // Leaves the page, after the scrolling (none when not given).
    std::function<void()> leave;
    // Goes on after the scrolling with the results so far, in place of finishing.
    std::function<void(nlohmann::ordered_json &)> then;
    nlohmann::ordered_json &result(const char *key) { return m_results[key]; }

    // Called at every tick with the page's list (nullptr while there is none) and the count of rows
    // it is to show.
    void check(RowList *list, qsizetype expected)
    {
        if (m_state == State::Done || !list)
            return;
        if (!m_list) {
            // Every row made from now on is watched for its first paint.
            m_list = list;
            list->installEventFilter(this);
            // Rows made before are painted again, as the first paint may have passed unseen.
            for (QWidget *row : list->madeRows()) {
                row->installEventFilter(this);
                row->update();
            }
        }
        if (list->count() < expected || list->count() == 0)
            return;
        m_results["madeRows"] = list->madeRows().size();
        if (m_state == State::Waiting && m_painted) {
            m_results["msToRowsShown"] = m_probe.elapsedMs() - m_openedAtMs;
            m_results["peakMbAtRowsShown"] = peakMegabytes();
            m_state = State::Scrolling;
            m_probe.setStep("scroll");
            auto *scroll =
                qobject_cast<QAbstractScrollArea *>(list->parentWidget() ? findScroll(list) : nullptr);
            if (!scroll)
                return fail("the list is not in a scroll area");
            QScrollBar *bar = scroll->verticalScrollBar();
            bar->setValue(bar->maximum());
            QTimer::singleShot(200, this, [this, bar] {
                bar->setValue(bar->maximum() / 2);
                QTimer::singleShot(200, this, [this] {
                    m_state = State::Done;
                    m_results["madeRowsAfterScroll"] = m_list ? m_list->madeRows().size() : 0;
                    m_results["peakMb"] = peakMegabytes();
                    if (then)
                        return then(m_results);
                    if (leave) {
                        // Leaving the page is measured too: what it held is let go.
                        m_probe.setStep("leave");
                        leave();
                    }
                    m_probe.finish(m_results);
                });
            });
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_list && event->type() == QEvent::ChildAdded) {
            if (auto *row = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
                row->installEventFilter(this);
        } else if (watched != m_list && event->type() == QEvent::Paint) {
            m_painted = true;
        }
        return false;
    }

private:
    static QWidget *findScroll(QWidget *widget)
    {
        for (QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
            if (qobject_cast<QAbstractScrollArea *>(parent))
                return parent;
        }
        return nullptr;
    }

    enum class State { Waiting, Scrolling, Done };
    StallProbe &m_probe;
    nlohmann::ordered_json m_results;
    QPointer<RowList> m_list;
    State m_state = State::Waiting;
    bool m_painted = false;
    double m_openedAtMs = 0;
};

int exportReport(int &argc, char **argv, const QString &projectFile)
{
    QTemporaryDir home;
    const QString fileName = useProjectCopy(home, projectFile);

    QuillmarkApp app(argc, argv);
    StallProbe probe;
    RowsShown shown(probe, {{"scenario", "export"}});
    PdfPreviewPage *page = nullptr;
    bool saving = false;
    // After the weeks were shown and scrolled through, "Save PDF" is pressed.
    shown.then = [&](nlohmann::ordered_json &results) {
        saving = true;
        probe.setStep("save");
        QObject::connect(page, &PdfPreviewPage::pdfSaveFailed, page, [](const QString &reason) {
            fail("the PDF was not saved: " + reason.toStdString());
        });
        page->saveButton()->click();
        probe.onTick = [&, noticed = false]() mutable {
            const NoticeBar *notice = NoticeBar::current(page);
            if (noticed || !notice || !notice->text().startsWith(QStringLiteral("PDF Saved:")))
                return;
            noticed = true;
            results["msToNotice"] = probe.elapsedMs();
            results["pdfBytes"] = QFileInfo(notice->text().section(QLatin1Char('\n'), 1)).size();
            results["peakMb"] = peakMegabytes();
            probe.finish(results);
        };
    };
    // The preview is opened once the window has started and settled.
    QTimer::singleShot(300, qApp, [&] {
        probe.setStep("load");
        shown.opened();
        page = new PdfPreviewPage(displayNameFromFileName(fileName));
        app.mainWindow()->pageStack()->push(page);
        QObject::connect(page, &PdfPreviewPage::loadFinished, page, [&] {
            if (!page->sheet())
                return fail("the preview found no project to show");
            shown.result("weeks") = page->content().weeks.size();
            shown.result("msToSheet") = probe.elapsedMs();
        });
        probe.onTick = [&] {
            if (!saving)
                shown.check(page->sheet() ? page->sheet()->rows() : nullptr,
                            page->sheet() ? qsizetype(page->sheet()->blockCount()) : qsizetype(1) << 40);
        };
    });
    return app.run();
}

int projectsList(int &argc, char **argv, const QString &workspace)
{
    QTemporaryDir home;
    const qsizetype projects = useWorkspace(home, workspace);

    QuillmarkApp app(argc, argv);
    StallProbe probe;
    RowsShown shown(probe, {{"scenario", "projects"}, {"projects", projects}});
    // The projects page is opened once the window has started and settled.
    QTimer::singleShot(300, qApp, [&] {
        probe.setStep("open");
        shown.opened();
        app.mainWindow()->homePage()->setSelectedIndex(HomePage::Projects);
        probe.onTick = [&] {
            auto *page = qobject_cast<ProjectsPage *>(app.mainWindow()->homePage()->currentPage());
            shown.check(page ? page->findChild<RowList *>() : nullptr, projects);
        };
    });
    return app.run();
}

int projectPage(int &argc, char **argv, const QString &projectFile)
{
    QTemporaryDir home;
    const QString fileName = useProjectCopy(home, projectFile);
    const double megabytes = double(QFileInfo(projectFile).size()) / (1024.0 * 1024.0);

    QuillmarkApp app(argc, argv);
    StallProbe probe;
    RowsShown shown(probe, {{"scenario", "project"}, {"documentMb", megabytes}});
    // The page is opened once the dashboard has its figures, as a user reaches it through the
    // projects page: the dashboard's scan of the same document is not counted.
    probe.setStep("scan");
    ProjectDetailPage *page = nullptr;
    bool left = false;
    probe.onTick = [&] {
        if (left)
            return;
        if (!page) {
            auto *dashboard = qobject_cast<DashBoardPage *>(app.mainWindow()->homePage()->currentPage());
            if (!dashboard || dashboard->statistics().totalProjects < 1)
                return;
            probe.setStep("open");
            shown.opened();
            page = new ProjectDetailPage(ProjectFile::listed(fileName));
            app.mainWindow()->pageStack()->push(page);
            shown.leave = [&app, &left] {
                left = true;
                app.mainWindow()->pageStack()->pop();
            };
        }
        // Its rows are watched from the start; they count once the document was read.
        const bool read = page->readState() == ProjectDetailPage::ReadState::Read;
        shown.check(page->findChild<RowList *>(), read ? qsizetype(page->rows().size()) : qsizetype(1) << 40);
    };
    return app.run();
}

} // namespace

int stallsCommand(int &argc, char **argv, const QStringList &args)
{
    if (args.size() == 2 && args[0] == QLatin1String("dashboard"))
        return dashboard(argc, argv, args[1]);
    if (args.size() == 2 && args[0] == QLatin1String("export"))
        return exportReport(argc, argv, args[1]);
    if (args.size() == 2 && args[0] == QLatin1String("projects"))
        return projectsList(argc, argv, args[1]);
    if (args.size() == 2 && args[0] == QLatin1String("project"))
        return projectPage(argc, argv, args[1]);
    return 2;
}

} // namespace quillmark::bench
