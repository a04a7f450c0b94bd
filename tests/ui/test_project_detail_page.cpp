// The project page and its settings dialog: weeks added and deleted with renumbering, the stored
// document's exact form, and the settings saved into the stored document.

#include "core/backups.h"
#include "core/clock.h"
#include "page_test_support.h"
#include "row_layout_check.h"
#include "support/diagnostic_lines.h"
#include "support/document_text.h"
#include "support/slow_folder.h"
#include "support/temporary_home.h"
#include "support/test_main.h"
#include "ui/app/main_window.h"
#include "ui/navigation/page_stack.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/card_frame.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/date_picker.h"
#include "ui/widgets/floating_button.h"
#include "ui/widgets/load_status.h"
#include "ui/widgets/modern_field.h"
#include "ui/widgets/notice_bar.h"
#include "ui/worklog/project_detail_page.h"
#include "ui/worklog/project_settings_dialog.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace quillmark;
using namespace quillmark::testing;

namespace {

// Builds one week object as the stored document spells it, indented to sit inside the "weeks"
// list. The title and entries go in as raw JSON text without escaping, so callers pass finished
// JSON such as "[]" for entries. The last flag decides the separator: week(1, "One", "[]", false)
// ends in "}," and a newline, while the last week ends in "}" and a newline, so that the pieces
// can simply be joined.
QByteArray week(int number, const QByteArray &title, const QByteArray &entries, bool last)
{
    return "    {\n      \"week\": " + QByteArray::number(number) + ",\n      \"title\": \"" + title +
           "\",\n      \"weekSummary\": \"\",\n      \"entries\": " + entries + "\n    }" +
           (last ? "\n" : ",\n");
}

// A document with three weeks: week 2 holds one entry, week 3 two entries.
QByteArray threeWeeks()
{
    // The inner lines carry eight and ten blanks because they stand inside a week object inside
    // the list. The tests compare whole files byte for byte, so a single blank more or less here
    // would fail them.
    const QByteArray entry = "[\n        {\n          \"day\": 1\n        }\n      ]";
    const QByteArray twoEntries =
        "[\n        {\n          \"day\": 1\n        },\n        {\n          \"day\": 2\n"
        "        }\n      ]";
    // The text closes at the brace with no newline after it. The settings block is part of the
    // document from the start, so a save that changes one thing can be checked by replacing that
    // one piece of this text.
    return "{\n  \"projectName\": \"Alpha\",\n  \"weeks\": [\n" + week(1, "One", "[]", false) +
           week(2, "Two", entry, false) + week(3, "Three", twoEntries, true) + "  ],\n" + emptySettingsText +
           "}";
}

} // namespace

