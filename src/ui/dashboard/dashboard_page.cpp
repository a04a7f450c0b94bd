#include "ui/dashboard/dashboard_page.h"

#include "core/application_settings.h"
#include "core/clock.h"
#include "core/diagnostics.h"
#include "core/errors.h"
#include "core/file_queue.h"
#include "core/productivity_goal.h"
#include "core/workspace.h"
#include "ui/dashboard/dashboard_style.h"
#include "ui/dashboard/distribution_panel.h"
#include "ui/dashboard/figure_card.h"
#include "ui/dashboard/goal_panel.h"
#include "ui/dashboard/timeline_row.h"
#include "ui/widgets/card_frame.h"
#include "ui/widgets/load_status.h"
#include "ui/widgets/notice_bar.h"
#include "ui/widgets/page_heading.h"
#include "ui/widgets/page_layout.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quillmark {

namespace {
constexpr int pageMargin = 40;
constexpr int sectionGap = 36;
constexpr int attendanceNoticeDuration = 2000;
} // namespace

DashBoardPage::DashBoardPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dashboardPage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QScrollArea *scroll = makeScrollArea(tr("Dashboard"), this);
    scroll->setObjectName(QStringLiteral("dashboardScroll"));
    outer->addWidget(scroll);

    // Every widget is made in its place: moving one later restyles it with all it holds.
    auto *content = new QWidget(scroll->viewport());
    content->setObjectName(QStringLiteral("dashboardContent"));
    auto *layout = new QVBoxLayout(content);
    m_content = content;
    m_contentLayout = layout;
    layout->setContentsMargins(pageMargin, pageMargin, pageMargin, pageMargin);
    layout->setSpacing(0);
    QWidget *header = buildHeader(content);
    layout->addWidget(header);
    layout->addSpacing(sectionGap);
    QWidget *figures = buildFigures(content);
    layout->addWidget(figures);
    layout->addSpacing(sectionGap);
    QWidget *panels = buildPanels(content);
    layout->addWidget(panels);
    layout->addSpacing(sectionGap);
    layout->addWidget(buildTimeline(content));
    layout->addStretch(1);
    scroll->setWidget(content);
    // In a narrow window the four figure cards stand two by two (or one above the other), and the
    // two panels one above the other.
    flowIntoColumns(static_cast<QGridLayout *>(figures->layout()), m_figureCards, scroll->viewport(),
                    2 * pageMargin);
    stackWhenNarrow(static_cast<QBoxLayout *>(panels->layout()), scroll->viewport(), 2 * pageMargin);
    // On a small screen the attendance button goes under the heading rather than past the edge.
    stackWhenNarrow(static_cast<QBoxLayout *>(header->layout()), scroll->viewport(), 2 * pageMargin);

    showStreak();
    showStatistics();
    _refreshDashboardWorkspace();
}

DashBoardPage::~DashBoardPage()
{
    // Tells a statistics scan that is still running to stop. The job holds its own share of the
    // flag, so the flag outlives the page.
    m_closed->store(true);
}

void DashBoardPage::_refreshDashboardWorkspace()
{
    m_streakSession = new DocumentSession(this);
    m_streakSession->setReader(
        [](const FileVersion &) {
            return [] {
                return loadActingStreakState();
            };
        },
        [](const Outcome<StreakLoad> &outcome) {
            ReadFinding finding;
            if (!outcome || outcome.value().unreadable) {
                finding.kind = ReadFinding::Kind::Unreadable;
                finding.error = outcome ? outcome.value().error : outcome.error();
            } else if (outcome.value().invalid()) {
                finding.kind = ReadFinding::Kind::NotWhole;
                finding.error = outcome.value().error;
                finding.path = outcome.value().path;
            } else if (outcome.value().ok()) {
                finding.version = outcome.value().version;
            }
            return finding;
        },
        [this](const Outcome<StreakLoad> &outcome, DocumentSession::ReadKind) {
            if (outcome)
                takeStreak(outcome.value());
        });
    m_streakSession->watch([] { return streakFilePath(CreateMode::DontCreate); });
    const auto statisticsOnce = [this] {
        if (!m_statisticsAsked) {
            m_statisticsAsked = true;
            _compileProjectFileSystemStatistics();
        }
    };
    connect(m_streakSession, &DocumentSession::readEnded, this, [this, statisticsOnce] {
        if (m_streakStatus)
            m_streakStatus->clear();
        statisticsOnce();
    });
    connect(m_streakSession, &DocumentSession::readFailed, this,
            [this, statisticsOnce](const ReadFinding &finding) {
                // A file there but unread, or read but not a streak whole: its streak is unknown (or
                // only partly known), and marking attendance would write over it. Nothing is marked
                // until a read succeeds.
                diagnostic(QStringLiteral("Error parsing streak tracking: ") + finding.error);
                showStreak();
                showStreakFailure(finding.error,
                                  finding.kind == ReadFinding::Kind::NotWhole ? finding.path : QString());
                statisticsOnce();
            });
    connect(m_streakSession, &DocumentSession::changeRefused, this, [this] {
        showNotice(this, tr("The attendance streak could not be read: attendance was not marked."));
    });
    _loadStreakSystemData();
}

