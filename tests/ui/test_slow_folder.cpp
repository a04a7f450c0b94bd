// The real pages over a Documents folder that is slow or briefly unreadable (a cloud-synced or
// network folder, a file held by a sync client or a virus scanner), with a user who goes on
// clicking meanwhile. The file work is held at a gate or made to fail through core's file access
// hook; the test clicks through the window while a save or read is on its way, then lets it land.
//
// What must hold: an action acts on the record the user saw or is refused with a notice, never on a
// neighbour; nothing is written before the page's read has arrived; a read that failed is said on
// the page and blocks every write until a read succeeds; one gesture opens one page; and fields give
// back every stored character they were not asked to change.

#include "core/application_settings.h"
#include "core/file_access.h"
#include "core/json_file.h"
#include "core/project_document.h"
#include "sample_window_fixture.h"
#include "support/slow_folder.h"
#include "support/test_main.h"
#include "ui/dashboard/dashboard_page.h"
#include "ui/settings/settings_page.h"
#include "ui/settings/settings_text_field.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/card_frame.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/floating_button.h"
#include "ui/widgets/load_status.h"
#include "ui/widgets/modern_field.h"
#include "ui/widgets/modern_text_area.h"
#include "ui/worklog/day_entry_dialog.h"
#include "ui/worklog/project_settings_dialog.h"
#include "ui/worklog/week_details_dialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyleHints>
#include <limits>
#include <nlohmann/json.hpp>

using namespace quillmark;
using namespace quillmark::testing;
using Json = nlohmann::ordered_json;

namespace {

Json entry(int day, const std::string &title)
{
    return Json{{"day", day},     {"date", "05-03-2024"}, {"hours", 8},
                {"title", title}, {"challenges", "None"}, {"description", "Work on " + title}};
}

// "Alpha": week 1 holds the days A, B and C; weeks 2 and 3 are empty; all eight settings are set.
Json alpha()
{
    Json document = Json::object();
    document["projectName"] = "Alpha";
    Json weeks = Json::array();
    for (int number = 1; number <= 3; ++number) {
        Json week = newWeekRecord(number);
        week["title"] = std::string(1, char('0' + number)) + " title";
        weeks.push_back(week);
    }
    weeks[0]["entries"] = Json::array({entry(1, "A"), entry(2, "B"), entry(3, "C")});
    document["weeks"] = weeks;
    document["settings"] =
        Json{{"companyName", "Zakład"},    {"studentName", "Łukasz"},   {"collegeName", "College"},
             {"internshipRole", "Intern"}, {"startDate", "04-03-2024"}, {"endDate", "31-05-2024"},
             {"guideName", "Dr. Nair"},    {"title", "Report"}};
    return document;
}

QStringList entryTitles(const Json &document, int week = 0)
{
    QStringList titles;
    for (const Json &record : document["weeks"][week]["entries"])
        titles << QString::fromStdString(record.value("title", "")) + QLatin1Char('/') +
                      QString::number(record.value("day", 0));
    return titles;
}

QStringList weekTitles(const Json &document)
{
    QStringList titles;
    for (const Json &week : document["weeks"])
        titles << QString::number(week.value("week", 0)) + QLatin1Char(' ') +
                      QString::fromStdString(week.value("title", ""));
    return titles;
}

// The week rows of a project page, top to bottom.
QList<CardFrame *> weekRowsOf(const QWidget *page)
{
    QList<CardFrame *> rows;
    for (CardFrame *row : page->findChildren<CardFrame *>()) {
        if (row->style() == CardFrame::Style::Row && row->isVisible())
            rows.append(row);
    }
    std::sort(rows.begin(), rows.end(), [](CardFrame *a, CardFrame *b) { return a->y() < b->y(); });
    return rows;
}

QToolButton *binOf(QWidget *row)
{
    return row->findChild<QToolButton *>();
}

} // namespace

class TestSlowFolder : public QObject, public SampleWindowFixture
{
    Q_OBJECT

public:
    enum class Race {
        DeleteDayThenItsNeighbourAnsweredAfter,
        DeleteDayThenItsNeighbourAnsweredBefore,
        EditNeighbourWhileDeleting,
        DeleteTheSameDayTwice,
        ConfirmationOfADeletedDayCloses,
        EditOfADeletedDayCloses,
        DeleteWeekThenItsNeighbour,
        GearBeforeTheFirstRead,
        AddWeekBeforeTheFirstRead,
        AddEntryBeforeTheFirstRead,
        WeekReadFails,
        ProjectReadFails,
        SavePdfBeforeTheRead,
        SavePdfAfterAFailedRead,
        SettingsTypingBeforeTheLoad,
        SettingsReadFails,
        StreakReadFails,
    };
    Q_ENUM(Race)