// Drives a real ProjectDetailPage inside a real MainWindow and then reads the file the page
// stored. A test usually writes a document into the temporary home, opens the page on it with
// open(), acts through buttons or the page's own methods, calls drainFileQueue() so that queued
// file work is done, and compares rows and bytes. The three members are shared by the tests:
// init() prepares them before each one and cleanup() takes window and home down after it.
class TestProjectDetailPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }

    // The home is made before the window, since the window and its pages already work on the
    // projects folder while they start. Draining at the end keeps start-up file work from mixing
    // with what the test does next.
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        m_diagnostics.clear();
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        drainFileQueue();
    }

    void cleanup()
    {
        // The order matters: the window goes first so that it queues nothing more, then the queue
        // is emptied, and the folder is removed last. Removing the home earlier could leave a
        // queued write without its folder.
        m_window.reset();
        drainFileQueue();
        m_home.reset();
    }

    void newProjectGetsItsFirstWeek()
    {
        const QString path = m_home->projects() + "/Site_Visit.json";
        // This document has an "entries" list and no "weeks", the form the projects page gives a
        // new project.
        QVERIFY(writeBytes(path, "{\n  \"projectName\": \"Site Visit\",\n  \"entries\": []\n}"));
        ProjectDetailPage *page = open(QStringLiteral("Site Visit"));
        QCOMPARE(page->title(), QStringLiteral("Site Visit Project"));
        QVERIFY(emptyText(page)->isVisible());
        QCOMPARE(emptyText(page)->text(), QStringLiteral("No Weeks Created"));

        clickByName(page, QStringLiteral("Add week"));
        drainFileQueue();

        // The first week changes the shape of the file: "entries" is gone, "weeks" stands in its
        // place and the empty settings block is added. Comparing the whole file also fixes the key
        // order and the indentation.
        QCOMPARE(readBytes(path), "{\n  \"projectName\": \"Site Visit\",\n  \"weeks\": [\n" +
                                      week(1, "", "[]", true) + "  ],\n" + emptySettingsText + "}");
        QCOMPARE(rowTexts(page), QStringList{QStringLiteral("Week 1|0 Entries")});
        QVERIFY(!emptyText(page)->isVisible());
        QVERIFY(m_diagnostics.lines().isEmpty());
    }

    // Opening a page on a name without a file is allowed and writes no document. The projects
    // folder exists by then, but the file appears with the first stored change.
    void missingDocumentIsCreatedByTheFirstWeek()
    {
        ProjectDetailPage *page = open(QStringLiteral("Ghost"));
        QVERIFY(!QFileInfo::exists(m_home->projects() + "/Ghost.json"));
        QVERIFY(QFileInfo(m_home->projects()).isDir());
        // Called directly, without the button, since the write is what counts here. The new file
        // takes its project name from the name the page was opened with.
        page->addWeek();
        drainFileQueue();
        QVERIFY(readBytes(m_home->projects() + "/Ghost.json")
                    .startsWith("{\n  \"projectName\": \"Ghost\",\n  \"weeks\""));
    }

    void deletingAWeekRenumbers_data()
    {
        // The position counts from 0, while the weeks on screen count from 1. The three weeks hold
        // 0, 1 and 2 entries, so the counts tell which weeks survived: deleting position 1 leaves
        // counts 0 and 2, now numbered Week 1 and Week 2.
        QTest::addColumn<int>("position");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("middle") << 1 << QStringList{"Week 1|0 Entries", "Week 2|2 Entries"}
                                << QStringList{"One", "Three"};
        QTest::newRow("first") << 0 << QStringList{"Week 1|1 Entries", "Week 2|2 Entries"}
                               << QStringList{"Two", "Three"};
        QTest::newRow("last") << 2 << QStringList{"Week 1|0 Entries", "Week 2|1 Entries"}
                              << QStringList{"One", "Two"};
    }

    void deletingAWeekRenumbers()
    {
        QFETCH(int, position);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, titles);
        const QString path = m_home->projects() + "/Alpha.json";
        QVERIFY(writeBytes(path, threeWeeks()));
        ProjectDetailPage *page = open(QStringLiteral("Alpha"));
        QCOMPARE(rowTexts(page).size(), 3);

        // Button names use the number on screen, so position 1 is reached through "Delete week 2".
        // The same number must come back in the question below.
        clickByName(page, QStringLiteral("Delete week %1").arg(position + 1));
        ConfirmDialog *confirm = ConfirmDialog::current(page);
        QVERIFY(confirm);
        QCOMPARE(confirm->title(), QStringLiteral("Delete Week"));
        QCOMPARE(confirm->message(),
                 QStringLiteral("Are you sure you want to delete Week %1?").arg(position + 1));
        QTest::mouseClick(confirm->deleteButton(), Qt::LeftButton);
        drainFileQueue();

        // Row texts hold the number and the entry count but no title. They show that the right
        // week went and that the rest were renumbered; the titles have to be checked in the file.
        QCOMPARE(rowTexts(page), rows);
        const QByteArray stored = readBytes(path);
        // Number and title are searched as one piece of text, line break and six blanks included.
        // That ties the new number to the right week; two separate searches would also pass if the
        // titles had been swapped.
        QVERIFY(stored.contains("\"week\": 1,\n      \"title\": \"" + titles[0].toUtf8() + "\""));
        QVERIFY(stored.contains("\"week\": 2,\n      \"title\": \"" + titles[1].toUtf8() + "\""));
        // Two weeks are left, so a stored number 3 would mean that the file was not renumbered
        // along with the rows.
        QVERIFY(!stored.contains("\"week\": 3"));
    }

    void cancellingTheDeleteKeepsEverything()
    {
        const QString path = m_home->projects() + "/Alpha.json";
        QVERIFY(writeBytes(path, threeWeeks()));
        ProjectDetailPage *page = open(QStringLiteral("Alpha"));
        clickByName(page, QStringLiteral("Delete week 2"));
        QTest::mouseClick(ConfirmDialog::current(page)->cancelButton(), Qt::LeftButton);
        drainFileQueue();
        // Draining first gives a wrongly queued write time to land, so an unchanged file really
        // means that nothing was stored.
        QCOMPARE(readBytes(path), threeWeeks());
        QCOMPARE(rowTexts(page).size(), 3);
    }

    void deletingTheOnlyWeekLeavesAnEmptyList()
    {
        const QString path = m_home->projects() + "/Solo.json";
        // This document has weeks but no "settings" block, so the test also shows what a delete
        // adds to such a file.
        QVERIFY(writeBytes(path, "{\n  \"projectName\": \"Solo\",\n  \"weeks\": [\n" +
                                     week(1, "", "[]", true) + "  ]\n}"));
        ProjectDetailPage *page = open(QStringLiteral("Solo"));
        // deleteWeek() asks no question; the confirmation belongs to the button's path. It takes
        // the position counted from 0.
        page->deleteWeek(0);
        drainFileQueue();
        // An empty list is written as "[]" on one line, and the empty settings block is added
        // although the stored document had none.
        QCOMPARE(readBytes(path),
                 "{\n  \"projectName\": \"Solo\",\n  \"weeks\": [],\n" + emptySettingsText + "}");
        QVERIFY(emptyText(page)->isVisible());
    }

    // A change has to start from the file as it is at the time of saving. If the page wrote out
    // what it read on opening, the title stored meanwhile would fall back to "One".
    void addingAWeekKeepsWhatOthersStoredMeanwhile()
    {
        const QString path = m_home->projects() + "/Alpha.json";
        QVERIFY(writeBytes(path, threeWeeks()));
        ProjectDetailPage *page = open(QStringLiteral("Alpha"));
        // Another writer (the week page) stores a new title after this page read the document.
        QByteArray changed = threeWeeks();
        changed.replace("\"title\": \"One\"", "\"title\": \"Renamed\"");
        QVERIFY(writeBytes(path, changed));

        page->addWeek();
        drainFileQueue();
        // Both changes must be in the file: the other writer's title and the page's new week,
        // numbered 4 because three were stored.
        const QByteArray stored = readBytes(path);
        QVERIFY(stored.contains("\"title\": \"Renamed\""));
        QVERIFY(stored.contains("\"week\": 4"));
    }

    void anUnreadableDocumentIsNeverOverwritten()
    {
        const QString path = m_home->projects() + "/Broken.json";
        QVERIFY(writeBytes(path, "{ not json"));
        ProjectDetailPage *page = open(QStringLiteral("Broken"));
        // Said on the page, where the fault is, with the way to the file; closed to changes.
        QCOMPARE(page->readState(), ProjectDetailPage::ReadState::Failed);
        QVERIFY(page->loadStatus()->isFailureShown());
        QVERIFY2(page->loadStatus()->failureText().contains(QStringLiteral("Broken.json")),
                 qPrintable(page->loadStatus()->failureText()));
        QVERIFY(page->loadStatus()->openFolderButton()->isVisible());
        QVERIFY(!page->addButton()->isEnabled());
        // The button is disabled, so the method is called directly. The page itself must refuse
        // the change, or the damaged text, which a user might still mend by hand, would be
        // replaced by an empty project.
        page->addWeek();
        drainFileQueue();
        QCOMPARE(readBytes(path), QByteArray("{ not json"));
    }

    // "Earlier Versions…" lists what the backups hold and puts one back byte for byte; the version
    // it replaces is kept in its turn.
    void earlierVersionsRestoreTheDocument()
    {
        const QString path = m_home->projects() + QStringLiteral("/Site_Visit.json");
        // The list of weeks is empty here, so this version can be told from the one with a week by
        // its summary, "0 weeks, 0 entries".
        const QByteArray first = "{\n  \"projectName\": \"Site Visit\",\n  \"weeks\": []\n}";
        QVERIFY(writeBytes(path, first));
        ProjectDetailPage *page = open(QStringLiteral("Site Visit"));
        // Storing the new week replaces the first version, and that is what puts a copy of it into
        // the backups.
        page->addWeek();
        drainFileQueue();
        QCOMPARE(int(page->rows().size()), 1);

        clickByName(page, QStringLiteral("Earlier Versions…"));
        // The dialog's list comes from files, so the queue is drained before its buttons are
        // counted.
        drainFileQueue();
        EarlierVersionsDialog *dialog = page->earlierVersionsDialog();
        QVERIFY(dialog);
        // One version is offered: the document as it was before the week was added. The current
        // document is not counted among the earlier ones.
        QCOMPARE(dialog->restoreButtons().size(), 1);
        QVERIFY2(
            dialog->restoreButtons().first()->accessibleName().contains(QStringLiteral("0 weeks, 0 entries")),
            qPrintable(dialog->restoreButtons().first()->accessibleName()));
        QTest::mouseClick(dialog->restoreButtons().first(), Qt::LeftButton);
        drainFileQueue();
        QCOMPARE(readBytes(path), first);
        // The page shows the restored document after reading it again, which may come later than
        // the write, so the check is retried.
        QTRY_COMPARE(int(page->rows().size()), 0);
        QVERIFY(NoticeBar::current(page)->text().startsWith(QStringLiteral("Restored the version of")));

        // The dialog has to be gone before it is asked for again; otherwise the counts below could
        // come from the old one.
        QTRY_VERIFY(!page->earlierVersionsDialog());
        page->showEarlierVersions();
        drainFileQueue();
        QVERIFY(page->earlierVersionsDialog());
        // Two versions now: the original one, and the document with one week that the restore
        // replaced. A restore can therefore be undone in the same way.
        QCOMPARE(page->earlierVersionsDialog()->restoreButtons().size(), 2);
        // The version replaced last comes first in the list. Its text also shows the singular, "1
        // week", beside the plural "0 entries, 0 hours".
        QVERIFY(
            EarlierVersionsDialog::describe(projectBackupSummaries(QStringLiteral("Site_Visit.json")).first())
                .contains(QStringLiteral("1 week, 0 entries, 0 hours")));
    }

    void settingsAreStoredIntoTheDocument()
    {
        // The clock is set to 5 March 2024, since the date picker opens on the current day and the
        // stored text below depends on it.
        ScopedClock clock(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
        const QString path = m_home->projects() + "/Site_Visit.json";
        QVERIFY(writeBytes(path, "{\n  \"projectName\": \"Site Visit\",\n  \"entries\": []\n}"));
        ProjectDetailPage *page = open(QStringLiteral("Site Visit"));
        clickByName(page, QStringLiteral("Project settings"));
        ProjectSettingsDialog *dialog = page->settingsDialog();
        QVERIFY(dialog);
        // The key names are the ones used in the stored settings. A failing check prints the key,
        // so a missing field can be named at once.
        for (const char *key : {"companyName", "title", "studentName", "collegeName", "internshipRole",
                                "guideName", "startDate", "endDate"}) {
            QVERIFY2(dialog->field(QLatin1String(key)), key);
            QVERIFY(dialog->field(QLatin1String(key))->text().isEmpty());
        }
        QCOMPARE(dialog->field(QStringLiteral("startDate"))->hint(), QStringLiteral("Start Date"));

        // The two blanks at the end are typed on purpose: the stored title below still has them,
        // so settings are not trimmed, unlike the name of a new project.
        QTest::keyClicks(dialog->field(QStringLiteral("title")), QStringLiteral("Report  "));
        // A typed text that is no date is refused at the field, and the save writes nothing.
        QTest::keyClicks(dialog->field(QStringLiteral("startDate")), QStringLiteral("typed"));
        QCOMPARE(dialog->field(QStringLiteral("startDate"))->validationMessage(), dateExpectedMessage());
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        drainFileQueue();
        // The dialog is still open and the file has its old bytes, so one bad field stops the
        // whole save, the valid title included.
        QVERIFY(page->settingsDialog());
        QCOMPARE(readBytes(path), QByteArray("{\n  \"projectName\": \"Site Visit\",\n  \"entries\": []\n}"));
        // Without this the refused text would stand in the field and block the second save as
        // well.
        dialog->field(QStringLiteral("startDate"))->clear();
        // A typed date is written as DD-MM-YYYY; the picker gives the other.
        QTest::keyClicks(dialog->field(QStringLiteral("endDate")), QStringLiteral("1-4-2024"));
        // A click on the start date opens the picker. It is confirmed without choosing another
        // day, so the field takes the clock's date as 05-03-2024, day first.
        QTest::mouseClick(dialog->field(QStringLiteral("startDate")), Qt::LeftButton);
        DatePicker *picker = DatePicker::current(page);
        QVERIFY(picker);
        QCOMPARE(picker->selectedDate(), QDate(2024, 3, 5));
        QTest::mouseClick(picker->okButton(), Qt::LeftButton);
        QCOMPARE(dialog->field(QStringLiteral("startDate"))->text(), QStringLiteral("05-03-2024"));

        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        drainFileQueue();
        QTRY_VERIFY(!page->settingsDialog());
        // Saving settings leaves the rest alone: "entries" stays and no "weeks" list is added,
        // unlike adding a week. Untouched fields are stored as empty strings, and the typed
        // "1-4-2024" is stored with padded day and month as "01-04-2024".
        QCOMPARE(readBytes(path), QByteArray("{\n  \"projectName\": \"Site Visit\",\n  \"entries\": [],\n"
                                             "  \"settings\": {\n"
                                             "    \"companyName\": \"\",\n"
                                             "    \"studentName\": \"\",\n"
                                             "    \"collegeName\": \"\",\n"
                                             "    \"internshipRole\": \"\",\n"
                                             "    \"startDate\": \"05-03-2024\",\n"
                                             "    \"endDate\": \"01-04-2024\",\n"
                                             "    \"guideName\": \"\",\n"
                                             "    \"title\": \"Report  \"\n"
                                             "  }\n}"));
        // One line for two clicks on the save button: the refused save must not report anything.
        QCOMPARE(m_diagnostics.lines(), QStringList{QStringLiteral("saved setting")});

        // Reopening shows the saved values; an outside click, answered "Discard", drops what was
        // typed.
        clickByName(page, QStringLiteral("Project settings"));
        dialog = page->settingsDialog();
        QCOMPARE(dialog->field(QStringLiteral("startDate"))->text(), QStringLiteral("05-03-2024"));
        dialog->field(QStringLiteral("companyName"))->setText(QStringLiteral("Discarded"));
        // The point lies near the corner of the dialog widget, outside its card. Text was changed,
        // so the click leads to a question before the dialog closes.
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(3, 3));
        ConfirmDialog *question = ConfirmDialog::current(page);
        QVERIFY(question && question->objectName() == QLatin1String("discardQuestion"));
        // The confirm dialog's delete button is its agreeing button, whatever the question; here
        // it stands for "Discard".
        QTest::mouseClick(question->deleteButton(), Qt::LeftButton);
        QTRY_VERIFY(!page->settingsDialog());
        drainFileQueue();
        QVERIFY(!readBytes(path).contains("Discarded"));
    }

    // Settings saved before the document exists are kept by the page and create no file. They must
    // reach the file with the first week, or the user would lose them without notice.
    void settingsOfAMissingDocumentStayInThePage()
    {
        ProjectDetailPage *page = open(QStringLiteral("Ghost"));
        clickByName(page, QStringLiteral("Project settings"));
        page->settingsDialog()->field(QStringLiteral("companyName"))->setText(QStringLiteral("Acme"));
        QTest::mouseClick(page->settingsDialog()->saveButton(), Qt::LeftButton);
        drainFileQueue();
        QTRY_VERIFY(!page->settingsDialog());
        // No file and no "saved setting" line: nothing was stored, so nothing may be reported as
        // stored.
        QVERIFY(!QFileInfo::exists(m_home->projects() + "/Ghost.json"));
        QVERIFY(m_diagnostics.lines().isEmpty());
        page->addWeek();
        drainFileQueue();
        QVERIFY(readBytes(m_home->projects() + "/Ghost.json").contains("\"companyName\": \"Acme\""));
    }

    // Another program writes the document between the page's read and a save (held at the save's
    // own read): the settings dialog's change goes into the new copy and the other program's change
    // stays; where it changed the same setting, nothing is written. A week added keeps it too.
    void anotherProgramsWriteIsKept_data()
    {
        // Each row names the page's action, the setting the other program fills in, and whether
        // the save must be refused. The page's own settings change is always to "companyName", so
        // only "Theirs" under that same key collides with it.
        QTest::addColumn<QString>("action");    // settings, add week
        QTest::addColumn<QByteArray>("theirs"); // what the other program replaces in the text
        QTest::addColumn<bool>("refused");
        QTest::newRow("settings, other setting")
            << "settings" << QByteArray("\"studentName\": \"Asha\"") << false;
        QTest::newRow("settings, same setting")
            << "settings" << QByteArray("\"companyName\": \"Theirs\"") << true;
        QTest::newRow("add week, other setting")
            << "add week" << QByteArray("\"studentName\": \"Asha\"") << false;
    }
    void anotherProgramsWriteIsKept()
    {
        // The steps are ordered to put the other write in the narrow gap: open the page, hold
        // reads, start the save, wait until it stands at its read, replace the file, then let it
        // go on.
        QFETCH(QString, action);
        QFETCH(QByteArray, theirs);
        QFETCH(bool, refused);
        const QString path = m_home->projects() + QStringLiteral("/Alpha.json");
        QVERIFY(writeBytes(path, threeWeeks()));
        ProjectDetailPage *page = open(QStringLiteral("Alpha"));

        SlowFolder folder;
        // The hold is set after open(), so the page's first read has already gone through and the
        // next read to be stopped is the one the save makes.
        folder.hold(FileOperation::Read);
        if (action == QLatin1String("settings")) {
            clickByName(page, QStringLiteral("Project settings"));
            page->settingsDialog()->field(QStringLiteral("companyName"))->setText(QStringLiteral("Acme"));
            QTest::mouseClick(page->settingsDialog()->saveButton(), Qt::LeftButton);
        } else {
            page->addWeek();
        }
        // Without this wait the file could be replaced before the save has begun, and the test
        // would no longer cover a change made during a save.
        QVERIFY(folder.waitUntilHeld());
        // The other program also retitles week 1.
        QByteArray text = threeWeeks().replace("\"title\": \"One\"", "\"title\": \"Uno\"");
        // Cuts off the value but keeps the colon and the blank after it. From "studentName":
        // "Asha" this leaves "studentName": with its blank, and adding two quotes gives the empty
        // setting to be replaced in the text.
        const QByteArray key = theirs.left(theirs.indexOf(':') + 2);
        text.replace(key + "\"\"", theirs);
        QVERIFY(writeBytes(path, text));
        folder.openAll();
        if (refused) {
            // Nothing written; the dialog stays open with what was typed, and a field left alone
            // shows the other program's value.
            QTRY_VERIFY(noticeText(page).contains(QStringLiteral("changed by another program")));
            // Lets work still under way come to an end, so that the comparison after it would
            // notice a late write.
            settle();
            QCOMPARE(readBytes(path), text);
            QVERIFY(page->settingsDialog() && page->settingsDialog()->isOpen());
            QCOMPARE(page->settingsDialog()->field(QStringLiteral("companyName"))->text(),
                     QStringLiteral("Acme"));
            // Saved again, knowingly over the new settings: the user's value goes in, nothing else.
            QTest::mouseClick(page->settingsDialog()->saveButton(), Qt::LeftButton);
            QTRY_VERIFY(!page->settingsDialog());
            settle();
            // The other program's new title "Uno" stays in the expected text; the second save
            // changes the one setting the user typed and leaves the rest as found.
            QByteArray expected = text;
            expected.replace("\"companyName\": \"Theirs\"", "\"companyName\": \"Acme\"");
            QCOMPARE(readBytes(path), expected);
            return;
        }
        // For the added week no dialog was ever opened, so this passes at once; for the settings
        // it waits for the dialog to close.
        QTRY_VERIFY(!page->settingsDialog());
        settle();
        QByteArray expected = text;
        if (action == QLatin1String("settings")) {
            expected.replace("\"companyName\": \"\"", "\"companyName\": \"Acme\"");
        } else {
            // The brace with four blanks followed by the closing bracket occurs once, at the end
            // of the weeks list. The last week gets its comma there and week 4 follows as the new
            // last one.
            expected.replace("\n    }\n  ],", "\n    },\n" + week(4, "", "[]", true) + "  ],");
        }
        QCOMPARE(readBytes(path), expected);
    }

    // Another program writes the document while the page shows it: with the settings dialog open
    // nothing changes under it; once closed (or with no dialog) the page shows the new weeks.
    void showsAnotherProgramsWrite()
    {
        const QString path = m_home->projects() + QStringLiteral("/Alpha.json");
        QVERIFY(writeBytes(path, threeWeeks()));
        ProjectDetailPage *page = open(QStringLiteral("Alpha"));
        QCOMPARE(page->rows().size(), std::size_t(3));
        clickByName(page, QStringLiteral("Project settings"));
        QByteArray text = threeWeeks();
        // The first outside change empties week 3, so its entry count, 2 before and 0 after, tells
        // which version the page is showing.
        text.replace(week(3, "Three",
                          "[\n        {\n          \"day\": 1\n        },\n        {\n          \"day\": 2\n"
                          "        }\n      ]",
                          true),
                     week(3, "Three", "[]", true));
        // A replace that finds nothing leaves the text as it was and reports no error. This makes
        // sure the searched piece matched, as the test would otherwise prove nothing.
        QVERIFY(text != threeWeeks());
        QVERIFY(writeBytes(path, text));
        // Gives the page time to notice the changed file, so that the old count below means it
        // held the change back and not that it had not seen it yet.
        QTest::qWait(600);
        settle();
        QCOMPARE(page->rows().back().entryCount, 2);
        page->settingsDialog()->dismiss();
        settle();

        // A second write after the dialog has closed. It still contains the emptied week 3, so the
        // last row has to go from 2 entries to 0.
        text.replace("\"title\": \"One\"", "\"title\": \"Uno\"");
        QVERIFY(writeBytes(path, text));
        QTRY_COMPARE(page->rows().back().entryCount, 0);
        QCOMPARE(page->rows().size(), std::size_t(3));
    }

    // Every week row its full height, at any count and window size.
    void weekRowsNeverOverlap_data()
    {
        // Two window sizes with four counts give eight rows, from a list of one week to one of 200
        // that is far taller than the window.
        QTest::addColumn<int>("count");
        QTest::addColumn<QSize>("size");
        for (const QSize size : {QSize(1280, 800), QSize(960, 600)}) {
            for (int count : {1, 10, 19, 200})
                QTest::addRow("%d weeks, %dx%d", count, size.width(), size.height()) << count << size;
        }
    }
    void weekRowsNeverOverlap()
    {
        QFETCH(int, count);
        QFETCH(QSize, size);
        QStringList weeks;
        // The weeks carry just a number and an entries list, and the document has no project name;
        // the page has to load such a sparse file too.
        for (int i = 1; i <= count; ++i)
            weeks << QStringLiteral(R"({"week": %1, "entries": []})").arg(i);
        QVERIFY(
            writeBytes(m_home->projects() + "/Many.json",
                       QStringLiteral(R"({"weeks": [%1]})").arg(weeks.join(QStringLiteral(", "))).toUtf8()));
        m_window->resize(size);
        ProjectDetailPage *page = open(QStringLiteral("Many"));
        QTest::qWait(20);
        QCOMPARE(int(page->rows().size()), count);
        QList<QWidget *> rows;
        // The search goes through the whole page and may find other cards, so the week rows are
        // picked out by their accessible name.
        for (CardFrame *row : page->findChildren<CardFrame *>()) {
            if (row->accessibleName().startsWith(QLatin1String("Open week ")))
                rows.append(row);
        }
        QCOMPARE(rows.size(), count);
        checkRowsDoNotOverlap(rows);
    }

