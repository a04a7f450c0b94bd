// The settings page through its real widgets, offscreen: what it shows, validation on "Save
// Configuration", the saved file, unknown choices, discarded changes and the streak purge.

#include "core/application_settings.h"
#include "core/autostart.h"
#include "core/clock.h"
#include "core/file_queue.h"
#include "core/json_file.h"
#include "support/diagnostic_lines.h"
#include "support/files.h"
#include "support/slow_folder.h"
#include "support/temporary_home.h"
#include "support/test_main.h"
#include "ui/app/home_page.h"
#include "ui/app/main_window.h"
#include "ui/dashboard/dashboard_page.h"
#include "ui/dashboard/figure_card.h"
#include "ui/dashboard/goal_panel.h"
#include "ui/preview/pdf_preview_page.h"
#include "ui/settings/settings_card.h"
#include "ui/settings/settings_choice_row.h"
#include "ui/settings/settings_page.h"
#include "ui/settings/settings_text_field.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/load_status.h"
#include "ui/widgets/notice_bar.h"
#include "ui/widgets/show_in_folder.h"
#include "ui/widgets/toggle_row.h"
#include "ui/widgets/toggle_switch.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

using namespace quillmark;
using quillmark::testing::readBytes;
using quillmark::testing::TemporaryHome;
using quillmark::testing::writeBytes;

namespace {

// The exact text the page must show under a field left empty. The tests compare it whole, so a
// change of wording on the page has to be made here as well.
const QString emptyMessage = QStringLiteral("Field parameter cannot be empty");
const QString savedNotice = QStringLiteral("Configuration updated and saved successfully! 💾");
const QString purgedNotice = QStringLiteral("Streak history cleared. Restart dashboard to reflect metrics.");
// The order is a key of its own: index 0, 1 and 2 line up with `texts` and `shown` in validation()
// and with the saved keys username, email and customExportPath. Reordering the list means
// reordering all of those.
const QStringList fieldLabels = {QStringLiteral("Display Username"),
                                 QStringLiteral("Notification Email Address"),
                                 QStringLiteral("Compilation Output Root Target Directory")};

// Blocks until the file queue reports that it is idle. Loads and saves go through that queue, so a
// test calls this after a click and before it looks at the file or at what the page made of the
// result.
void settle()
{
    FileQueue::instance().waitForIdleForTesting();
}

// Uses ordered_json so that the keys keep the order they have in the file, which
// unknownKeysAreKept() relies on for the same type. parse() throws on text that is not whole JSON,
// so this is for files a save should have left well formed.
nlohmann::ordered_json readJson(const QString &path)
{
    return nlohmann::ordered_json::parse(readBytes(path).toStdString());
}

// Searches the whole tree under `root` and gives the first field whose label matches exactly, or
// null. The tests use the result without a check, so a label passed here must be spelled as the
// page spells it.
SettingsTextField *field(const QWidget *root, const QString &label)
{
    for (SettingsTextField *candidate : root->findChildren<SettingsTextField *>()) {
        if (candidate->label() == label)
            return candidate;
    }
    return nullptr;
}

// Gives the row, not the switch in it: a click has to go to `toggle(...)->toggle()`. The title
// must match exactly, otherwise the result is null.
ToggleRow *toggle(const QWidget *root, const QString &title)
{
    for (ToggleRow *candidate : root->findChildren<ToggleRow *>()) {
        if (candidate->title() == title)
            return candidate;
    }
    return nullptr;
}

// Gives the row that holds the drop-down; the combo box itself comes from `list()`. Null when no
// row has exactly this label.
SettingsChoiceRow *choice(const QWidget *root, const QString &label)
{
    for (SettingsChoiceRow *candidate : root->findChildren<SettingsChoiceRow *>()) {
        if (candidate->label() == label)
            return candidate;
    }
    return nullptr;
}

// Replaces a field's text the way a user does: select everything, then type.
void retype(SettingsTextField *target, const QString &text)
{
    QLineEdit *edit = target->edit();
    edit->setFocus();
    edit->selectAll();
    // Backspace clears the selection as a step of its own, so that an empty `text` empties the
    // field too: keyClicks() with "" sends no key at all and would leave the old text in place.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    // A failed comparison marks the test as failed but returns only from this helper; the test
    // that called it carries on.
    QCOMPARE(edit->text(), text);
}

// The validation message under each of the three fields, empty where none is shown.
QStringList messages(const QWidget *root)
{
    QStringList shown;
    for (const QString &label : fieldLabels) {
        SettingsTextField *target = field(root, label);
        // Asks whether the message is shown before taking its text, so that a text still held by a
        // hidden message would count as none.
        shown.append(target->isValidationMessageShown() ? target->validationMessage() : QString());
    }
    return shown;
}

// Turns one flag per field into the list that messages() should give: {true, false, false} becomes
// the empty-field message followed by two empty strings.
QStringList expectedMessages(const QList<bool> &shown)
{
    QStringList expected;
    for (bool on : shown)
        expected.append(on ? emptyMessage : QString());
    return expected;
}

} // namespace

