// Every write the pages make, clicked through the real pages, against every way a write goes
// wrong: a full disk, a refused write, a read that fails while the change waits for it, another
// program's write at the moment of the replace, a document that is a link to a FIFO, a
// hand-edited file with a value of the wrong type, and members the page does not know at every
// level. For each row: the file afterwards holds the old bytes or the new ones (with the other
// program's change, when there was one), never a third; what the page shows is what the file
// holds; every failure is said in a notice or on the page; and the control that made the change
// works again (the same change lands once the fault has passed).

#include "core/application_settings.h"
#include "core/clock.h"
#include "core/errors.h"
#include "core/file_access.h"
#include "core/file_replace.h"
#include "core/json_file.h"
#include "core/project_document.h"
#include "core/workspace.h"
#include "page_test_support.h"
#include "support/test_main.h"
#include "support/write_fault_documents.h"
#include "ui/dashboard/dashboard_page.h"
#include "ui/settings/maintenance_box.h"
#include "ui/settings/settings_page.h"
#include "ui/settings/settings_text_field.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/floating_button.h"
#include "ui/widgets/load_status.h"
#include "ui/widgets/modern_field.h"
#include "ui/widgets/modern_text_area.h"
#include "ui/widgets/notice_bar.h"
#include "ui/worklog/day_entry_card.h"
#include "ui/worklog/day_entry_dialog.h"
#include "ui/worklog/project_detail_page.h"
#include "ui/worklog/project_settings_dialog.h"
#include "ui/worklog/week_detail_page.h"
#include "ui/worklog/week_details_dialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QMutex>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWaitCondition>
#include <nlohmann/json.hpp>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace quillmark;
using namespace quillmark::testing;
using Json = nlohmann::ordered_json;

namespace {

enum class Action {
    AddDay,
    EditDay,
    DeleteDay,
    WeekDetails,
    UndoDay,
    AddWeek,
    DeleteWeek,
    ProjectSettingsSave,
    UndoWeek,
    SaveSettings,
    PurgeStreak,
    MarkAttendance,
};
enum class Fault {
    DiskFull,
    Refused,
    ReadFailsWhileWaiting,
    OtherProgram,
    LinkToFifo,
    WrongType,
    UnknownMembers
};
enum class Page { Week, Project, Settings, Dashboard };

Page pageOf(Action action)
{
    switch (action) {
    case Action::AddDay:
    case Action::EditDay:
    case Action::DeleteDay:
    case Action::WeekDetails:
    case Action::UndoDay:
        return Page::Week;
    case Action::AddWeek:
    case Action::DeleteWeek:
    case Action::ProjectSettingsSave:
    case Action::UndoWeek:
        return Page::Project;
    case Action::SaveSettings:
    case Action::PurgeStreak:
        return Page::Settings;
    case Action::MarkAttendance:
        break;
    }
    return Page::Dashboard;
}

// Whether the fault can meet the action at all: a change the page closes while it reads cannot
// wait for that read, the purge deletes whatever the file holds, and a hand-edited week the page
// cannot show has no card to edit or delete.
bool applies(Action action, Fault fault)
{
    if (action == Action::PurgeStreak)
        return fault == Fault::Refused;
    switch (fault) {
    case Fault::ReadFailsWhileWaiting:
        return action != Action::SaveSettings;
    case Fault::LinkToFifo:
        // What the page shows of a FIFO does not depend on the action: one row per page.
        return action == Action::AddDay || action == Action::AddWeek || action == Action::SaveSettings ||
               action == Action::MarkAttendance;
    case Fault::WrongType:
        // A file the page cannot read whole closes the page to every change: one row per fault
        // of each page (the project page's weeks, and its settings).
        return action == Action::AddDay || action == Action::AddWeek ||
               action == Action::ProjectSettingsSave || action == Action::SaveSettings ||
               action == Action::MarkAttendance;
    default:
        return true;
    }
}

const QString &projectName = faultProjectName;

// The fault, met by the file work of the page's change (on the file queue's thread).
class FaultHook
{
public:
    FaultHook()
    {
        setFileAccessHook([this](FileOperation operation, const QString &path) { pass(operation, path); });
    }
    ~FaultHook()
    {
        setFileAccessHook({});
        releaseReads(false);
    }

