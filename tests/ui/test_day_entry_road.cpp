// The whole road of a day entry through the real window: create a project, add a week, open it,
// add an entry through the dialog, go back, add another week, and check the document on disk at
// each step.

#include "core/clock.h"
#include "page_test_support.h"
#include "support/document_text.h"
#include "support/temporary_home.h"
#include "support/test_main.h"
#include "ui/app/home_page.h"
#include "ui/app/main_window.h"
#include "ui/navigation/page_stack.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/card_frame.h"
#include "ui/widgets/date_picker.h"
#include "ui/widgets/modern_field.h"
#include "ui/widgets/modern_text_area.h"
#include "ui/worklog/day_entry_dialog.h"
#include "ui/worklog/new_project_dialog.h"
#include "ui/worklog/project_detail_page.h"
#include "ui/worklog/projects_page.h"
#include "ui/worklog/week_detail_page.h"

#include <QApplication>
#include <QPushButton>
#include <QToolButton>

using namespace quillmark;
using namespace quillmark::testing;

namespace {

// Clicks the centre of the first descendant of `root` that has this accessible name and is
// visible; later matches are ignored. When none matches, QFAIL records the failure but returns
// from this helper only, so the caller runs on to its next check.
void clickNamed(QWidget *root, const QString &name)
{
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        // isVisible() also needs every ancestor to be shown, so this finds nothing until the
        // window has been shown.
        if (widget->accessibleName() == name && widget->isVisible()) {
            QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("nothing visible is named ") + name));
}

} // namespace

class TestDayEntryRoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }

    // One long scenario: each step works on the state the previous one left, so the order of the
    // blocks matters.
    void anEntryTravelsFromTheDialogIntoTheFileAndStays()
    {
        TemporaryHome home;
        // Declared before the window, so the fixed time holds from its construction until after
        // its destruction. The date expected from the picker below is this day.
        ScopedClock clock(QDateTime(QDate(2025, 1, 9), QTime(9, 30)));
        MainWindow window;
        window.show();
        drainFileQueue();

        // Create "Site Visit" from the projects list.
        window.homePage()->setSelectedIndex(HomePage::Projects);
        drainFileQueue();
        auto *projects = qobject_cast<ProjectsPage *>(window.homePage()->currentPage());
        QVERIFY(projects);
        clickNamed(projects, QStringLiteral("Add project"));
        QVERIFY(projects->newProjectDialog());
        QTest::keyClicks(projects->newProjectDialog()->nameField(), QStringLiteral("Site Visit"));
        QTest::mouseClick(projects->newProjectDialog()->createButton(), Qt::LeftButton);
        drainFileQueue();
        // The dialog may still be there once the queue is drained, so the check is retried while
        // events run.
        QTRY_VERIFY(!projects->newProjectDialog());

        // Open it and add the first week.
        clickNamed(projects, QStringLiteral("Open project Site Visit"));
        auto *project = qobject_cast<ProjectDetailPage *>(window.pageStack()->top());
        QVERIFY(project);
        drainFileQueue();
        clickNamed(project, QStringLiteral("Add week"));
        drainFileQueue();

        // Open week 1 and add an entry through the dialog.
        clickNamed(project, QStringLiteral("Open week 1, 0 entries"));
        auto *week = qobject_cast<WeekDetailPage *>(window.pageStack()->top());
        QVERIFY(week);
        drainFileQueue();
        clickNamed(week, QStringLiteral("Add day entry"));
        DayEntryDialog *dialog = week->entryDialog();
        QVERIFY(dialog);
        QTest::mouseClick(dialog->dateField(), Qt::LeftButton);
        DatePicker *picker = DatePicker::current(week);
        QVERIFY(picker);
        // OK is pressed without picking a day, so the field must take the clock's date, written
        // day first: 9 January 2025 gives "09-01-2025".
        QTest::mouseClick(picker->okButton(), Qt::LeftButton);
        QCOMPARE(dialog->dateField()->text(), QStringLiteral("09-01-2025"));
        QTest::keyClicks(dialog->hoursField(), QStringLiteral("8"));
        QTest::keyClicks(dialog->taskTitleField(), QStringLiteral("Safety induction"));
        QTest::keyClicks(dialog->challengesField(), QStringLiteral("Rain"));
        // Set directly instead of typed; the line break and the non-ASCII characters test how the
        // text is stored.
        dialog->descriptionField()->setText(QStringLiteral("Walked the site.\nMet the crew — café after."));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        drainFileQueue();
        QTRY_VERIFY(!week->entryDialog());

        // The blank in "Site Visit" becomes an underscore in the file name, while "projectName"
        // keeps the blank.
        const QString path = home.projects() + QStringLiteral("/Site_Visit.json");
        // The typed "8" is stored as a number. The line break must be in the file as a backslash
        // and an n, while the dash and the é are plain UTF-8 bytes.
        const QByteArray entry =
            "        {\n"
            "          \"day\": 1,\n"
            "          \"date\": \"09-01-2025\",\n"
            "          \"hours\": 8,\n"
            "          \"title\": \"Safety induction\",\n"
            "          \"challenges\": \"Rain\",\n"
            "          \"description\": \"Walked the site.\\nMet the crew \xE2\x80\x94 caf\xC3\xA9 after.\"\n"
            "        }\n";
        // Ends at the closing brace without a comma or line break, so the same bytes fit both as
        // the last week and, further down, before week 2.
        const QByteArray weekOne =
            "    {\n      \"week\": 1,\n      \"title\": \"\",\n      \"weekSummary\": \"\",\n"
            "      \"entries\": [\n" +
            entry + "      ]\n    }";
        QCOMPARE(readBytes(path), "{\n  \"projectName\": \"Site Visit\",\n  \"weeks\": [\n" + weekOne +
                                      "\n  ],\n" + emptySettingsText + "}");

        // Back on the project page the count is current, and adding a week keeps the entry.
        week->backButton()->click();
        drainFileQueue();
        // The same page object is on top again: it stayed on the stack beneath the week page, so
        // `project` is still valid.
        QCOMPARE(window.pageStack()->top(), project);
        // Finding this name proves the count went from 0 to 1. The click opens the week again, so
        // the page is popped before the project page is used.
        clickNamed(project, QStringLiteral("Open week 1, 1 entries"));
        window.pageStack()->pop();
        drainFileQueue();
        clickNamed(project, QStringLiteral("Add week"));
        drainFileQueue();
        // Week 1 is compared with the same bytes as before, so a rewrite that dropped or
        // reformatted its entry would fail. The empty list of week 2 is written as [] on one line.
        QCOMPARE(readBytes(path),
                 "{\n  \"projectName\": \"Site Visit\",\n  \"weeks\": [\n" + weekOne +
                     ",\n    {\n      \"week\": 2,\n      \"title\": \"\",\n      \"weekSummary\": \"\",\n"
                     "      \"entries\": []\n    }\n  ],\n" +
                     emptySettingsText + "}");
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is declared in a .cpp file,
// not in a header.
QUILLMARK_WIDGET_TEST_MAIN(TestDayEntryRoad)
#include "test_day_entry_road.moc"