void DashBoardPage::_loadStreakSystemData()
{
    m_streakSession->load();
}

void DashBoardPage::takeStreak(const StreakLoad &load)
{
    m_streak = load.state;
    m_weekendsKeep = load.weekendsKeep;
    if (load.invalid() || load.unreadable)
        return; // shown with the failure
    if (load.ok()) {
        _verifyStreakTimelineConsistency();
    } else {
        // The timeline is not checked: the page shows what was read before the fault.
        diagnostic(QStringLiteral("Error parsing streak tracking: ") + load.error);
        showStreak();
    }
}

void DashBoardPage::_verifyStreakTimelineConsistency()
{
    const StreakVerification result = verifyStreakTimeline(m_streak, Clock::today(), m_weekendsKeep);
    m_streak = result.state;
    showStreak();
    // After a missed day the reset is stored with the old date; nobody waits for it.
    if (result.needsSave)
        _saveStreakSystemData();
}

void DashBoardPage::checkStreakDay()
{
    // A page left open over midnight: a missed day resets the streak, a new day opens the button.
    if (!m_streakSession || !m_streakSession->isRead() || m_streakSession->isSaving())
        return;
    const StreakVerification result = streakOnDay(m_streak, Clock::today(), m_weekendsKeep);
    if (result.state == m_streak)
        return;
    m_streak = result.state;
    showStreak();
    if (result.needsSave)
        _saveStreakSystemData();
}

void DashBoardPage::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        checkStreakDay();
}

void DashBoardPage::_saveStreakSystemData(std::function<void(const Outcome<FileVersion> &)> done)
{
    m_streakSession->save(
        [state = m_streak, expected = m_streakSession->version()] {
            try {
                return saveStreakState(state, expected);
            } catch (const std::exception &error) {
                diagnostic(QStringLiteral("Error saving streak tracking: ") + errorMessage(error));
                throw;
            }
        },
        [this, done = std::move(done)](const Outcome<FileVersion> &outcome) {
            if (outcome)
                m_streakSession->setVersion(outcome.value());
            if (done)
                done(outcome);
        });
}

void DashBoardPage::showStreakFailure(const QString &reason, const QString &invalidPath)
{
    // Made only when needed: the dashboard is the first page, and its first frame stays light.
    if (!m_streakStatus) {
        m_streakStatus = new LoadStatus(tr("The attendance streak could not be read"), m_content);
        m_streakStatus->layout()->setContentsMargins(0, 16, 0, 0);
        m_contentLayout->insertWidget(1, m_streakStatus);
        connect(m_streakStatus, &LoadStatus::retryRequested, this, &DashBoardPage::_loadStreakSystemData);
    }
    if (invalidPath.isEmpty())
        m_streakStatus->showFailure(reason);
    else
        m_streakStatus->showInvalid(reason, invalidPath);
    // The stored streak is unknown, not 0, and attendance cannot be marked until it is read.
    if (invalidPath.isEmpty() || m_streak.currentStreak == 0)
        m_streakCard->setValue(tr("\u2014 Days"));
    m_attendance->setEnabled(false);
    m_attendance->setStyleSheet(
        QStringLiteral("QPushButton { color: white; background: #8A8F98; border: none; border-radius: 12px;"
                       " padding: 12px 22px; }"));
}

void DashBoardPage::_processDailyAttendanceLog()
{
    // A click before the stored streak is in, or while a save is on its way, is carried out once it
    // is, so that it neither counts from 0 nor is overwritten by the file's older state.
    m_streakSession->whenSettled([this] { markAttendanceNow(); });
}

