#pragma once

// The first page: the attendance streak, four figures over all projects, the ring chart of the
// hours per project, the goal of 40 hours and the six most recent day entries. The figures are
// computed in core (WorkspaceStatistics, StreakState); this page loads them once when it is created,
// shows them, and marks attendance.

#include "core/document_session.h"
#include "core/outcome.h"
#include "core/streak.h"
#include "core/workspace_statistics.h"

#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>

class QPushButton;
class QVBoxLayout;

namespace quillmark {

class DistributionPanel;
class FigureCard;
class GoalPanel;
class LoadStatus;
enum class Glyph : char16_t;

class DashBoardPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int timelineLength = 6;

    explicit DashBoardPage(QWidget *parent = nullptr);
    ~DashBoardPage() override;

    const StreakState &streak() const { return m_streak; }
    const WorkspaceStatistics &statistics() const { return m_statistics; }

    QPushButton *attendanceButton() const { return m_attendance; }
    // The panel that says the streak could not be read; null until that happens.
    LoadStatus *streakStatus() const { return m_streakStatus; }

    // Checks the streak against today (the window was activated): after midnight a missed day
    // resets it, and a new day makes attendance markable again.
    void checkStreakDay();

protected:
    void changeEvent(QEvent *event) override;

private:
    // Loads the streak, then (once it is in) the statistics; each step shows its figures.
    void _refreshDashboardWorkspace();
    void _loadStreakSystemData();
    // Takes a read of "streak.json".
    void takeStreak(const StreakLoad &load);
    void _verifyStreakTimelineConsistency();
    // Writes the streak as it is now, if the file is still the one read; `done` learns how it ended
    // (a failure has already been written to the diagnostic output).
    void _saveStreakSystemData(std::function<void(const Outcome<FileVersion> &)> done = {});
    // The attendance button's action: marks once the streak is read and no save is on its way.
    void _processDailyAttendanceLog();
    void markAttendanceNow();
    void _compileProjectFileSystemStatistics();

    FigureCard *_buildAnalyticalCard(const QString &label, const QString &value, Glyph icon, QWidget *parent);
    QWidget *_buildTimelineRow(const ActivityEntry &entry, QWidget *parent);

    QWidget *buildHeader(QWidget *parent);
    QWidget *buildFigures(QWidget *parent);
    QWidget *buildPanels(QWidget *parent);
    QWidget *buildTimeline(QWidget *parent);
    void showStreak();
    // Says that "streak.json" is there but could not be read, with "Try Again"; with `invalidPath`,
    // that it was read but is not a streak whole, with "Open Folder" and "Start Afresh" too.
    void showStreakFailure(const QString &reason, const QString &invalidPath = QString());
    void showStatistics();

    StreakState m_streak;
    bool m_weekendsKeep = false; // the settings' automatic weekend attendance, read with the streak
    WorkspaceStatistics m_statistics;
    // "streak.json": its read, version (a save checks that it is still the one last read or
    // written), watch, and the marks waiting for it.
    DocumentSession *m_streakSession = nullptr;
    // The statistics are read once, after the streak's first read.
    bool m_statisticsAsked = false;
    // Set when the page goes, so that a scan still running stops at its next file.
    std::shared_ptr<std::atomic_bool> m_closed = std::make_shared<std::atomic_bool>(false);

    QPushButton *m_attendance = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    LoadStatus *m_streakStatus = nullptr;
    FigureCard *m_streakCard = nullptr;
    FigureCard *m_hoursCard = nullptr;
    FigureCard *m_tasksCard = nullptr;
    FigureCard *m_projectsCard = nullptr;
    QList<QWidget *> m_figureCards; // in reading order
    DistributionPanel *m_distribution = nullptr;
    GoalPanel *m_goal = nullptr;
    QWidget *m_timelineEmpty = nullptr;
    QVBoxLayout *m_timelineRows = nullptr;
};

} // namespace quillmark