    void arm(const QString &target, Fault fault, std::function<void()> theirs = {})
    {
        const QMutexLocker lock(&m_mutex);
        m_target = target;
        m_fault = fault;
        m_theirs = std::move(theirs);
        m_theyWrote = false;
        m_armed = true;
        m_holdReads = fault == Fault::ReadFailsWhileWaiting;
    }
    void disarm()
    {
        const QMutexLocker lock(&m_mutex);
        m_armed = false;
        m_holdReads = false;
        m_changed.wakeAll();
    }
    // Lets the held reads go on: failing with an unreadable file, or reading it.
    void releaseReads(bool fail)
    {
        const QMutexLocker lock(&m_mutex);
        m_holdReads = false;
        m_failHeld = fail;
        m_changed.wakeAll();
    }
    bool readHeld() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_waiting > 0;
    }
    bool theyWrote() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_theyWrote;
    }

private:
    void pass(FileOperation operation, const QString &path)
    {
        QMutexLocker lock(&m_mutex);
        if (!m_armed || path != m_target)
            return;
        switch (m_fault) {
        case Fault::DiskFull:
            if (operation == FileOperation::WriteBytes)
                throw FileWriteError(WriteProblem::DiskFull,
                                     QStringLiteral("Cannot write: The disk is full"));
            break;
        case Fault::Refused:
            if (operation == FileOperation::Write || operation == FileOperation::Remove)
                throw FileWriteError(WriteProblem::ReadOnly,
                                     QStringLiteral("Cannot write: The folder is read-only"));
            break;
        case Fault::ReadFailsWhileWaiting:
            if (operation == FileOperation::Read && (m_holdReads || m_failHeld)) {
                ++m_waiting;
                while (m_holdReads)
                    m_changed.wait(&m_mutex);
                --m_waiting;
                if (m_failHeld) {
                    m_failHeld = false;
                    throw FileReadError(QStringLiteral("Cannot read: The file is in use by another program"));
                }
            }
            break;
        case Fault::OtherProgram:
            if (operation == FileOperation::Rename && !m_theyWrote && m_theirs) {
                m_theyWrote = true;
                m_theirs();
            }
            break;
        default:
            break;
        }
    }

    mutable QMutex m_mutex;
    QWaitCondition m_changed;
    QString m_target;
    Fault m_fault = Fault::DiskFull;
    std::function<void()> m_theirs;
    bool m_armed = false;
    bool m_holdReads = false;
    bool m_failHeld = false;
    bool m_theyWrote = false;
    int m_waiting = 0;
};

SettingsTextField *settingsField(const QWidget *root, const QString &label)
{
    for (SettingsTextField *candidate : root->findChildren<SettingsTextField *>()) {
        if (candidate->label() == label)
            return candidate;
    }
    return nullptr;
}

void retype(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

} // namespace

Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Fault)

class TestPageWriteFailures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }
    void everyWriteOfEveryPageAgainstEveryFault_data();
    void everyWriteOfEveryPageAgainstEveryFault();