    enum class Field {
        WeekSummary,
        WeekTitle,
        EntryDescription,
        EntryChallenges,
        EntryHours,
        ProjectCompany,
        UserName,
    };
    Q_ENUM(Field)

private Q_SLOTS:
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }
    void init()
    {
        makeHome(false);
        writeDocument(alpha());
        QVERIFY(showWindow());
    }
    void cleanup()
    {
        m_folder.openAll();
        closeWindowAndHome();
    }

    void races_data();
    void races();
    void slowReadShowsProgress();
    void fieldsKeepEveryCharacter_data();
    void fieldsKeepEveryCharacter();
    void typedTextIsKeptAsTyped();
    void oneGestureOpensOnePage_data();
    void oneGestureOpensOnePage();
    void heldKeyOpensOnePage();
    void aDroppedChangeLeavesItsControlWorking_data();
    void aDroppedChangeLeavesItsControlWorking();

private:
    QString documentPath() const { return m_home->projects() + QStringLiteral("/Alpha.json"); }
    QString reportPath() const { return m_home->exports() + QStringLiteral("/Alpha_Report.pdf"); }
    void writeDocument(const Json &document) { QVERIFY(writeBytes(documentPath(), documentText(document))); }
    Json stored() const { return readJsonFile(documentPath()); }

    // Pushes a page without waiting for its file work.
    template <class Page> Page *pushNow(Page *page)
    {
        m_window->pageStack()->push(page);
        return page;
    }
    // Presses the bin of day `index` on the week page and returns the confirmation it opens.
    ConfirmDialog *askDeleteDay(WeekDetailPage *page, int index)
    {
        QTest::mouseClick(page->cards().at(index)->deleteButton(), Qt::LeftButton);
        return ConfirmDialog::current(page);
    }
    void raceOnTheWeekPage(Race race);
    void raceOnTheProjectPage(Race race);
    void raceOnThePreview(Race race);
    void raceOnTheSettingsPage(Race race);
    void streakThatCannotBeRead();

    SlowFolder m_folder;
};

void TestSlowFolder::races_data()
{
    QTest::addColumn<Race>("race");
    const QMetaEnum races = QMetaEnum::fromType<Race>();
    for (int i = 0; i < races.keyCount(); ++i)
        QTest::newRow(races.key(i)) << Race(races.value(i));
}

void TestSlowFolder::races()
{
    QFETCH(Race, race);
    switch (race) {
    case Race::DeleteDayThenItsNeighbourAnsweredAfter:
    case Race::DeleteDayThenItsNeighbourAnsweredBefore:
    case Race::EditNeighbourWhileDeleting:
    case Race::DeleteTheSameDayTwice:
    case Race::ConfirmationOfADeletedDayCloses:
    case Race::EditOfADeletedDayCloses:
    case Race::AddEntryBeforeTheFirstRead:
    case Race::WeekReadFails:
        raceOnTheWeekPage(race);
        break;
    case Race::DeleteWeekThenItsNeighbour:
    case Race::GearBeforeTheFirstRead:
    case Race::AddWeekBeforeTheFirstRead:
    case Race::ProjectReadFails:
        raceOnTheProjectPage(race);
        break;
    case Race::SavePdfBeforeTheRead:
    case Race::SavePdfAfterAFailedRead:
        raceOnThePreview(race);
        break;
    case Race::SettingsTypingBeforeTheLoad:
    case Race::SettingsReadFails:
        raceOnTheSettingsPage(race);
        break;
    case Race::StreakReadFails:
        streakThatCannotBeRead();
        break;
    }
}