private:
    // Puts a new page on the window's stack and waits for its first read, so a test can look at
    // rows and states as soon as it has the pointer.
    ProjectDetailPage *open(const QString &name)
    {
        auto *page = new ProjectDetailPage(name);
        m_window->pageStack()->push(page);
        drainFileQueue();
        return page;
    }

    // Clicks the first button of any kind with exactly this accessible name. If there is none,
    // QFAIL records the failure and returns from this helper alone; the calling test goes on to
    // its next line.
    static void clickByName(QWidget *page, const QString &name)
    {
        for (QAbstractButton *button : page->findChildren<QAbstractButton *>()) {
            if (button->accessibleName() == name) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no button named ") + name));
    }

    static QLabel *emptyText(QWidget *page) { return page->findChild<QLabel *>(QStringLiteral("emptyText")); }

    // "Week N|M Entries" for every row, top to bottom.
    static QStringList rowTexts(QWidget *page)
    {
        QStringList texts;
        for (CardFrame *row : page->findChildren<CardFrame *>()) {
            // Cards of another style are not week rows and would put extra texts into the list.
            if (row->style() != CardFrame::Style::Row)
                continue;
            QStringList labels;
            for (QLabel *label : row->findChildren<QLabel *>()) {
                // An empty label is left out, as joining it would leave a stray "|" in the row's
                // text.
                if (!label->text().isEmpty())
                    labels.append(label->text());
            }
            texts.append(labels.join(QLatin1Char('|')));
        }
        return texts;
    }

    // The home is declared before the window, so should cleanup() not have run, the window is
    // still destroyed before the folder it uses.
    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<MainWindow> m_window;
    // One object for the whole run; init() clears it so that a test sees no lines from the one
    // before.
    DiagnosticLines m_diagnostics;
};

// The class is declared with Q_OBJECT in a source file, so the generated moc file has to be
// included in this same file, after the class.
QUILLMARK_WIDGET_TEST_MAIN(TestProjectDetailPage)
#include "test_project_detail_page.moc"