private:
    // The page of `action` in a window of its own.
    QWidget *openPage(Page page)
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(1100, 800);
        auto *layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        QWidget *widget = nullptr;
        switch (page) {
        case Page::Week:
            widget = new WeekDetailPage(projectName, 1);
            break;
        case Page::Project:
            widget = new ProjectDetailPage(projectName);
            break;
        case Page::Settings:
            widget = new SettingsPage;
            break;
        case Page::Dashboard:
            widget = new DashBoardPage;
            break;
        }
        layout->addWidget(widget);
        m_window->show();
        return widget;
    }

    // What the user does before the change under test: the delete that Undo then takes back.
    void prepare(Action action, QWidget *page)
    {
        if (action == Action::UndoDay) {
            auto *week = static_cast<WeekDetailPage *>(page);
            week->cards().at(0)->deleteButton()->click();
            QTest::mouseClick(ConfirmDialog::current(page)->deleteButton(), Qt::LeftButton);
            settle();
        } else if (action == Action::UndoWeek) {
            static_cast<ProjectDetailPage *>(page)->confirmDeleteWeek(0);
            QTest::mouseClick(ConfirmDialog::current(page)->deleteButton(), Qt::LeftButton);
            settle();
        }
    }

    // The change under test, as the user clicks it. `undo` is the notice's Undo of prepare().
    // Without `commit`, only opens and fills the dialog or confirmation that makes it (if any).
    void act(Action action, QWidget *page, QPushButton *undo, bool commit = true)
    {
        switch (action) {
        case Action::AddDay: {
            auto *week = static_cast<WeekDetailPage *>(page);
            DayEntryDialog *dialog = week->entryDialog();
            if (!dialog || !dialog->isOpen()) {
                QTest::mouseClick(week->addButton(), Qt::LeftButton);
                dialog = week->entryDialog();
                dialog->dateField()->setText(QStringLiteral("05-03-2024"));
                QTest::keyClicks(dialog->hoursField(), QStringLiteral("6"));
                QTest::keyClicks(dialog->taskTitleField(), QStringLiteral("Mine"));
            }
            if (commit)
                dialog->saveButton()->click();
            break;
        }
        case Action::EditDay: {
            auto *week = static_cast<WeekDetailPage *>(page);
            DayEntryDialog *dialog = week->entryDialog();
            if (!dialog || !dialog->isOpen()) {
                week->cards().at(0)->editButton()->click();
                dialog = week->entryDialog();
                retype(dialog->taskTitleField(), QStringLiteral("Mine"));
            }
            if (commit)
                dialog->saveButton()->click();
            break;
        }
        case Action::DeleteDay: {
            ConfirmDialog *confirm = ConfirmDialog::current(page);
            if (!confirm) {
                static_cast<WeekDetailPage *>(page)->cards().at(0)->deleteButton()->click();
                confirm = ConfirmDialog::current(page);
            }
            if (commit)
                QTest::mouseClick(confirm->deleteButton(), Qt::LeftButton);
            break;
        }
        case Action::WeekDetails: {
            auto *week = static_cast<WeekDetailPage *>(page);
            WeekDetailsDialog *dialog = week->detailsDialog();
            if (!dialog || !dialog->isOpen()) {
                QTest::mouseClick(week->editWeekButton(), Qt::LeftButton);
                dialog = week->detailsDialog();
                retype(dialog->titleField(), QStringLiteral("Mine"));
            }
            if (commit)
                dialog->saveButton()->click();
            break;
        }
        case Action::UndoDay:
        case Action::UndoWeek:
            if (commit)
                QTest::mouseClick(undo, Qt::LeftButton);
            break;
        case Action::AddWeek:
            if (commit)
                QTest::mouseClick(static_cast<ProjectDetailPage *>(page)->addButton(), Qt::LeftButton);
            break;
        case Action::DeleteWeek: {
            ConfirmDialog *confirm = ConfirmDialog::current(page);
            if (!confirm) {
                static_cast<ProjectDetailPage *>(page)->confirmDeleteWeek(0);
                confirm = ConfirmDialog::current(page);
            }
            if (commit)
                QTest::mouseClick(confirm->deleteButton(), Qt::LeftButton);
            break;
        }
        case Action::ProjectSettingsSave: {
            auto *project = static_cast<ProjectDetailPage *>(page);
            ProjectSettingsDialog *dialog = project->settingsDialog();
            if (!dialog || !dialog->isOpen()) {
                QTest::mouseClick(project->settingsButton(), Qt::LeftButton);
                dialog = project->settingsDialog();
                retype(dialog->field(QStringLiteral("guideName")), QStringLiteral("Dr. Mine"));
            }
            if (commit)
                dialog->saveButton()->click();
            break;
        }
        case Action::SaveSettings:
            retype(settingsField(page, QStringLiteral("Display Username"))->edit(), QStringLiteral("Mine"));
            QTest::mouseClick(static_cast<SettingsPage *>(page)->saveButton(), Qt::LeftButton);
            break;
        case Action::PurgeStreak:
            QTest::mouseClick(page->findChild<MaintenanceBox *>()->resetButton(), Qt::LeftButton);
            QTest::mouseClick(ConfirmDialog::current(page)->deleteButton(), Qt::LeftButton);
            break;
        case Action::MarkAttendance:
            if (commit)
                QTest::mouseClick(static_cast<DashBoardPage *>(page)->attendanceButton(), Qt::LeftButton);
            break;
        }
    }

    // Whether the stored file holds the change.
    static bool holdsMine(Action action, const std::optional<QByteArray> &bytes)
    {
        if (action == Action::PurgeStreak)
            return !bytes;
        if (!bytes)
            return false;
        const Json d = parseJsonText(*bytes);
        switch (action) {
        case Action::AddDay:
            return d["weeks"][0]["entries"].size() == 3 && d["weeks"][0]["entries"][2]["title"] == "Mine";
        case Action::EditDay:
            return d["weeks"][0]["entries"][0]["title"] == "Mine";
        case Action::DeleteDay:
            return d["weeks"][0]["entries"].size() == 1;
        case Action::WeekDetails:
            return d["weeks"][0]["title"] == "Mine";
        case Action::UndoDay:
            return d["weeks"][0]["entries"].size() == 2;
        case Action::AddWeek:
            return d["weeks"].size() == 2;
        case Action::DeleteWeek:
            return d["weeks"].empty();
        case Action::UndoWeek:
            return d["weeks"].size() == 1;
        case Action::ProjectSettingsSave:
            return d["settings"]["guideName"] == "Dr. Mine";
        case Action::SaveSettings:
            return d["username"] == "Mine";
        case Action::MarkAttendance:
            return d["currentStreak"] == 4;
        case Action::PurgeStreak:
            break;
        }
        return false;
    }

    // What the page shows is what the file holds (the settings page may hold the user's edits,
    // unsaved, after a save that did not land).
    static void checkShowsTheFile(Page kind, QWidget *page, const QString &path)
    {
        const std::optional<QByteArray> bytes = readFileIfExists(path);
        switch (kind) {
        case Page::Week: {
            auto *week = static_cast<WeekDetailPage *>(page);
            if (!week->isLoaded() || !bytes)
                return;
            std::optional<WeekData> stored;
            try {
                stored = readStoredWeek(projectName, 1);
            } catch (const std::exception &) {
                return; // a week the page cannot take: it shows none of it, and saves refuse
            }
            QVERIFY(stored);
            QCOMPARE(week->week().title, stored->title);
            QVERIFY2(*week->week().entries == *stored->entries, week->week().entries->dump().c_str());
            break;
        }
        case Page::Project: {
            auto *project = static_cast<ProjectDetailPage *>(page);
            if (project->readState() != ProjectDetailPage::ReadState::Read || !bytes)
                return;
            std::vector<WeekRow> stored;
            try {
                stored = weekRows(parseJsonText(*bytes)["weeks"]);
            } catch (const std::exception &) {
                return; // weeks the page cannot take: saves refuse
            }
            QVERIFY(project->rows() == stored);
            break;
        }
        case Page::Settings: {
            auto *settings = static_cast<SettingsPage *>(page);
            if (!settings->isLoaded() || settings->hasUnsavedEdits() ||
                path != settingsFilePath(CreateMode::DontCreate))
                return;
            QVERIFY(settings->settings() == loadApplicationSettings().settings);
            break;
        }
        case Page::Dashboard: {
            auto *dashboard = static_cast<DashBoardPage *>(page);
            const qint64 stored = bytes ? parseJsonText(*bytes)["currentStreak"].get<qint64>() : 0;
            QCOMPARE(dashboard->streak().currentStreak, stored);
            break;
        }
        }
    }

    // What the page says about the read of its file (the dashboard's panel is made when needed).
    static LoadStatus *statusOf(Page kind, QWidget *page)
    {
        return kind == Page::Dashboard ? static_cast<DashBoardPage *>(page)->streakStatus()
                                       : page->findChild<LoadStatus *>();
    }

    // The page is closed to every change: a file it could not read, or not read whole.
    static void checkClosed(Page kind, QWidget *page)
    {
        switch (kind) {
        case Page::Week:
            QVERIFY(!static_cast<WeekDetailPage *>(page)->addButton()->isEnabled());
            QVERIFY(!static_cast<WeekDetailPage *>(page)->editWeekButton()->isEnabled());
            break;
        case Page::Project:
            QVERIFY(!static_cast<ProjectDetailPage *>(page)->addButton()->isEnabled());
            QVERIFY(!static_cast<ProjectDetailPage *>(page)->settingsButton()->isEnabled());
            break;
        case Page::Settings:
            QVERIFY(!static_cast<SettingsPage *>(page)->saveButton()->isEnabled());
            break;
        case Page::Dashboard:
            QVERIFY(!static_cast<DashBoardPage *>(page)->attendanceButton()->isEnabled());
            break;
        }
    }

    // The control that makes the change takes input (nothing is left waiting or saving).
    static void checkUsable(Action action, QWidget *page)
    {
        switch (pageOf(action)) {
        case Page::Week: {
            auto *week = static_cast<WeekDetailPage *>(page);
            QVERIFY(!week->isSaving());
            QVERIFY(week->addButton()->isEnabled());
            for (ModalOverlay *dialog : {static_cast<ModalOverlay *>(week->entryDialog()),
                                         static_cast<ModalOverlay *>(week->detailsDialog())})
                QVERIFY(!dialog || !dialog->isOpen() || !dialog->isSaving());
            break;
        }
        case Page::Project: {
            auto *project = static_cast<ProjectDetailPage *>(page);
            QVERIFY(project->addButton()->isEnabled());
            if (ProjectSettingsDialog *dialog = project->settingsDialog(); dialog && dialog->isOpen())
                QVERIFY(!dialog->isSaving());
            break;
        }
        case Page::Settings:
            QVERIFY(static_cast<SettingsPage *>(page)->saveButton()->isEnabled());
            break;
        case Page::Dashboard: {
            auto *dashboard = static_cast<DashBoardPage *>(page);
            QCOMPARE(dashboard->attendanceButton()->isEnabled(), !dashboard->streak().attendanceMarkedToday);
            break;
        }
        }
    }

    std::unique_ptr<QWidget> m_window;
};