void TestSlowFolder::raceOnTheWeekPage(Race race)
{
    const Json before = stored();
    if (race == Race::AddEntryBeforeTheFirstRead) {
        m_folder.hold(FileOperation::Read);
        auto *page = pushNow(new WeekDetailPage(QStringLiteral("Alpha"), 1));
        QVERIFY(m_folder.waitUntilHeld());
        // The plus button, Ctrl+N and the pencil do nothing before the week has been read.
        QVERIFY(!page->addButton()->isEnabled());
        QVERIFY(!page->editWeekButton()->isEnabled());
        QTest::mouseClick(page->addButton(), Qt::LeftButton);
        page->showEntryDialog();
        page->editWeekTitle();
        QVERIFY(!page->entryDialog() && !page->detailsDialog());
        m_folder.open(FileOperation::Read);
        QTRY_VERIFY(page->isLoaded());
        QVERIFY(page->addButton()->isEnabled());
        QCOMPARE(page->cards().size(), 3);
        settle();
        QCOMPARE(documentText(stored()), documentText(before));
        return;
    }
    if (race == Race::WeekReadFails) {
        m_folder.failReads(1);
        auto *page = pushNow(new WeekDetailPage(QStringLiteral("Alpha"), 1));
        QTRY_VERIFY(page->readState() == WeekDetailPage::ReadState::Failed);
        QVERIFY(page->loadStatus()->isFailureShown());
        QVERIFY(page->loadStatus()->failureText().contains(QStringLiteral("in use by another program")));
        // Not an empty week: nothing can be added over the three stored entries.
        QVERIFY(!page->addButton()->isEnabled());
        page->showEntryDialog();
        QVERIFY(!page->entryDialog());
        settle();
        QCOMPARE(documentText(stored()), documentText(before));
        // Once the file can be read again, "Try Again" shows the week and adding keeps all three.
        QTest::mouseClick(page->loadStatus()->retryButton(), Qt::LeftButton);
        QTRY_VERIFY(page->isLoaded());
        QVERIFY(!page->loadStatus()->isVisible());
        QCOMPARE(page->cards().size(), 3);
        page->showEntryDialog();
        page->entryDialog()->taskTitleField()->setText(QStringLiteral("D"));
        page->entryDialog()->saveButton()->click();
        settle();
        QCOMPARE(entryTitles(stored()), (QStringList{"A/1", "B/2", "C/3", "D/4"}));
        QCOMPARE(documentText(stored()["weeks"][0]["title"]), documentText(before["weeks"][0]["title"]));
        return;
    }

    auto *page = openWeek(1, QStringLiteral("Alpha"));
    QCOMPARE(page->cards().size(), 3);
    m_folder.hold(FileOperation::Write);
    // Day 1 deleted: its save waits at the gate.
    QTest::mouseClick(askDeleteDay(page, 0)->deleteButton(), Qt::LeftButton);
    QVERIFY(m_folder.waitUntilHeld());
    QCOMPARE(page->cards().size(), 3); // still on view until the write has landed

    switch (race) {
    case Race::DeleteDayThenItsNeighbourAnsweredAfter: {
        ConfirmDialog *confirm = askDeleteDay(page, 1); // day 2, "B"
        QVERIFY(confirm);
        m_folder.open(FileOperation::Write);
        QTRY_COMPARE(page->cards().size(), 2);
        // The first save has landed; B is now the first card, and the question is still about B.
        QVERIFY(confirm->isOpen());
        QTest::mouseClick(confirm->deleteButton(), Qt::LeftButton);
        settle();
        QCOMPARE(entryTitles(stored()), QStringList{"C/1"});
        break;
    }
    case Race::DeleteDayThenItsNeighbourAnsweredBefore:
        QTest::mouseClick(askDeleteDay(page, 1)->deleteButton(), Qt::LeftButton);
        m_folder.open(FileOperation::Write);
        settle();
        QCOMPARE(entryTitles(stored()), QStringList{"C/1"});
        break;
    case Race::EditNeighbourWhileDeleting: {
        QTest::mouseClick(page->cards().at(1)->editButton(), Qt::LeftButton);
        DayEntryDialog *dialog = page->entryDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->taskTitleField()->text(), QStringLiteral("B"));
        dialog->taskTitleField()->setText(QStringLiteral("B edited"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton); // pressed twice: saved once
        m_folder.open(FileOperation::Write);
        settle();
        QCOMPARE(entryTitles(stored()), (QStringList{"B edited/1", "C/2"}));
        QVERIFY(!page->entryDialog());
        break;
    }
    case Race::DeleteTheSameDayTwice:
        QTest::mouseClick(askDeleteDay(page, 0)->deleteButton(), Qt::LeftButton);
        m_folder.open(FileOperation::Write);
        settle();
        QCOMPARE(entryTitles(stored()), (QStringList{"B/1", "C/2"}));
        QCOMPARE(noticeText(page), QStringLiteral("That day entry was already deleted."));
        break;
    case Race::ConfirmationOfADeletedDayCloses: {
        // Day 1 asked about again while its delete is written: once it is gone, the question goes.
        ConfirmDialog *confirm = askDeleteDay(page, 0);
        QVERIFY(confirm && confirm->isOpen());
        QPointer<ConfirmDialog> guard(confirm);
        m_folder.open(FileOperation::Write);
        QTRY_VERIFY(!guard || !guard->isOpen());
        QCOMPARE(noticeText(page), QStringLiteral("That day entry was deleted meanwhile."));
        settle();
        QCOMPARE(entryTitles(stored()), (QStringList{"B/1", "C/2"}));
        break;
    }
    case Race::EditOfADeletedDayCloses: {
        QTest::mouseClick(page->cards().at(0)->editButton(), Qt::LeftButton);
        QPointer<DayEntryDialog> dialog = page->entryDialog();
        QVERIFY(dialog && dialog->isOpen());
        dialog->taskTitleField()->setText(QStringLiteral("A edited"));
        m_folder.open(FileOperation::Write);
        QTRY_VERIFY(!dialog || !dialog->isOpen());
        QCOMPARE(noticeText(page),
                 QStringLiteral("That day entry was deleted meanwhile: the changes were not saved."));
        settle();
        // The edit went nowhere: not onto B, which now stands where A stood.
        QCOMPARE(entryTitles(stored()), (QStringList{"B/1", "C/2"}));
        break;
    }
    default:
        QFAIL("not a week page race");
    }
    QCOMPARE(page->cards().size(), int(stored()["weeks"][0]["entries"].size()));
}