void DashBoardPage::markAttendanceNow()
{
    // The page may have stayed open past midnight: the mark counts from today.
    const StreakState before = m_streak;
    m_streak = streakOnDay(m_streak, Clock::today()).state;
    if (m_streak.attendanceMarkedToday) {
        showStreak();
        return;
    }
    m_streak = markAttendance(m_streak, Clock::now());
    showStreak();
    _saveStreakSystemData([this, before](const Outcome<FileVersion> &saved) {
        if (saved) {
            showNotice(this, tr("Attendance registered! Streak advanced. ⚡"), attendanceNoticeDuration,
                       QColor(Qt::black));
            return;
        }
        // Nothing was written: the page shows the streak as stored, and the button works again.
        m_streak = before;
        showStreak();
        if (saved.changedElsewhere()) {
            showNotice(this, tr("The attendance streak was changed by another program: your mark was not "
                                "saved. The streak is shown as it is now."));
            _loadStreakSystemData();
            return;
        }
        showNotice(this, tr("Could not save the attendance: %1").arg(saved.error()));
    });
}

void DashBoardPage::_compileProjectFileSystemStatistics()
{
    // The whole scan runs on the file queue; the page receives the result once, or nothing when it
    // has been closed meanwhile (the scan then stops early).
    // The goal is the settings' as they are now: read with the scan, where it acts.
    using Scan = std::pair<std::optional<WorkspaceStatistics>, ProductivityGoal>;
    FileQueue::instance().post(
        this,
        [closed = m_closed]() -> Scan {
            const ProductivityGoal goal = ProductivityGoal::of(actingApplicationSettings());
            try {
                return {compileWorkspaceStatistics(closed.get()), goal};
            } catch (const std::exception &error) {
                diagnostic(QStringLiteral("Error reading the projects folder: ") + errorMessage(error));
                return {std::nullopt, goal};
            }
        },
        [this](Outcome<Scan> outcome) {
            if (!outcome)
                return;
            m_goal->setGoal(outcome.value().second);
            if (!outcome.value().first)
                return;
            m_statistics = std::move(*outcome.value().first);
            showStatistics();
        });
}

FigureCard *DashBoardPage::_buildAnalyticalCard(const QString &label, const QString &value, Glyph icon,
                                                QWidget *parent)
{
    return new FigureCard(label, value, icon, parent);
}

QWidget *DashBoardPage::_buildTimelineRow(const ActivityEntry &entry, QWidget *parent)
{
    return new TimelineRow(entry, parent);
}

QWidget *DashBoardPage::buildHeader(QWidget *parent)
{
    auto *header = new QWidget(parent);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(createPageHeading(tr("Dashboard Overview"), header));
    row->addStretch(1);
    m_attendance = new QPushButton(header);
    m_attendance->setObjectName(QStringLiteral("attendanceButton"));
    m_attendance->setFont(AppTheme::font(16, QFont::DemiBold));
    m_attendance->setIconSize(QSize(20, 20));
    m_attendance->setCursor(Qt::PointingHandCursor);
    connect(m_attendance, &QPushButton::clicked, this, [this] { _processDailyAttendanceLog(); });
    row->addWidget(m_attendance, 0, Qt::AlignVCenter | Qt::AlignLeft);
    return header;
}

QWidget *DashBoardPage::buildFigures(QWidget *parent)
{
    auto *figures = new QWidget(parent);
    auto *grid = new QGridLayout(figures);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(20);
    m_streakCard = _buildAnalyticalCard(tr("Current Streak"), {}, Glyph::Bolt, figures);
    m_hoursCard = _buildAnalyticalCard(tr("Total Hours"), {}, Glyph::HourglassEmpty, figures);
    m_tasksCard = _buildAnalyticalCard(tr("Tasks Completed"), {}, Glyph::AssignmentTurnedIn, figures);
    m_projectsCard = _buildAnalyticalCard(tr("Total Projects"), {}, Glyph::GridView, figures);
    const QList<std::pair<FigureCard *, const char *>> cards = {{m_streakCard, "streakCard"},
                                                                {m_hoursCard, "hoursCard"},
                                                                {m_tasksCard, "tasksCard"},
                                                                {m_projectsCard, "projectsCard"}};
    for (const auto &[card, name] : cards)
        card->setObjectName(QString::fromLatin1(name));
    m_figureCards = {m_streakCard, m_hoursCard, m_tasksCard, m_projectsCard};
    return figures;
}

QWidget *DashBoardPage::buildPanels(QWidget *parent)
{
    auto *panels = new QWidget(parent);
    auto *row = new QHBoxLayout(panels);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);
    m_distribution = new DistributionPanel(panels);
    // Widths are shared 5 to 3 as far as minimum sizes permit: a row of 824 px leaves 800 after
    // the gap, so 500 and 300. Top alignment lets each panel keep its own height instead of
    // growing to that of the taller one.
    row->addWidget(m_distribution, 5, Qt::AlignTop);
    m_goal = new GoalPanel(panels);
    row->addWidget(m_goal, 3, Qt::AlignTop);
    return panels;
}