// Each test gets a fresh temporary home from init(), puts there the files it needs, opens the page
// on them with openPage(), works the real widgets and then compares the file, the notice and the
// diagnostic lines. Files must be written before openPage() when the page is to load them. A step
// that starts file work is followed by settle(), except where a test wants to act while that work
// is still under way.
class TestSettingsPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the first test. The theme is set on the application, so the windows the
    // later tests create all take it.
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }

    // Qt Test calls this before each test and before each data row, so no row sees the files or
    // diagnostic lines of the one before it. That is what lets tests count diagnostic lines from
    // zero.
    void init()
    {
        m_diagnostics.clear();
        m_home = std::make_unique<TemporaryHome>();
    }

    void cleanup()
    {
        // The order matters. The window goes first and takes the page with it, then the file work
        // still queued is waited for, and only then does the home go; otherwise a late save could
        // run against a folder that is being removed. Qt Test also calls this after a failed test.
        m_window.reset();
        settle();
        m_home.reset();
    }

    void firstOpeningShowsTheDefaults()
    {
        openPage();
        QCOMPARE(field(m_page, fieldLabels[0])->text(), QStringLiteral("Developer"));
        QCOMPARE(field(m_page, fieldLabels[1])->text(), ApplicationSettings::defaultEmail());
        // With no settings file the export folder is filled in with the home's own exports path,
        // in the platform's separators. This differs from a file that exists but lacks the key,
        // where the field stays empty.
        QCOMPARE(field(m_page, fieldLabels[2])->text(), QDir::toNativeSeparators(m_home->exports()));
        QCOMPARE(choice(m_page, "Weekly Hours Target")->list()->currentText(), QStringLiteral("40 Hours"));
        QCOMPARE(choice(m_page, "Default Compilation Format")->list()->currentText(), QStringLiteral("JSON"));

        QStringList titles;
        QList<bool> values;
        // Titles and states are collected in the same pass, so position n in one list belongs to
        // position n in the other. The comparisons below therefore check the order of the switches
        // as well as their states.
        for (ToggleRow *row : m_page->findChildren<ToggleRow *>()) {
            titles.append(row->title());
            values.append(row->toggle()->isChecked());
        }
        QCOMPARE(titles, (QStringList{"Allow Overtime Tracking", "Auto Attendance (Weekends)",
                                      "Include Empty Activity Iterations", "Launch on Windows Startup",
                                      "Desktop Push Reminders", "Automated System Local Engine Backups"}));
        QCOMPARE(values, (QList<bool>{true, false, false, false, true, true}));
        QCOMPARE(messages(m_page), expectedMessages({false, false, false}));
        // Opening the page only reads: neither the settings file nor the exports folder it names
        // may appear before a save.
        QVERIFY(!QFile::exists(settingsFile()));
        QVERIFY(!QFile::exists(m_home->exports()));

        // Two columns of equal width, two cards each, aligned at the top.
        QMap<int, QStringList> columns;
        // Both maps are keyed by the card's left edge within the page. QMap sorts its keys, so
        // first() is the left column and last() the right one, whatever the actual coordinates
        // are.
        QMap<int, int> widths;
        QList<int> tops;
        for (SettingsCard *card : m_page->findChildren<SettingsCard *>()) {
            const QPoint at = card->mapTo(m_page, QPoint(0, 0));
            columns[at.x()].append(card->title());
            widths[at.x()] = card->width();
            tops.append(at.y());
        }
        QCOMPARE(columns.size(), 2);
        QCOMPARE(columns.first(), (QStringList{"User Profile & Identity", "Metrics & Goal Engineering"}));
        QCOMPARE(columns.last(),
                 (QStringList{"Report & File Compilation", "System Operations & Maintenance"}));
        QCOMPARE(widths.first(), widths.last());
        // Relies on the cards being found column by column: tops 0 and 1 belong to the left
        // column, 2 and 3 to the right. Comparing 0 with 2 checks that the columns start level,
        // and 1 with 0 that cards are stacked.
        QCOMPARE(tops.at(0), tops.at(2));
        QVERIFY(tops.at(1) > tops.at(0));
    }

    void savingAtOnceWritesTheDefaults()
    {
        openPage();
        QTest::mouseClick(saveButton(), Qt::LeftButton);
        settle();

        // Default settings carry no such export path; the page supplies it. Setting this one field
        // gives the record the page should write, and comparing bytes also pins the key order and
        // layout of the file.
        ApplicationSettings expected;
        expected.customExportPath = QDir::toNativeSeparators(m_home->exports());
        QCOMPARE(readBytes(settingsFile()), documentText(applicationSettingsRecord(expected)));
        NoticeBar *notice = NoticeBar::current(m_page);
        QVERIFY(notice);
        QCOMPARE(notice->text(), savedNotice);
        QCOMPARE(notice->duration(), 2000);
        QCOMPARE(notice->background(), QColor(Qt::black));
        // A save that succeeds writes no diagnostic line.
        QCOMPARE(m_diagnostics.lines(), QStringList());
    }

    // Both columns hold one value per field in the order of fieldLabels: what is typed, and
    // whether the first press of the save button must put a message under that field.
    void validation_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<bool>>("shown");
        QTest::newRow("username cleared")
            << QStringList{"", "a@b.test", "/out"} << QList<bool>{true, false, false};
        // Blanks count as empty, and a no-break space counts as a blank: "Ann" passes, while three
        // spaces and a no-break space followed by a space are both refused.
        QTest::newRow("blanks only") << QStringList{"Ann", "   ", QStringLiteral("\u00A0 ")}
                                     << QList<bool>{false, true, true};
        QTest::newRow("all empty") << QStringList{"", "", ""} << QList<bool>{true, true, true};
    }

    void validation()
    {
        QFETCH(QStringList, texts);
        QFETCH(QList<bool>, shown);
        // A file with known content, so that a refused save can be shown to have left every byte
        // as it was.
        QVERIFY(writeBytes(settingsFile(), R"({"username": "Old"})"));
        openPage();
        for (int i = 0; i < fieldLabels.size(); ++i)
            retype(field(m_page, fieldLabels[i]), texts[i]);
        // Typing alone never validates.
        QCOMPARE(messages(m_page), expectedMessages({false, false, false}));

        QTest::mouseClick(saveButton(), Qt::LeftButton);
        settle();
        QCOMPARE(messages(m_page), expectedMessages(shown));
        QCOMPARE(readBytes(settingsFile()), QByteArray(R"({"username": "Old"})"));
        QVERIFY(!NoticeBar::current(m_page));

        // The messages stay while the user types; the next press removes those that now pass.
        for (int i = 0; i < fieldLabels.size(); ++i) {
            // Only the refused fields are typed again. The blanks around the x show two things at
            // once: such a text passes validation, and it is saved as typed.
            if (shown[i])
                retype(field(m_page, fieldLabels[i]), QStringLiteral(" x "));
        }
        QCOMPARE(messages(m_page), expectedMessages(shown));
        QTest::mouseClick(saveButton(), Qt::LeftButton);
        settle();
        QCOMPARE(messages(m_page), expectedMessages({false, false, false}));
        QCOMPARE(NoticeBar::current(m_page)->text(), savedNotice);
        const nlohmann::ordered_json saved = readJson(settingsFile());
        // A field holds either its second text or its first. In the row "username cleared" the
        // file must have " x " as username, and the email and export path typed at the start.
        for (int i = 0; i < fieldLabels.size(); ++i)
            QCOMPARE(QString::fromStdString(saved[i == 0   ? "username"
                                                  : i == 1 ? "email"
                                                           : "customExportPath"]
                                                .get<std::string>()),
                     shown[i] ? QStringLiteral(" x ") : texts[i]); // untrimmed
    }

    // A file that exists is taken at its word about the export path: without the key the field is
    // empty, though the missing email still gets its default. Saving at once is therefore refused
    // for the third field alone, and the file stays as it was.
    void fileWithOnlyAUsername()
    {
        QVERIFY(writeBytes(settingsFile(), R"({"username": "Ann"})"));
        openPage();
        QCOMPARE(field(m_page, fieldLabels[0])->text(), QStringLiteral("Ann"));
        QCOMPARE(field(m_page, fieldLabels[1])->text(), ApplicationSettings::defaultEmail());
        QCOMPARE(field(m_page, fieldLabels[2])->text(), QString());
        QTest::mouseClick(saveButton(), Qt::LeftButton);
        settle();
        QCOMPARE(messages(m_page), expectedMessages({false, false, true}));
        QCOMPARE(readBytes(settingsFile()), QByteArray(R"({"username": "Ann"})"));
    }

    void unknownChoicesAreKeptUntilAnotherIsPicked()
    {
        // The export path is given because an empty one would fail validation and stop the saves
        // this test depends on.
        QVERIFY(
            writeBytes(settingsFile(),
                       R"({"weeklyHoursGoal": 35, "defaultExportFormat": "XML", "customExportPath": "/r"})"));
        openPage();
        QComboBox *goal = choice(m_page, "Weekly Hours Target")->list();
        QComboBox *format = choice(m_page, "Default Compilation Format")->list();
        // A stored value that is not among the offered ones is shown as an entry of its own, below
        // them: one step up from "35 Hours" gives "60 Hours", and one step up from "XML" gives
        // "PDF".
        QCOMPARE(goal->currentText(), QStringLiteral("35 Hours"));
        QCOMPARE(format->currentText(), QStringLiteral("XML"));

        QTest::mouseClick(saveButton(), Qt::LeftButton);
        settle();
        QCOMPARE(readJson(settingsFile())["weeklyHoursGoal"].get<int>(), 35);
        QCOMPARE(readJson(settingsFile())["defaultExportFormat"].get<std::string>(), "XML");

        // The offered choices are still there; the keyboard picks the one above.
        goal->setFocus();
        QTest::keyClick(goal, Qt::Key_Up);
        QCOMPARE(goal->currentText(), QStringLiteral("60 Hours"));
        format->setFocus();
        QTest::keyClick(format, Qt::Key_Up);
        QCOMPARE(format->currentText(), QStringLiteral("PDF"));
        QTest::mouseClick(saveButton(), Qt::LeftButton);
        settle();
        QCOMPARE(readJson(settingsFile())["weeklyHoursGoal"].get<int>(), 60);
        // The goal must be stored as a whole number; the text "60" would make the next load report
        // the file as unreadable.
        QVERIFY(readJson(settingsFile())["weeklyHoursGoal"].is_number_integer());
        QCOMPARE(readJson(settingsFile())["defaultExportFormat"].get<std::string>(), "PDF");
    }

    void movedSwitchIsDiscardedWhenThePageCloses()
    {
        QVERIFY(
            writeBytes(settingsFile(), R"({"enableDesktopNotifications": false, "customExportPath": "/r"})"));
        const QByteArray before = readBytes(settingsFile());
        // A whole main window instead of openPage(), because the question about unsaved changes
        // comes up on moving to another entry of its navigation. m_window stays null in this test,
        // which cleanup() accepts.
        MainWindow window;
        window.resize(1280, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        HomePage *home = window.homePage();
        QTest::mouseClick(home->entry(HomePage::Settings), Qt::LeftButton);
        settle();
        ToggleSwitch *reminders = toggle(home->currentPage(), "Desktop Push Reminders")->toggle();
        QVERIFY(!reminders->isChecked());
        QTest::mouseClick(reminders, Qt::LeftButton);
        QVERIFY(reminders->isChecked());
        // The cast is unchecked and holds because the Settings entry was just clicked and settled.
        // It confirms that the moved switch reached the page's settings, not just the drawing of
        // the switch.
        QCOMPARE(static_cast<SettingsPage *>(home->currentPage())->settings().enableDesktopNotifications,
                 true);

        // Leaving asks first; "Discard" lets the moved switch go.
        QTest::mouseClick(home->entry(HomePage::Dashboard), Qt::LeftButton);
        settle();
        ConfirmDialog *question = ConfirmDialog::current(&window);
        // Deletes use the same dialog class, so the object name tells this question apart. Its
        // deleteButton() is the one that discards.
        QVERIFY(question && question->objectName() == QLatin1String("discardQuestion"));
        QTest::mouseClick(question->deleteButton(), Qt::LeftButton);
        settle();
        QCOMPARE(home->selectedIndex(), int(HomePage::Dashboard));
        QTest::mouseClick(home->entry(HomePage::Settings), Qt::LeftButton);
        settle();
        // The page is looked up again after coming back instead of using `reminders`, which
        // belongs to the page that was left. The switch is off again because the file still says
        // false.
        QVERIFY(!toggle(home->currentPage(), "Desktop Push Reminders")->toggle()->isChecked());
        QCOMPARE(readBytes(settingsFile()), before);
    }

    void switchColours_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<QColor>("knob");
        QTest::addColumn<QColor>("track");
        QTest::newRow("on") << true << colors::primary << QColor(0xB3, 0xE5, 0xFC);
        QTest::newRow("off") << false << QColor(0xB0, 0xBE, 0xC5) << QColor(0xEC, 0xEF, 0xF1);
    }

    void switchColours()
    {
        QFETCH(bool, on);
        QFETCH(QColor, knob);
        QFETCH(QColor, track);
        // The switch needs no window: grab() draws it into a picture directly. It is sized by hand
        // because no layout does so here.
        ToggleSwitch control(QStringLiteral("Test switch"));
        control.resize(control.sizeHint());
        control.setChecked(on);
        const QImage image = control.grab().toImage();
        // The rectangles of the switch are in logical units and the picture is in device pixels.
        // At a ratio of 2 the point (10, 8) is read from pixel (20, 16); without the factor the
        // wrong spot would be sampled on a scaled screen.
        const qreal ratio = image.devicePixelRatio();
        const auto pixel = [&](QPointF at) {
            return QColor(image.pixel((at * ratio).toPoint()));
        };

        const QRectF knobArea = control.knobRect();
        QCOMPARE(pixel(knobArea.center()), knob);
        // The knob sits at the right end when on, at the left end when off.
        QCOMPARE(knobArea.center().x() > control.trackRect().center().x(), on);
        // The track shows at the far side from the knob.
        const QRectF trackArea = control.trackRect();
        // Four units in from the end the knob is not at: the left end when on, the right end when
        // off. Sampling at the centre or on the knob's side could hit the knob.
        const QPointF farEnd(on ? trackArea.left() + 4 : trackArea.right() - 4, trackArea.center().y());
        QCOMPARE(pixel(farEnd), track);
    }

    // "Reset Analytics" asks first, as every delete does; "Cancel" leaves the file alone.
    void purgeDeletesTheStreakFile()
    {
        const QString streak = m_home->system() + QStringLiteral("/streak.json");
        QVERIFY(writeBytes(streak, R"({"currentStreak": 4})"));
        openPage();
        QPushButton *reset = resetButton();
        QCOMPARE(reset->text(), QStringLiteral("Reset Analytics"));
        QTest::mouseClick(reset, Qt::LeftButton);
        // No settle() is needed before this: the question is open as soon as the click returns.
        ConfirmDialog *confirm = ConfirmDialog::current(m_page);
        QVERIFY(confirm);
        QCOMPARE(confirm->title(), QStringLiteral("Reset Analytics"));
        QVERIFY(confirm->message().endsWith(QLatin1Char('?')));
        QCOMPARE(confirm->cancelButton()->text(), QStringLiteral("Cancel"));
        QCOMPARE(confirm->deleteButton()->text(), QStringLiteral("Delete"));
        QTest::mouseClick(confirm->cancelButton(), Qt::LeftButton);
        settle();
        // Cancelling must leave the file byte for byte and raise no notice, so the notice checked
        // further down can come only from the confirmed purge.
        QCOMPARE(readBytes(streak), QByteArray(R"({"currentStreak": 4})"));
        QVERIFY(!NoticeBar::current(m_page));

        confirmReset();
        QVERIFY(!QFile::exists(streak));
        NoticeBar *notice = NoticeBar::current(m_page);
        QVERIFY(notice);
        QCOMPARE(notice->text(), purgedNotice);
        QCOMPARE(notice->duration(), NoticeBar::defaultDuration);
        QCOMPARE(notice->background(), colors::notice);

        // Confirmed again there is nothing to delete and no notice.
        delete notice;
        // The first notice was removed by hand, so one found after this call would have to come
        // from the second purge, which finds no streak file.
        confirmReset();
        QVERIFY(!NoticeBar::current(m_page));
        QVERIFY(!QFile::exists(settingsFile())); // the settings are not touched
        QCOMPARE(m_diagnostics.lines(), QStringList());
    }

    void purgeWithoutWorkspaceCreatesNothing()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows keeps the folder the page watches from being removed while the page shows it");