void TestSlowFolder::raceOnTheProjectPage(Race race)
{
    const Json before = stored();
    if (race == Race::DeleteWeekThenItsNeighbour) {
        auto *page = openProject(QStringLiteral("Alpha"));
        QCOMPARE(weekRowsOf(page).size(), 3);
        m_folder.hold(FileOperation::Write);
        QTest::mouseClick(binOf(weekRowsOf(page).at(0)), Qt::LeftButton);
        QTest::mouseClick(ConfirmDialog::current(page)->deleteButton(), Qt::LeftButton);
        QVERIFY(m_folder.waitUntilHeld());
        // Week 2's bin while week 1's delete is written; answered after it has landed.
        QTest::mouseClick(binOf(weekRowsOf(page).at(1)), Qt::LeftButton);
        ConfirmDialog *confirm = ConfirmDialog::current(page);
        QVERIFY(confirm);
        QCOMPARE(confirm->message(), QStringLiteral("Are you sure you want to delete Week 2?"));
        m_folder.open(FileOperation::Write);
        QTRY_COMPARE(weekRowsOf(page).size(), 2);
        QTest::mouseClick(confirm->deleteButton(), Qt::LeftButton);
        settle();
        QCOMPARE(weekTitles(stored()), QStringList{"1 3 title"});
        QCOMPARE(weekRowsOf(page).size(), 1);
        return;
    }

    if (race == Race::ProjectReadFails)
        m_folder.failReads(1);
    else
        m_folder.hold(FileOperation::Read);
    auto *page = pushNow(new ProjectDetailPage(QStringLiteral("Alpha")));
    if (race == Race::ProjectReadFails) {
        QTRY_VERIFY(page->readState() == ProjectDetailPage::ReadState::Failed);
        QVERIFY(page->loadStatus()->isFailureShown());
    } else {
        QVERIFY(m_folder.waitUntilHeld());
    }
    // Before a read has arrived the gear and the plus button are unavailable, by mouse and by key.
    QVERIFY(!page->settingsButton()->isEnabled());
    QVERIFY(!page->addButton()->isEnabled());
    QTest::mouseClick(page->settingsButton(), Qt::LeftButton);
    QTest::mouseClick(page->addButton(), Qt::LeftButton);
    page->showSettingsDialog();
    page->addWeek();
    QVERIFY(!page->settingsDialog());
    if (race == Race::ProjectReadFails) {
        settle();
        QCOMPARE(documentText(stored()), documentText(before));
        QTest::mouseClick(page->loadStatus()->retryButton(), Qt::LeftButton);
    } else {
        m_folder.open(FileOperation::Read);
    }
    QTRY_VERIFY(page->readState() == ProjectDetailPage::ReadState::Read);
    settle();
    QCOMPARE(documentText(stored()), documentText(before));
    QCOMPARE(weekRowsOf(page).size(), 3);
    QVERIFY(page->settingsButton()->isEnabled());

    if (race == Race::GearBeforeTheFirstRead) {
        // The dialog shows the stored values, and saving it keeps them.
        QTest::mouseClick(page->settingsButton(), Qt::LeftButton);
        QVERIFY(page->settingsDialog());
        QCOMPARE(page->settingsDialog()->field(QStringLiteral("companyName"))->text(),
                 QStringLiteral("Zakład"));
        QTest::mouseClick(page->settingsDialog()->saveButton(), Qt::LeftButton);
        settle();
        QCOMPARE(documentText(stored()["settings"]), documentText(before["settings"]));
    }
}

void TestSlowFolder::aDroppedChangeLeavesItsControlWorking_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("add week during a failed re-read") << "add week";
    QTest::newRow("day entry saved during a failed re-read") << "day entry";
    QTest::newRow("project settings whose save failed") << "project settings";
}