void TestPageWriteFailures::everyWriteOfEveryPageAgainstEveryFault_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<Fault>("fault");
    const QList<std::pair<Action, const char *>> actions = {
        {Action::AddDay, "week: add day"},
        {Action::EditDay, "week: edit day"},
        {Action::DeleteDay, "week: delete day"},
        {Action::WeekDetails, "week: details"},
        {Action::UndoDay, "week: undo delete"},
        {Action::AddWeek, "project: add week"},
        {Action::DeleteWeek, "project: delete week"},
        {Action::ProjectSettingsSave, "project: settings"},
        {Action::UndoWeek, "project: undo delete"},
        {Action::SaveSettings, "settings: save"},
        {Action::PurgeStreak, "settings: reset analytics"},
        {Action::MarkAttendance, "dashboard: mark attendance"}};
    const QList<std::pair<Fault, const char *>> faults = {
        {Fault::DiskFull, "disk full"},
        {Fault::Refused, "write refused"},
        {Fault::ReadFailsWhileWaiting, "read fails while the change waits"},
        {Fault::OtherProgram, "another program at the replace"},
        {Fault::LinkToFifo, "link to a FIFO"},
        {Fault::WrongType, "hand-edited wrong type"},
        {Fault::UnknownMembers, "unknown members"}};
    for (const auto &[action, actionName] : actions) {
        for (const auto &[fault, faultName] : faults) {
            if (applies(action, fault))
                QTest::addRow("%s, %s", actionName, faultName) << action << fault;
        }
    }
}