QWidget *DashBoardPage::buildTimeline(QWidget *parent)
{
    auto *timeline = new QWidget(parent);
    auto *column = new QVBoxLayout(timeline);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(
        dashboard::textLabel(tr("Recent Activity Timeline"), 22, QFont::Bold, colors::primary, timeline));
    column->addSpacing(16);

    auto *empty = new CardFrame(timeline, CardFrame::Style::Area);
    empty->setObjectName(QStringLiteral("timelineEmpty"));
    auto *emptyLayout = new QVBoxLayout(empty);
    emptyLayout->setContentsMargins(24, 40, 24, 40);
    QLabel *emptyText =
        dashboard::textLabel(tr("No task entries found. Open a project and add entries to see them here."),
                             14, QFont::Normal, dashboard::greyBlue, empty);
    emptyText->setObjectName(QStringLiteral("timelineEmptyText"));
    emptyText->setAlignment(Qt::AlignCenter);
    emptyText->setWordWrap(true);
    emptyLayout->addWidget(emptyText);
    column->addWidget(empty);
    m_timelineEmpty = empty;

    // The rows have a layout of their own, so showStatistics can clear them without touching the
    // heading or the empty-list card.
    m_timelineRows = new QVBoxLayout;
    m_timelineRows->setSpacing(12);
    column->addLayout(m_timelineRows);
    return timeline;
}

// Derives the streak card and the whole look of the button from m_streak. Text, icon, style and
// enabled state are all set on each call, which also undoes the grey look of a failed read.
void DashBoardPage::showStreak()
{
    m_streakCard->setValue(tr("%1 Days").arg(m_streak.currentStreak));
    const bool marked = m_streak.attendanceMarkedToday;
    const QColor foreground = marked ? colors::primary : colors::onPrimary;
    const QColor background = marked ? dashboard::paleBlue : colors::primary;
    m_attendance->setText(marked ? tr("Attendance Logged") : tr("Mark Attendance"));
    m_attendance->setAccessibleName(m_attendance->text());
    // The same glyph in both modes: the logged look is disabled but must not fade.
    const QPixmap glyph =
        Icons::pixmapFor(m_attendance, marked ? Glyph::CheckCircle : Glyph::Bolt, foreground, 20);
    QIcon icon;
    icon.addPixmap(glyph, QIcon::Normal);
    icon.addPixmap(glyph, QIcon::Disabled);
    m_attendance->setIcon(icon);
    m_attendance->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; background: %2; border: none; border-radius: 12px;"
                       " padding: 12px 22px; }"
                       "QPushButton:hover { background: %3; }"
                       "QPushButton:focus { border: 2px solid %4; }")
            .arg(foreground.name(), background.name(),
                 marked ? background.name() : background.lighter(115).name(), dashboard::lightBlue.name()));
    m_attendance->setEnabled(!marked);
}

// Copies m_statistics to the cards, panels and timeline. It runs once with the initial values and
// again with the result of a scan, so it has to replace earlier content, not add to it.
void DashBoardPage::showStatistics()
{
    const WorkspaceStatistics &s = m_statistics;
    m_hoursCard->setValue(tr("%1 Hrs").arg(s.totalHours));
    m_tasksCard->setValue(QString::number(s.totalTasks));
    m_projectsCard->setValue(QString::number(s.totalProjects));
    m_distribution->setData(s.hoursDistribution, s.totalHours);
    m_goal->setTotalHours(s.totalHours);

    // Without this the new rows would be appended below those of the previous call.
    deleteLayoutItems(m_timelineRows);
    // The statistics keep only as many of the newest entries as the timeline shows.
    static_assert(timelineLength <= WorkspaceStatistics::recentActivityLimit);
    // With fewer entries than the timeline has room for, the list size is the limit, which keeps
    // at(i) in range; with no entries the loop does not run and the empty-list card shows instead.
    const qsizetype shown = std::min<qsizetype>(timelineLength, s.recentActivity.size());
    for (qsizetype i = 0; i < shown; ++i)
        m_timelineRows->addWidget(_buildTimelineRow(s.recentActivity.at(i), m_timelineEmpty->parentWidget()));
    m_timelineEmpty->setVisible(s.recentActivity.isEmpty());
}

} // namespace quillmark