// A change dropped for any reason (a re-read that fails while it waits, a write that fails) takes
// back what it marked on the page: the control works again, and the page's copy is what is stored.
void TestSlowFolder::aDroppedChangeLeavesItsControlWorking()
{
    QFETCH(QString, where);
    const Json before = stored();
    if (where == QLatin1String("day entry")) {
        auto *page = pushNow(new WeekDetailPage(QStringLiteral("Alpha"), 1));
        settle();
        page->showEntryDialog();
        QPointer<DayEntryDialog> dialog = page->entryDialog();
        QVERIFY(dialog);
        dialog->hoursField()->setText(QStringLiteral("6"));
        dialog->taskTitleField()->setText(QStringLiteral("D"));
        m_folder.hold(FileOperation::Read);
        m_folder.failReads(1);
        page->loadWeekData(); // as when another program changed the file
        QVERIFY(m_folder.waitUntilHeld());
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QVERIFY(dialog->isSaving());
        m_folder.open(FileOperation::Read);
        QTRY_VERIFY(page->loadStatus()->isFailureShown());
        settle();
        QVERIFY(stored() == before);
        // The dialog is not stuck saving: its text counts as an edit, and its Save acts again.
        QVERIFY(dialog && dialog->isOpen());
        QVERIFY(!dialog->isSaving());
        QVERIFY(dialog->hasEdits());
        QTest::mouseClick(page->loadStatus()->retryButton(), Qt::LeftButton);
        QTRY_VERIFY(page->isLoaded());
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        settle();
        QCOMPARE(entryTitles(stored()), (QStringList{"A/1", "B/2", "C/3", "D/4"}));
        return;
    }
    auto *page = pushNow(new ProjectDetailPage(QStringLiteral("Alpha")));
    settle();
    if (where == QLatin1String("add week")) {
        m_folder.hold(FileOperation::Read);
        m_folder.failReads(1);
        page->loadProject(); // as after Back from a week page
        QVERIFY(m_folder.waitUntilHeld());
        QTest::mouseClick(page->addButton(), Qt::LeftButton);
        m_folder.open(FileOperation::Read);
        QTRY_VERIFY(page->loadStatus()->isFailureShown());
        settle();
        QVERIFY(stored() == before);
        QTest::mouseClick(page->loadStatus()->retryButton(), Qt::LeftButton);
        settle();
        QVERIFY(page->addButton()->isEnabled());
        QTest::mouseClick(page->addButton(), Qt::LeftButton);
        settle();
        QCOMPARE(stored()["weeks"].size(), std::size_t(4));
        return;
    }
    page->showSettingsDialog();
    QVERIFY(page->settingsDialog());
    page->settingsDialog()->field(QStringLiteral("guideName"))->setText(QStringLiteral("Unsaved"));
    m_folder.failWrites(1);
    QTest::mouseClick(page->settingsDialog()->saveButton(), Qt::LeftButton);
    settle();
    QVERIFY(stored() == before);
    QVERIFY(noticeText(page).contains(QStringLiteral("The disk is full")));
    page->settingsDialog()->dismiss();
    settle();
    if (ConfirmDialog *discard = ConfirmDialog::current(page))
        QTest::mouseClick(discard->deleteButton(), Qt::LeftButton);
    settle();
    // Reopened, the dialog shows what is stored; a week added keeps the stored settings.
    QTRY_VERIFY(!page->settingsDialog());
    page->showSettingsDialog();
    QVERIFY(page->settingsDialog());
    QCOMPARE(page->settingsDialog()->field(QStringLiteral("guideName"))->text(), QStringLiteral("Dr. Nair"));
    page->settingsDialog()->dismiss();
    settle();
    QTest::mouseClick(page->addButton(), Qt::LeftButton);
    settle();
    QVERIFY(stored()["settings"] == before["settings"]);
    QCOMPARE(stored()["weeks"].size(), std::size_t(4));
}

void TestSlowFolder::raceOnThePreview(Race race)
{
    const QByteArray lastGood = "%PDF-1.3 the last good report";
    QVERIFY(writeBytes(reportPath(), lastGood));
    if (race == Race::SavePdfAfterAFailedRead)
        m_folder.failReads(1);
    else
        m_folder.hold(FileOperation::Read);
    auto *page = pushNow(new PdfPreviewPage(QStringLiteral("Alpha")));
    if (race == Race::SavePdfAfterAFailedRead) {
        QTRY_VERIFY(page->loadStatus()->isFailureShown());
    } else {
        QVERIFY(m_folder.waitUntilHeld());
    }
    QVERIFY(!page->saveButton()->isEnabled());
    QTest::mouseClick(page->saveButton(), Qt::LeftButton);
    QTest::keyClick(page, Qt::Key_S, Qt::ControlModifier);
    page->generatePdf();
    if (race == Race::SavePdfAfterAFailedRead) {
        settle();
        QCOMPARE(readBytes(reportPath()), lastGood);
        QVERIFY(!page->hasProject());
        QTest::mouseClick(page->loadStatus()->retryButton(), Qt::LeftButton);
    } else {
        m_folder.open(FileOperation::Read);
    }
    QTRY_VERIFY(page->isLoaded());
    settle();
    // Nothing was written meanwhile: the last good report is still there.
    QCOMPARE(readBytes(reportPath()), lastGood);
    QVERIFY(page->hasProject());
    QVERIFY(page->saveButton()->isEnabled());
    QTest::mouseClick(page->saveButton(), Qt::LeftButton);
    settle();
    const QByteArray report = readBytes(reportPath());
    QVERIFY(report.startsWith("%PDF-") && report.size() > lastGood.size());
}