void TestPageWriteFailures::everyWriteOfEveryPageAgainstEveryFault()
{
    QFETCH(Action, action);
    QFETCH(Fault, fault);
    TemporaryHome home;
    // Marked yesterday: today's mark continues the streak, and opening the dashboard writes nothing.
    ScopedClock clock(QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
    const bool unknown = fault == Fault::UnknownMembers;
    const QString project = projectFilePath(projectName, CreateMode::CreateMissing);
    const QString settings = settingsFilePath(CreateMode::CreateMissing);
    const QString streak = streakFilePath(CreateMode::CreateMissing);
    QVERIFY(writeBytes(project, documentText(faultProjectDocument(unknown))));
    QVERIFY(writeBytes(settings, documentText(faultSettingsDocument(unknown))));
    QVERIFY(writeBytes(streak, documentText(faultStreakDocument(unknown))));
    const Page kind = pageOf(action);
    const QString target = kind == Page::Settings && action == Action::SaveSettings ? settings
                           : kind == Page::Project || kind == Page::Week            ? project
                                                                                    : streak;

    if (fault == Fault::LinkToFifo) {
#ifdef Q_OS_UNIX
        const QString fifo = home.path() + QStringLiteral("/pipe");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(QFile::remove(target));
        QVERIFY(QFile::link(fifo, target));
        QWidget *page = openPage(kind);
        settle();
        // Said on the page, nothing opened as empty, nothing written, and the change closed.
        LoadStatus *status = statusOf(kind, page);
        QVERIFY(status && status->isFailureShown());
        QVERIFY(QFileInfo(target).isSymLink());
        QVERIFY(!QFileInfo(fifo).isFile());
        checkClosed(kind, page);
        m_window.reset();
        settle();
        return;
#else
        QSKIP("FIFOs are made on Unix");
#endif
    }

    if (fault == Fault::WrongType) {
        Json spoiled = parseJsonText(readBytes(target));
        switch (action) {
        case Action::AddWeek:
            spoiled["weeks"][0]["week"] = "1";
            break;
        case Action::ProjectSettingsSave:
            spoiled["settings"] = "Skyline";
            break;
        case Action::SaveSettings:
            spoiled["weeklyHoursGoal"] = "40";
            break;
        case Action::MarkAttendance:
            spoiled["currentStreak"] = "25";
            break;
        default:
            spoiled["weeks"][0]["title"] = Json::array({1});
            break;
        }
        QVERIFY(writeBytes(target, documentText(spoiled)));
    }

    FaultHook hook;
    const auto theirs = [&] {
        Json changed = parseJsonText(readBytes(target));
        if (target == project)
            changed["settings"]["companyName"] = "Theirs Ltd";
        else if (target == settings)
            changed["email"] = "them@example.com";
        else
            changed["currentStreak"] = 9;
        if (!writeBytes(target, documentText(changed)))
            qWarning("their write failed");
    };
    // The dashboard's only read is its first: the click then waits for it.
    const bool firstReadFails = fault == Fault::ReadFailsWhileWaiting && kind == Page::Dashboard;
    std::optional<QByteArray> before = readFileIfExists(target);
    if (firstReadFails)
        hook.arm(target, fault);
    QWidget *page = openPage(kind);
    if (!firstReadFails)
        settle();
    prepare(action, page);
    NoticeBar *undoNotice = NoticeBar::current(page);
    QPointer<QPushButton> undo = undoNotice ? undoNotice->actionButton() : nullptr;
    if (!firstReadFails)
        before = readFileIfExists(target);

    if (fault == Fault::ReadFailsWhileWaiting) {
        if (kind != Page::Dashboard) {
            // The dialog is open (and filled) when the page reads its file again.
            act(action, page, undo, false);
            hook.arm(target, fault);
            // The page reads its file again (back from another page, after an undo, Try Again).
            if (kind == Page::Week)
                static_cast<WeekDetailPage *>(page)->loadWeekData();
            else
                static_cast<ProjectDetailPage *>(page)->loadProject();
        }
        QVERIFY(QTest::qWaitFor([&] { return hook.readHeld(); }, 5000));
        act(action, page, undo);
        hook.releaseReads(true);
        QVERIFY(QTest::qWaitFor([&] { return !hook.readHeld(); }, 5000));
        hook.disarm();
        settle();
        QCOMPARE(readFileIfExists(target), before);
        QVERIFY2(noticeText(page).contains(QStringLiteral("could not be read")),
                 qPrintable(noticeText(page)));
        // Try Again, and the same change lands.
        LoadStatus *status = statusOf(kind, page);
        QVERIFY(status && status->isFailureShown());
        QTest::mouseClick(status->retryButton(), Qt::LeftButton);
        settle();
        checkUsable(action, page);
        if (action == Action::UndoDay || action == Action::UndoWeek) {
            // The delete stands (its notice gave way to the failure's); the page takes the next change.
            QCOMPARE(readFileIfExists(target), before);
            m_window.reset();
            settle();
            return;
        }
        act(action, page, undo);
        settle();
        QVERIFY2(holdsMine(action, readFileIfExists(target)), readBytes(target).constData());
        checkShowsTheFile(kind, page, target);
        m_window.reset();
        settle();
        return;
    }

    if (fault == Fault::WrongType) {
        // Read but not whole: shown as far as it goes, said with the way to the file, and closed
        // to the change.
        LoadStatus *status = statusOf(kind, page);
        QVERIFY(status && status->isFailureShown());
        QVERIFY(status->openFolderButton()->isVisible());
        checkClosed(kind, page);
        QCOMPARE(readFileIfExists(target), before);
        m_window.reset();
        settle();
        return;
    }

    if (fault == Fault::DiskFull || fault == Fault::Refused || fault == Fault::OtherProgram)
        hook.arm(target, fault, theirs);
    act(action, page, undo);
    settle();
    const std::optional<QByteArray> after = readFileIfExists(target);
    const QString notice = noticeText(page);
    checkShowsTheFile(kind, page, target);

    switch (fault) {
    case Fault::DiskFull:
    case Fault::Refused: {
        QCOMPARE(after, before);
        const QString reason = fault == Fault::DiskFull ? QStringLiteral("The disk is full")
                                                        : QStringLiteral("The folder is read-only");
        QVERIFY2(notice.contains(reason), qPrintable(notice));
        hook.disarm();
        checkUsable(action, page);
        if (action == Action::UndoDay || action == Action::UndoWeek) {
            // The delete stands; the page takes the next change.
            break;
        }
        act(action, page, undo);
        settle();
        QVERIFY2(holdsMine(action, readFileIfExists(target)), readBytes(target).constData());
        checkShowsTheFile(kind, page, target);
        break;
    }
    case Fault::OtherProgram: {
        QVERIFY(hook.theyWrote());
        const Json stored = parseJsonText(*after);
        const bool withTheirs = target == project    ? stored["settings"]["companyName"] == "Theirs Ltd"
                                : target == settings ? stored["email"] == "them@example.com"
                                                     : stored["currentStreak"] == 9;
        QVERIFY2(withTheirs, stored.dump().c_str());
        // Their change with mine, or theirs alone and the page says so: never the old copy over it.
        if (!holdsMine(action, after))
            QVERIFY2(notice.contains(QStringLiteral("changed by another program")), qPrintable(notice));
        break;
    }
    case Fault::UnknownMembers: {
        QVERIFY2(holdsMine(action, after), after ? after->constData() : "no file");
        const Json stored = parseJsonText(*after);
        std::string missing;
        QVERIFY2(keepsMembersOfOthers(parseJsonText(*before), stored, missing), missing.c_str());
        if (target == project && !stored["weeks"].empty() && action != Action::DeleteDay)
            QVERIFY(stored["weeks"][0]["entries"][0].contains("tag"));
        checkUsable(action, page);
        break;
    }
    default:
        break;
    }
    m_window.reset();
    settle();
}

QUILLMARK_WIDGET_TEST_MAIN(TestPageWriteFailures)
#include "test_page_write_failures.moc"