#endif
        openPage();
        // The page's load made the system folder; without any workspace the purge makes none.
        QVERIFY(QDir(m_home->workspace()).removeRecursively());
        // A missing folder is treated like a missing streak file: nothing to delete, so no notice,
        // no diagnostic line and, above all, no folder made on the way.
        confirmReset();
        QVERIFY(!QFile::exists(m_home->workspace()));
        QVERIFY(!NoticeBar::current(m_page));
        QCOMPARE(m_diagnostics.lines(), QStringList());
    }

    // A save or a purge that fails says so on the page (and in one diagnostic line each); the typed
    // values stay, unsaved.
    void failuresAreSaidAndWriteOneLine()
    {
        openPage();
        // The documents folder becomes unknown after the page has loaded.
        m_home->makeDocumentsFolderRelative("relative");
        // A real edit is needed here: without one, the later check that the page still has unsaved
        // edits would say nothing about the failed save.
        retype(field(m_page, fieldLabels[0]), QStringLiteral("Edited"));
        QTest::mouseClick(saveButton(), Qt::LeftButton);
        settle();
        QVERIFY(NoticeBar::current(m_page));
        // Only the start of the notice is compared; the reason that follows depends on the
        // failure.
        QVERIFY2(
            NoticeBar::current(m_page)->text().startsWith(QStringLiteral("Could not save the settings: ")),
            qPrintable(NoticeBar::current(m_page)->text()));
        QVERIFY(m_page->hasUnsavedEdits());
        QVERIFY(saveButton()->isEnabled());
        // Removes the save's notice, so that the next one looked up is the purge's.
        delete NoticeBar::current(m_page);
        confirmReset();
        QVERIFY(NoticeBar::current(m_page));
        QVERIFY2(NoticeBar::current(m_page)->text().startsWith(
                     QStringLiteral("Could not clear the streak history: ")),
                 qPrintable(NoticeBar::current(m_page)->text()));
        // Exactly one line for each failure, in the order they happened: the save, then the purge.
        QCOMPARE(m_diagnostics.lines().size(), 2);
        QVERIFY(m_diagnostics.lines().at(0).startsWith(QStringLiteral("Error writing engine settings: ")));
        QVERIFY(m_diagnostics.lines().at(1).startsWith(QStringLiteral("Error purging data payload: ")));
        QCOMPARE(field(m_page, fieldLabels[0])->text(), QStringLiteral("Edited"));
    }

    // A full disk or a read-only folder: nothing is written, the notice says why in plain words.
    void aFailedWriteKeepsTheFile_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::newRow("disk full") << "The disk is full";
        QTest::newRow("read-only folder") << "The folder is read-only";
    }
    void aFailedWriteKeepsTheFile()
    {
        QFETCH(QString, reason);
        ApplicationSettings stored;
        stored.username = QStringLiteral("Asha");
        stored.customExportPath = QStringLiteral("Exports");
        // The file is written before any page is open, and it is the page's load that otherwise
        // makes the system folder, so the folder is made by hand first.
        QDir().mkpath(m_home->system());
        writeJsonFile(settingsFile(), applicationSettingsRecord(stored));
        const QByteArray before = readBytes(settingsFile());
        openPage();
        retype(field(m_page, fieldLabels[0]), QStringLiteral("Ann"));
        {
            // The failing folder lives only inside these braces. The settle() within them makes
            // the save run while the failure still applies; the second press, after the block,
            // meets an ordinary folder.
            testing::SlowFolder folder;
            folder.failWrites(1, reason);
            QTest::mouseClick(saveButton(), Qt::LeftButton);
            settle();
        }
        QCOMPARE(readBytes(settingsFile()), before);
        QVERIFY(NoticeBar::current(m_page));
        QVERIFY2(NoticeBar::current(m_page)->text().contains(reason),
                 qPrintable(NoticeBar::current(m_page)->text()));
        // The failed save must not count as a save: the edit stays unsaved, which is what lets the
        // second press write "Ann".
        QVERIFY(m_page->hasUnsavedEdits());
        // The same button saves once the folder takes writes again.
        QTest::mouseClick(saveButton(), Qt::LeftButton);
        settle();
        QCOMPARE(loadApplicationSettings().settings.username, QStringLiteral("Ann"));
    }

    // A file with one value of another type (or not JSON) is shown as far as it reads, and is never
    // saved over; "Start Afresh" keeps it beside under a name that says so.
    void aFileThatCannotBeReadWholeIsNeverSavedOver_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("shownName");
        // A piece of text the failure message must contain to show where the trouble is: the key
        // for a value of the wrong type, the line for broken JSON.
        QTest::addColumn<QString>("place");
        // One bad value does not hide the others: the user name is still shown as "Asha". In the
        // next row the text does not parse at all, so the default "Developer" appears.
        QTest::newRow("goal as text")
            << QByteArray(R"({"username": "Asha", "weeklyHoursGoal": "40", "email": "a@b.c"})") << "Asha"
            << "weeklyHoursGoal";
        QTest::newRow("not JSON") << QByteArray("{\"username\": \"Ann\",") << "Developer"
                                  << "line 1";
    }
    void aFileThatCannotBeReadWholeIsNeverSavedOver()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, shownName);
        QFETCH(QString, place);
        QVERIFY(writeBytes(settingsFile(), stored));
        openPage();
        settle();
        QCOMPARE(field(m_page, fieldLabels[0])->text(), shownName);
        QVERIFY(m_page->loadStatus()->isFailureShown());
        const QString reason = m_page->loadStatus()->failureText();
        QVERIFY2(reason.contains(QStringLiteral("settings.json")) && reason.contains(place),
                 qPrintable(reason));
        // Both the save button and the whole form are disabled, so neither a click nor an edit can
        // lead to the stored file being written over.
        QVERIFY(!saveButton()->isEnabled());
        QVERIFY(!m_page->form()->isEnabled());
        QVERIFY(!m_page->loadStatus()->openFolderButton()->isHidden());
        QString shownFile;
        // The handler captures a local variable by reference and is set for the whole program, so
        // it is taken out again straight after the click; left in place it would outlive
        // `shownFile`. It also keeps the test from opening a real folder window.
        setShowInFolderHandler([&](const QString &path) { shownFile = path; });
        QTest::mouseClick(m_page->loadStatus()->openFolderButton(), Qt::LeftButton);
        setShowInFolderHandler({});
        QCOMPARE(shownFile, settingsFile());
        QCOMPARE(readBytes(settingsFile()), stored);

        QTest::mouseClick(m_page->loadStatus()->startAfreshButton(), Qt::LeftButton);
        settle();
        const QStringList kept =
            QDir(m_home->system()).entryList({QStringLiteral("settings.unreadable-*.json")});
        // One kept file with the old bytes: starting afresh moves the unreadable content aside and
        // loses none of it. The page then counts as loaded, shows the defaults and can save again.
        QCOMPARE(kept.size(), 1);
        QCOMPARE(readBytes(m_home->system() + QLatin1Char('/') + kept.first()), stored);
        QVERIFY(m_page->isLoaded());
        QCOMPARE(field(m_page, fieldLabels[0])->text(), QStringLiteral("Developer"));
        QVERIFY(saveButton()->isEnabled());
    }

    // Keys the page does not know are kept in their places by a save.
    void unknownKeysAreKept()
    {
        QVERIFY(writeBytes(
            settingsFile(),
            R"({"theme": "dark", "username": "Asha", "extra": [1, 2], "customExportPath": "Out"})"));
        openPage();
        retype(field(m_page, fieldLabels[0]), QStringLiteral("Ann"));
        QTest::mouseClick(saveButton(), Qt::LeftButton);
        settle();
        const nlohmann::ordered_json saved =
            nlohmann::ordered_json::parse(readBytes(settingsFile()).toStdString());
        // "theme" was the first key in the file and must still be first. This can be checked only
        // because ordered_json does not sort the keys.
        QCOMPARE(QString::fromStdString(saved.begin().key()), QStringLiteral("theme"));
        QCOMPARE(saved.at("username").get<std::string>(), std::string("Ann"));
        QCOMPARE(saved.at("extra").dump(), std::string("[1,2]"));
        // The four keys that were in the file plus the nine settings it lacked, which the save
        // adds.
        QCOMPARE(saved.size(), std::size_t(13));
    }

    void unreadableFileLeavesTheDefaults()
    {
        QVERIFY(writeBytes(settingsFile(), "{\"username\": \"Ann\","));
        openPage();
        settle();
        QCOMPARE(field(m_page, fieldLabels[0])->text(), QStringLiteral("Developer"));
        // Unlike on a first opening, the export path is not filled in: a settings file exists,
        // even though it cannot be read.
        QCOMPARE(field(m_page, fieldLabels[2])->text(), QString());
        QCOMPARE(m_diagnostics.lines().size(), 1);
        QVERIFY(m_diagnostics.lines().at(0).startsWith(QStringLiteral("Error reading engine settings: ")));
        // A failed load is told by the load status and one diagnostic line, not by a notice.
        QVERIFY(!NoticeBar::current(m_page));
    }

    void closedPageShowsNoNotice()
    {
        openPage();
        // There is deliberately no settle() after the two clicks: the page is to be deleted while
        // its save may still be running and the purge question is open.
        QTest::mouseClick(saveButton(), Qt::LeftButton);
        QTest::mouseClick(resetButton(), Qt::LeftButton);
        // The notice is looked for from the window, since m_page turns null once the page is
        // deleted.
        QWidget *window = m_window.get();
        delete m_page;
        settle();
        QVERIFY(QFile::exists(settingsFile())); // the save itself still completes
        QVERIFY(!NoticeBar::current(window));
    }

    // Another program writes settings.json between the page's read and its save (held at the save's
    // own read): the setting the user changed goes into the new file and the other program's
    // change stays; where it changed the same setting, nothing is written. The page shows the file.
    void anotherProgramsWriteIsKept_data()
    {
        QTest::addColumn<QString>("theirName"); // the user name the other program writes
        QTest::addColumn<bool>("refused");
        // The page loaded "Developer", so this name means the other program left the user name
        // alone and changed only the email. "Theirs" in the next row collides with the user's own
        // edit.
        QTest::newRow("other setting changed") << "Developer" << false;
        QTest::newRow("same setting changed") << "Theirs" << true;
    }
    void anotherProgramsWriteIsKept()
    {
        QFETCH(QString, theirName);
        QFETCH(bool, refused);
        ApplicationSettings theirs;
        theirs.customExportPath = QStringLiteral("Exports");
        QDir().mkpath(m_home->system());
        writeJsonFile(settingsFile(), applicationSettingsRecord(theirs));
        openPage();
        retype(field(m_page, fieldLabels[0]), QStringLiteral("Ann"));

        testing::SlowFolder folder;
        // Stops the save at its own read of the file. Once waitUntilHeld() returns, the other
        // program's write is certain to fall between the page's load and the save's read, with no
        // dependence on timing.
        folder.hold(FileOperation::Read);
        QTest::mouseClick(saveButton(), Qt::LeftButton);
        QVERIFY(folder.waitUntilHeld());
        theirs.email = QStringLiteral("them@example.com");
        theirs.username = theirName;
        // Written as another program writes: straight to the file, past this program's write path.
        QVERIFY(writeBytes(settingsFile(), documentText(applicationSettingsRecord(theirs))));
        const QByteArray theirText = readBytes(settingsFile());
        folder.openAll();
        // The released save finishes on its own time and then reports to the page, so the notice
        // is polled for first; the later waits cover the reload of the file that follows.
        QTRY_VERIFY(NoticeBar::current(m_page));
        settle();
        QTRY_VERIFY(m_page->isLoaded());

        QVERIFY(NoticeBar::current(m_page)->text().contains(QStringLiteral("changed by another program")));
        // What both rows must end with: the other program's values with the user's "Ann" over
        // them. The first row gets there with the one save, the refused row only after a second
        // press.
        ApplicationSettings expected = theirs;
        expected.username = QStringLiteral("Ann");
        // The fields show the user's edit over the other program's values.
        QCOMPARE(field(m_page, fieldLabels[0])->text(), expected.username);
        QCOMPARE(field(m_page, fieldLabels[1])->text(), expected.email);
        if (refused) {
            // Nothing was written; the edit is still there to be saved, now over the new file.
            QCOMPARE(readBytes(settingsFile()), theirText);
            QVERIFY(m_page->hasUnsavedEdits());
            QTest::mouseClick(saveButton(), Qt::LeftButton);
            settle();
        }
        QCOMPARE(readBytes(settingsFile()), documentText(applicationSettingsRecord(expected)));
        QVERIFY(!m_page->hasUnsavedEdits());
    }

    // Another program writes settings.json while the page shows it: with no unsaved edit the page
    // shows the new values by itself; with one, it keeps what the user typed.
    void showsAnotherProgramsWrite()
    {
        openPage();
        // Starts from what the page itself holds, so that the file written next differs from it in
        // the email alone.
        ApplicationSettings theirs = m_page->settings();
        theirs.email = QStringLiteral("them@example.com");
        writeJsonFile(settingsFile(), applicationSettingsRecord(theirs));
        QTRY_COMPARE(field(m_page, fieldLabels[1])->text(), QStringLiteral("them@example.com"));
        QVERIFY(!m_page->hasUnsavedEdits());

        retype(field(m_page, fieldLabels[0]), QStringLiteral("Ann"));
        theirs.email = QStringLiteral("again@example.com");
        writeJsonFile(settingsFile(), applicationSettingsRecord(theirs));
        // Nothing visible is expected to happen, so there is no condition to poll for. The fixed
        // wait gives the page time to notice the write, and settle() lets any read it started
        // finish, before checking that nothing moved.
        QTest::qWait(600);
        settle();
        QCOMPARE(field(m_page, fieldLabels[0])->text(), QStringLiteral("Ann"));
        // The earlier email stays too: one unsaved edit holds back the whole reload, not just the
        // field that was edited.
        QCOMPARE(field(m_page, fieldLabels[1])->text(), QStringLiteral("them@example.com"));
    }

    // Saved on the settings page, seen where they act: the dashboard's goal and overtime, the
    // streak over a weekend, and the preview's output folder and first export format.
    void savedSettingsActWhereTheyApply()
    {
        QVERIFY(writeBytes(m_home->projects() + QStringLiteral("/Alpha.json"),
                           R"({"projectName": "Alpha", "weeks": [{"week": 1, "entries": [)"
                           R"({"day": 1, "date": "07-12-2026", "hours": 45}]}]})"));
        // Marked on Friday 11 December; today is Monday the 14th.
        QVERIFY(writeBytes(m_home->system() + QStringLiteral("/streak.json"),
                           R"({"currentStreak": 4, "lastAttendanceDate": "2026-12-11T09:00:00.000"})"));
        const ScopedClock clock(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
        openPage();
        // Picked by the keyboard, as a user does: 40 Hours up to 30, JSON down to CSV.
        QComboBox *goal = choice(m_page, "Weekly Hours Target")->list();
        goal->setFocus();
        QTest::keyClick(goal, Qt::Key_Up);
        QCOMPARE(goal->currentText(), QStringLiteral("30 Hours"));
        QComboBox *format = choice(m_page, "Default Compilation Format")->list();
        format->setFocus();
        QTest::keyClick(format, Qt::Key_Down);
        QCOMPARE(format->currentText(), QStringLiteral("CSV"));
        // Switched on by default, so this click turns overtime off. That is why the dashboard must
        // show 30 for the 45 hours in the project: the figure stops at the goal.
        QTest::mouseClick(toggle(m_page, QStringLiteral("Allow Overtime Tracking"))->toggle(),
                          Qt::LeftButton);
        // Off by default, so this click turns it on. With it, the unmarked Saturday and Sunday
        // between Friday the 11th and Monday the 14th do not break the streak, and it stays at 4
        // days.
        QTest::mouseClick(toggle(m_page, QStringLiteral("Auto Attendance (Weekends)"))->toggle(),
                          Qt::LeftButton);
        const QString folder = m_home->path() + QStringLiteral("/Out");
        retype(field(m_page, fieldLabels[2]), QDir::toNativeSeparators(folder));
        QTest::mouseClick(saveButton(), Qt::LeftButton);
        settle();
        QCOMPARE(NoticeBar::current(m_page)->text(), savedNotice);

        // Created only after the save has settled, so it starts from the saved settings.
        auto dashboard = std::make_unique<DashBoardPage>();
        dashboard->resize(1200, 900);
        dashboard->show();
        settle();
        QTRY_COMPARE(dashboard->findChild<GoalPanel *>()->goalText(), QStringLiteral("/ 30 Hrs"));
        QCOMPARE(dashboard->findChild<GoalPanel *>()->figureText(), QStringLiteral("30"));
        QCOMPARE(dashboard->findChild<FigureCard *>(QStringLiteral("streakCard"))->value(),
                 QStringLiteral("4 Days"));

        auto preview = std::make_unique<PdfPreviewPage>(ProjectFile(QStringLiteral("Alpha")));
        QTRY_VERIFY(preview->isLoaded());
        QCOMPARE(preview->exportButton()->menu()->actions().first()->text(), QStringLiteral("CSV"));
        // The spy is connected before the report is asked for, so the signal cannot be missed.
        QSignalSpy saved(preview.get(), &PdfPreviewPage::pdfSaved);
        preview->generatePdf();
        settle();
        QTRY_COMPARE(saved.size(), 1);
        // The folder was typed with the platform's separators, but the signal must give the path
        // with forward slashes.
        QCOMPARE(saved.first().first().toString(), folder + QStringLiteral("/Alpha_Report.pdf"));
    }

    // "Launch on Windows Startup" saved on adds the user's start-up entry for this program, and saved
    // off removes it again.
    void launchOnStartupFollowsTheSwitch()
    {
        openPage();
        // Never left behind, whatever fails below (under Wine the entry would start at every boot).
        const auto cleanup =
            qScopeGuard([] { setLaunchOnStartup(false, QCoreApplication::applicationFilePath()); });
        // A precondition: an entry already present would make the check after the first save prove
        // nothing.
        QVERIFY(launchOnStartupProgram().isEmpty());
        QTest::mouseClick(toggle(m_page, QStringLiteral("Launch on Windows Startup"))->toggle(),
                          Qt::LeftButton);
        QTest::mouseClick(saveButton(), Qt::LeftButton);
        settle();
        QCOMPARE(NoticeBar::current(m_page)->text(), savedNotice);
        QCOMPARE(launchOnStartupProgram(),
                 QDir::fromNativeSeparators(QCoreApplication::applicationFilePath()));
        QTest::mouseClick(toggle(m_page, QStringLiteral("Launch on Windows Startup"))->toggle(),
                          Qt::LeftButton);
        QTest::mouseClick(saveButton(), Qt::LeftButton);
        settle();
        // Saving with the switch off must remove the entry by itself; the guard above runs only
        // when the test returns, after this check.
        QVERIFY(launchOnStartupProgram().isEmpty());
    }

private:
    // A window holding one settings page, as the content area does; waits for the load.
    void openPage()
    {
        // Replaces any window from an earlier call and deletes it together with its page. The new
        // page belongs to this window, so nothing else has to delete it.
        m_window = std::make_unique<QWidget>();
        m_window->resize(1280, 900);
        auto *layout = new QVBoxLayout(m_window.get());
        m_page = new SettingsPage(m_window.get());
        layout->addWidget(m_page);
        m_window->show();
        // A failure here returns from openPage() only. The test goes on, without the wait for the
        // load below.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        settle();
    }

    // Built from m_home on each call, so it is valid only between init() and cleanup().
    QString settingsFile() const
    {
        return m_home->system() + QStringLiteral("/settings.json");
    }
    // Looks the button up by object name in the current page, so it follows a page opened anew and
    // must not be called once m_page is deleted.
    QPushButton *saveButton() const
    {
        return m_page->findChild<QPushButton *>("saveConfigurationButton");
    }
    QPushButton *resetButton() const
    {
        return m_page->findChild<QPushButton *>("resetAnalyticsButton");
    }

    // "Reset Analytics", then "Delete" in its confirmation.
    void confirmReset()
    {
        // Needs an open page, and leaves the purge finished when it returns. Whether a notice
        // appears is up to the caller to check, as it depends on there being a streak file.
        QTest::mouseClick(resetButton(), Qt::LeftButton);
        ConfirmDialog *confirm = ConfirmDialog::current(m_page);
        QVERIFY(confirm);
        QTest::mouseClick(confirm->deleteButton(), Qt::LeftButton);
        settle();
    }

    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<QWidget> m_window;
    // The window owns the page; this only watches it and turns null when the page is deleted,
    // whether by the window or by a test.
    QPointer<SettingsPage> m_page;
    // Collects the diagnostic lines for the whole run, which is why init() has to empty it before
    // each test.
    testing::DiagnosticLines m_diagnostics;
};

// The class uses Q_OBJECT inside a .cpp file, so the meta-object code generated for it has to be
// included at the end, after the class is complete.
QUILLMARK_WIDGET_TEST_MAIN(TestSettingsPage)
#include "test_settings_page.moc"