void TestSlowFolder::raceOnTheSettingsPage(Race race)
{
    const QString settingsPath = m_home->system() + QStringLiteral("/settings.json");
    ApplicationSettings saved;
    saved.username = QStringLiteral("Ann");
    saved.customExportPath = QStringLiteral("Reports"); // no field may be blank for a save
    const QByteArray text = documentText(applicationSettingsRecord(saved));
    QVERIFY(writeBytes(settingsPath, text));
    if (race == Race::SettingsReadFails)
        m_folder.failReads(1);
    else
        m_folder.hold(FileOperation::Read);
    m_window->homePage()->setSelectedIndex(HomePage::Settings);
    auto *page = qobject_cast<SettingsPage *>(m_window->homePage()->currentPage());
    QVERIFY(page);
    SettingsTextField *username = nullptr;
    for (SettingsTextField *field : page->findChildren<SettingsTextField *>()) {
        if (field->label() == QStringLiteral("Display Username"))
            username = field;
    }
    QVERIFY(username);
    if (race == Race::SettingsReadFails)
        QTRY_VERIFY(page->loadStatus()->isFailureShown());
    else
        QVERIFY(m_folder.waitUntilHeld());

    // Typing waits for the load: the fields take no input yet, and nothing can be saved.
    QVERIFY(!page->form()->isEnabled());
    QVERIFY(!page->saveButton()->isEnabled());
    username->edit()->setFocus();
    QTest::keyClicks(username->edit(), QStringLiteral("typed early"));
    QTest::keyClick(page, Qt::Key_S, Qt::ControlModifier);
    if (race == Race::SettingsReadFails) {
        settle();
        QCOMPARE(readBytes(settingsPath), text);
        QTest::mouseClick(page->loadStatus()->retryButton(), Qt::LeftButton);
    } else {
        m_folder.open(FileOperation::Read);
    }
    QTRY_VERIFY(page->isLoaded());
    settle();
    QCOMPARE(readBytes(settingsPath), text);
    QCOMPARE(username->text(), QStringLiteral("Ann"));
    QVERIFY(page->form()->isEnabled());

    // Now typing counts and is saved.
    username->edit()->setFocus();
    username->edit()->end(false);
    QTest::keyClicks(username->edit(), QStringLiteral(" B"));
    QTest::mouseClick(page->saveButton(), Qt::LeftButton);
    settle();
    ApplicationSettings expected = saved;
    expected.username = QStringLiteral("Ann B");
    QCOMPARE(readBytes(settingsPath), documentText(applicationSettingsRecord(expected)));
}

void TestSlowFolder::streakThatCannotBeRead()
{
    // A streak of 30 days, last marked yesterday, in a file held by another program when the
    // dashboard reads it: the streak is unknown, not 0, and marking attendance must not write 1.
    const QString path = m_home->system() + QStringLiteral("/streak.json");
    const QString yesterday =
        QDateTime::currentDateTime().addDays(-1).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    const QByteArray text =
        QStringLiteral(R"({"currentStreak": 30, "lastAttendanceDate": "%1"})").arg(yesterday).toUtf8();
    QVERIFY(writeBytes(path, text));
    m_window->homePage()->setSelectedIndex(HomePage::Projects);
    settle();
    m_folder.failReads(1);
    m_window->homePage()->setSelectedIndex(HomePage::Dashboard);
    settle();
    auto *page = qobject_cast<DashBoardPage *>(m_window->homePage()->currentPage());
    QVERIFY(page && page->streakStatus());
    QVERIFY(page->streakStatus()->isFailureShown());
    QVERIFY(!page->attendanceButton()->isEnabled());
    QMetaObject::invokeMethod(page, [page] { page->attendanceButton()->click(); });
    settle();
    QCOMPARE(readBytes(path), text);

    QTest::mouseClick(page->streakStatus()->retryButton(), Qt::LeftButton);
    settle();
    QVERIFY(!page->streakStatus()->isVisible());
    QCOMPARE(page->streak().currentStreak, qint64(30));
    QVERIFY(page->attendanceButton()->isEnabled());
    QTest::mouseClick(page->attendanceButton(), Qt::LeftButton);
    settle();
    QVERIFY(readBytes(path).contains("\"currentStreak\": 31"));
}

void TestSlowFolder::slowReadShowsProgress()
{
    m_folder.hold(FileOperation::Read);
    auto *page = pushNow(new WeekDetailPage(QStringLiteral("Alpha"), 1));
    QVERIFY(m_folder.waitUntilHeld());
    // A moment passes without a sign, then a spinner says the week is being read.
    QVERIFY(!page->loadStatus()->isLoadingShown());
    QTRY_VERIFY(page->loadStatus()->isLoadingShown());
    m_folder.open(FileOperation::Read);
    QTRY_VERIFY(page->isLoaded());
    QVERIFY(!page->loadStatus()->isVisible());
}

void TestSlowFolder::fieldsKeepEveryCharacter_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<QByteArray>("valueText"); // the stored value (JSON) of the field that is left alone
    const auto json = [](const Json &value) {
        return QByteArray::fromStdString(value.dump());
    };

    const std::string long40k(40'000, 'x');
    const std::string marks = "a\u00A0b\u2028c\u2029d\r\ne\u00A0";
    QTest::newRow("summary: no-break space and separators") << Field::WeekSummary << json(Json(marks));
    QTest::newRow("summary: 40,000 characters")
        << Field::WeekSummary << json(Json(long40k + "\u2029" + long40k));
    QTest::newRow("summary: carriage returns") << Field::WeekSummary << json(Json("one\rtwo\r\nthree\n"));
    QTest::newRow("week title: 40,000 characters") << Field::WeekTitle << json(Json(long40k + "\u00A0end"));
    QTest::newRow("description: line separator") << Field::EntryDescription << json(Json(marks));
    QTest::newRow("challenges: 40,000 characters") << Field::EntryChallenges << json(Json(long40k));
    QTest::newRow("hours: 3,000,000,000") << Field::EntryHours << json(Json(3'000'000'000LL));
    QTest::newRow("hours: -2^63") << Field::EntryHours
                                  << json(Json(std::numeric_limits<std::int64_t>::min()));
    QTest::newRow("hours: 2^64-1") << Field::EntryHours
                                   << json(Json(std::numeric_limits<std::uint64_t>::max()));
    QTest::newRow("company: 40,000 characters")
        << Field::ProjectCompany << json(Json(long40k + "\u00A0Sp. z o.o."));
    QTest::newRow("user name: 40,000 characters") << Field::UserName << json(Json(long40k));
}

void TestSlowFolder::fieldsKeepEveryCharacter()
{
    QFETCH(Field, field);
    QFETCH(QByteArray, valueText);
    const Json value = Json::parse(valueText.constData());

    Json document = alpha();
    Json &week = document["weeks"][0];
    Json &first = week["entries"][0];
    switch (field) {
    case Field::WeekSummary:
        week["weekSummary"] = value;
        break;
    case Field::WeekTitle:
        week["title"] = value;
        break;
    case Field::EntryDescription:
        first["description"] = value;
        break;
    case Field::EntryChallenges:
        first["challenges"] = value;
        break;
    case Field::EntryHours:
        first["hours"] = value;
        break;
    case Field::ProjectCompany:
        document["settings"]["companyName"] = value;
        break;
    case Field::UserName:
        break;
    }
    writeDocument(document);
    Json expected = document;

    // Another field of the same dialog is changed and saved; the stored value comes back as it was.
    switch (field) {
    case Field::WeekSummary:
    case Field::WeekTitle: {
        WeekDetailPage *page = openWeek(1, QStringLiteral("Alpha"));
        QTest::mouseClick(page->editWeekButton(), Qt::LeftButton);
        WeekDetailsDialog *dialog = page->detailsDialog();
        QVERIFY(dialog);
        if (field == Field::WeekSummary) {
            dialog->findChild<ModernField *>(QStringLiteral("weekTitleField"))
                ->setText(QStringLiteral("New"));
            expected["weeks"][0]["title"] = "New";
        } else {
            auto *summary = dialog->findChild<ModernTextArea *>(QStringLiteral("weekSummaryField"));
            summary->setFocus();
            QTest::keyClicks(summary, QStringLiteral("New"));
            expected["weeks"][0]["weekSummary"] = "New";
        }
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("saveDetailsButton")),
                          Qt::LeftButton);
        break;
    }
    case Field::EntryDescription:
    case Field::EntryChallenges:
    case Field::EntryHours: {
        WeekDetailPage *page = openWeek(1, QStringLiteral("Alpha"));
        QTest::mouseClick(page->cards().at(0)->editButton(), Qt::LeftButton);
        DayEntryDialog *dialog = page->entryDialog();
        QVERIFY(dialog);
        dialog->taskTitleField()->setText(QStringLiteral("Renamed"));
        expected["weeks"][0]["entries"][0]["title"] = "Renamed";
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        break;
    }
    case Field::ProjectCompany: {
        ProjectDetailPage *page = openProject(QStringLiteral("Alpha"));
        QTest::mouseClick(page->settingsButton(), Qt::LeftButton);
        ProjectSettingsDialog *dialog = page->settingsDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->field(QStringLiteral("companyName"))->text().size(),
                 qsizetype(QString::fromStdString(value.get<std::string>()).size()));
        dialog->field(QStringLiteral("guideName"))->setText(QStringLiteral("Dr. Rao"));
        expected["settings"]["guideName"] = "Dr. Rao";
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        break;
    }
    case Field::UserName: {
        const QString settingsPath = m_home->system() + QStringLiteral("/settings.json");
        ApplicationSettings settings;
        settings.username = QString::fromStdString(value.get<std::string>());
        settings.customExportPath = QStringLiteral("Reports"); // no field may be blank for a save
        QVERIFY(writeBytes(settingsPath, documentText(applicationSettingsRecord(settings))));
        m_window->homePage()->setSelectedIndex(HomePage::Settings);
        settle();
        auto *page = qobject_cast<SettingsPage *>(m_window->homePage()->currentPage());
        for (SettingsTextField *text : page->findChildren<SettingsTextField *>()) {
            if (text->label() == QStringLiteral("Notification Email Address"))
                text->setText(QStringLiteral("ann@example.com"));
        }
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        settle();
        settings.email = QStringLiteral("ann@example.com");
        QCOMPARE(readBytes(settingsPath), documentText(applicationSettingsRecord(settings)));
        return;
    }
    }
    settle();
    QCOMPARE(documentText(stored()), documentText(expected));
}

void TestSlowFolder::typedTextIsKeptAsTyped()
{
    // What is typed comes back as typed: a no-break space stays one, Enter is "\n", and so is
    // Shift+Enter (not a line separator that other programs do not read as a line break).
    WeekDetailPage *page = openWeek(1, QStringLiteral("Alpha"));
    QTest::mouseClick(page->editWeekButton(), Qt::LeftButton);
    auto *summary = page->detailsDialog()->findChild<ModernTextArea *>(QStringLiteral("weekSummaryField"));
    summary->setFocus();
    QTest::keyClicks(summary, QStringLiteral("a\u00A0b"));
    QTest::keyClick(summary, Qt::Key_Return);
    QTest::keyClicks(summary, QStringLiteral("c"));
    QTest::keyClick(summary, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(summary, QStringLiteral("d"));
    QCOMPARE(summary->text(), QStringLiteral("a\u00A0b\nc\nd"));
    QTest::mouseClick(page->detailsDialog()->findChild<QPushButton *>(QStringLiteral("saveDetailsButton")),
                      Qt::LeftButton);
    settle();
    QCOMPARE(stored()["weeks"][0]["weekSummary"].get<std::string>(), std::string("a\u00A0b\nc\nd"));
}

void TestSlowFolder::oneGestureOpensOnePage_data()
{
    QTest::addColumn<bool>("back"); // double-click the back control instead of a project row
    QTest::newRow("double-click on a project row") << false;
    QTest::newRow("double-click on the back control") << true;
}

void TestSlowFolder::oneGestureOpensOnePage()
{
    QFETCH(bool, back);
    // Enough weeks that a week row lies under the pointer wherever the project row was.
    Json document = alpha();
    for (int number = 4; number <= 12; ++number)
        document["weeks"].push_back(newWeekRecord(number));
    writeDocument(document);
    PageStack *stack = m_window->pageStack();

    QWidget *target = nullptr;
    if (back) {
        // The project page's own back control lies beneath the week page's.
        openProject(QStringLiteral("Alpha"));
        target = openWeek(1, QStringLiteral("Alpha"))->backButton();
    } else {
        m_window->homePage()->setSelectedIndex(HomePage::Projects);
        settle();
        for (CardFrame *row : m_window->homePage()->currentPage()->findChildren<CardFrame *>()) {
            if (row->style() == CardFrame::Style::Row)
                target = row;
        }
    }
    QVERIFY(target);
    const QPoint point = target->mapTo(m_window.get(), target->rect().center());
    // A user's double-click, through the window as the system delivers it: the first click opens (or
    // closes) a page, whose read arrives before the second click 120 ms later; that click goes to
    // whatever lies under the pointer then.
    QWindow *window = m_window->windowHandle();
    const QPointF global = window->mapToGlobal(QPointF(point));
    const int start = QTest::lastMouseTimestamp + 1000;
    const auto send = [&](QEvent::Type type, Qt::MouseButtons state, int time) {
        qt_handleMouseEvent(window, point, global, state, Qt::LeftButton, type, Qt::NoModifier, time);
        QCoreApplication::processEvents();
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton, start);
    send(QEvent::MouseButtonRelease, Qt::NoButton, start + 60);
    settle();
    send(QEvent::MouseButtonPress, Qt::LeftButton, start + 180);
    send(QEvent::MouseButtonRelease, Qt::NoButton, start + 240);
    QTest::lastMouseTimestamp = start + 2000;
    settle();
    QCOMPARE(stack->depth(), 1);

    // The second click did land on something that acts: a week row, or the project page's back.
    QWidget *top = stack->top();
    QWidget *under = top->childAt(top->mapFrom(m_window.get(), point));
    bool acts = false;
    for (QWidget *w = under; w; w = w->parentWidget()) {
        auto *row = qobject_cast<CardFrame *>(w);
        acts = acts || (row && row->style() == CardFrame::Style::Row) ||
               w == static_cast<StackedPage *>(top)->backButton();
    }
    QVERIFY2(acts, "the second click must fall on a control that would open or close a page");

    // Once the gesture is over, a click there works as usual.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
    settle();
    QCOMPARE(stack->depth(), back ? 0 : 2);
}

void TestSlowFolder::heldKeyOpensOnePage()
{
    m_window->homePage()->setSelectedIndex(HomePage::Projects);
    settle();
    CardFrame *row = nullptr;
    for (CardFrame *frame : m_window->homePage()->currentPage()->findChildren<CardFrame *>()) {
        if (frame->style() == CardFrame::Style::Row)
            row = frame;
    }
    QVERIFY(row);
    row->setFocus();
    QTest::keyPress(row, Qt::Key_Return);
    settle();
    PageStack *stack = m_window->pageStack();
    QCOMPARE(stack->depth(), 1);
    // The key is still held: its repeats reach the week row that now has the focus.
    QList<CardFrame *> weeks = weekRowsOf(stack->top());
    QVERIFY(!weeks.isEmpty());
    weeks.at(0)->setFocus();
    for (int i = 0; i < 3; ++i) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
        QApplication::sendEvent(weeks.at(0), &repeat);
    }
    settle();
    QCOMPARE(stack->depth(), 1);
    // Released and pressed anew, it opens the week.
    QTest::keyRelease(weeks.at(0), Qt::Key_Return);
    QTest::keyClick(weeks.at(0), Qt::Key_Return);
    settle();
    QCOMPARE(stack->depth(), 2);
}

QUILLMARK_WIDGET_TEST_MAIN(TestSlowFolder)
#include "test_slow_folder.moc"
