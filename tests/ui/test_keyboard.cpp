// Keyboard paths through the real window over a sample workspace: Ctrl+S runs the save button of
// the settings page, the three editing dialogs and the report preview, Delete on a focused project or week
// row asks to delete it, and the tooltips name those keys.

#include "core/file_queue.h"
#include "page_test_support.h"
#include "sample_window_fixture.h"
#include "support/temporary_home.h"
#include "support/test_main.h"
#include "ui/app/home_page.h"
#include "ui/app/main_window.h"
#include "ui/navigation/page_stack.h"
#include "ui/preview/pdf_preview_page.h"
#include "ui/preview/report_sheet.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/card_frame.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/floating_button.h"
#include "ui/widgets/modern_field.h"
#include "ui/widgets/modern_text_area.h"
#include "ui/worklog/day_entry_dialog.h"
#include "ui/worklog/project_detail_page.h"
#include "ui/worklog/project_settings_dialog.h"
#include "ui/worklog/projects_page.h"
#include "ui/worklog/week_detail_page.h"
#include "ui/worklog/week_details_dialog.h"

#include <QApplication>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

using namespace quillmark;
using namespace quillmark::testing;

namespace {

// Sends the key to the widget holding the keyboard focus.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The target is looked up at the moment of the press, so a test has to put the focus where it
    // wants the key before calling this.
    QWidget *focus = QApplication::focusWidget();
    // A failure here returns from this helper only: the test is marked as failed and no key is
    // sent, but the calling test runs on to its next line.
    QVERIFY2(focus, "no widget has the keyboard focus");
    QTest::keyClick(focus, key, modifiers);
}

// Searches all descendants of root for a widget of type Row by its accessible name, and gives
// nullptr when none matches, so callers verify the result before using it.
template <typename Row> Row *rowNamed(QWidget *root, const QString &name)
{
    for (Row *row : root->findChildren<Row *>()) {
        // isVisible() is also false when an ancestor is hidden, so a row of the same name on a
        // page not being shown is passed over.
        if (row->accessibleName() == name && row->isVisible())
            return row;
    }
    return nullptr;
}

} // namespace

// QObject has to stay the first base, as moc requires. The fixture is a private base, which keeps
// its helpers and the shared m_window and m_home out of the class's public interface.
class TestKeyboard : public QObject, private SampleWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }

    // Qt Test runs this before each test function and again before each data row, so no test
    // relies on a window left by another.
    void init()
    {
        makeHome();
        QVERIFY(showWindow());
    }

    // Runs after a failed test too, so the next init() does not meet the old window and home.
    void cleanup() { closeWindowAndHome(); }

    void ctrlSSavesTheSettingsPage()
    {
        m_window->homePage()->setSelectedIndex(HomePage::Settings);
        settle();
        QWidget *page = m_window->homePage()->currentPage();
        QLineEdit *name = nullptr;
        // The edit is picked by its accessible name; if none carries it, name stays null and the
        // check after the loop ends the test.
        for (QLineEdit *edit : page->findChildren<QLineEdit *>()) {
            if (edit->accessibleName() == QLatin1String("Display Username"))
                name = edit;
        }
        QVERIFY(name);
        name->setFocus();
        // With the old name selected, the typed text replaces it instead of being added to it.
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Keyboard User"));
        const QString file = m_home->system() + QStringLiteral("/settings.json");
        press(Qt::Key_S, Qt::ControlModifier);
        settle();
        // The quotes are part of the search, so a leftover such as "Old Keyboard User" would not
        // match. On failure the content of the file is printed.
        QVERIFY2(readBytes(file).contains("\"Keyboard User\""), readBytes(file).constData());

        auto *save = page->findChild<QPushButton *>(QStringLiteral("saveConfigurationButton"));
        QVERIFY(save->toolTip().contains(QLatin1String("Ctrl+S")));
    }

    void ctrlSSavesTheProjectSettings()
    {
        ProjectDetailPage *page = openProject();
        page->showSettingsDialog();
        settle();
        ProjectSettingsDialog *dialog = page->settingsDialog();
        QVERIFY(dialog && dialog->isOpen());
        QVERIFY(dialog->saveButton()->toolTip().contains(QLatin1String("Ctrl+S")));
        ModernField *field = dialog->field(QStringLiteral("companyName"));
        QVERIFY(field);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("Typed With Keys"));
        press(Qt::Key_S, Qt::ControlModifier);
        settle();
        // Polls while events are processed, since the page may drop its dialog only after the key
        // press has returned.
        QTRY_VERIFY(!page->settingsDialog());
        // The dialog closing is not enough: the typed company name must have reached the project
        // file.
        QVERIFY(
            readBytes(m_home->projects() + QStringLiteral("/Site_Visit.json")).contains("Typed With Keys"));
    }

    void ctrlSSavesTheWeekDetails()
    {
        WeekDetailPage *page = openWeek(2);
        page->editWeekTitle();
        WeekDetailsDialog *dialog = page->detailsDialog();
        QVERIFY(dialog && dialog->isOpen());
        QVERIFY(dialog->saveButton()->toolTip().contains(QLatin1String("Ctrl+S")));
        dialog->titleField()->setFocus();
        dialog->titleField()->selectAll();
        QTest::keyClicks(dialog->titleField(), QStringLiteral("Kickoff"));
        // From the summary area too: Ctrl+S is no text for it to take.
        dialog->summaryField()->setFocus();
        // The title was typed in another field, so this also shows that saving takes the whole
        // dialog and not just the focused field.
        press(Qt::Key_S, Qt::ControlModifier);
        settle();
        QTRY_VERIFY(!page->detailsDialog());
        QCOMPARE(page->week().title, QStringLiteral("Kickoff"));
    }

    void ctrlSSavesADayEntryAndNeverWhenNothingIsOpen()
    {
        WeekDetailPage *page = openWeek(2);
        // Serves both halves of the test: the count must stay the same without a dialog and grow
        // by exactly one after the save.
        const int before = page->entryCount();
        // press() needs a focused widget, and this one lies on the page itself, outside any
        // dialog.
        page->addButton()->setFocus();
        press(Qt::Key_S, Qt::ControlModifier); // no dialog: nothing happens
        settle();
        QCOMPARE(page->entryCount(), before);

        // The focus is still on the add button, so Ctrl+N is handled from the page and opens the
        // entry dialog.
        press(Qt::Key_N, Qt::ControlModifier);
        DayEntryDialog *dialog = page->entryDialog();
        QVERIFY(dialog && dialog->isOpen());
        QVERIFY(dialog->saveButton()->toolTip().contains(QLatin1String("Ctrl+S")));
        dialog->dateField()->setText(QStringLiteral("09-01-2025"));
        dialog->hoursField()->setFocus();
        QTest::keyClicks(dialog->hoursField(), QStringLiteral("4"));
        // keyClicks() sends to the widget it is given whatever has the focus, so the title is
        // filled while the focus stays on the hours field, and Ctrl+S is then pressed from there.
        QTest::keyClicks(dialog->taskTitleField(), QStringLiteral("Site walk"));
        press(Qt::Key_S, Qt::ControlModifier);
        settle();
        QTRY_VERIFY(!page->entryDialog());
        QCOMPARE(page->entryCount(), before + 1);
    }

    void ctrlSSavesTheReportPdf()
    {
        auto *page = new PdfPreviewPage(QStringLiteral("Site Visit"));
        m_window->pageStack()->push(page);
        // The sheet may appear only after the push, so the test waits for it before it asks for a
        // save.
        QTRY_VERIFY(page->sheet());
        QVERIFY(page->saveButton()->toolTip().contains(QLatin1String("Ctrl+S")));
        // The spy must exist before the key is pressed, or a signal sent during the press would be
        // missed.
        QSignalSpy saved(page, &PdfPreviewPage::pdfSaved);
        page->saveButton()->setFocus();
        press(Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE(saved.size(), 1);
        // The first argument of the signal is read as the path of the written file, and a PDF file
        // starts with these four characters.
        QVERIFY(readBytes(saved.at(0).at(0).toString()).startsWith("%PDF"));
    }

    // Crosses two kinds of row with two places for the focus, the row itself and its bin button.
    // The expected title and message depend on the kind of row only, so both places must lead to
    // the same question.
    void deleteOnAFocusedRowAsks_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("onBin");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        const QString project = QStringLiteral("Are you sure you want to delete \"Site Visit\"?");
        QTest::newRow("project row") << "projects" << false << "Delete Project" << project;
        QTest::newRow("project bin") << "projects" << true << "Delete Project" << project;
        QTest::newRow("week row") << "project" << false << "Delete Week"
                                  << "Are you sure you want to delete Week 2?";
        QTest::newRow("week bin") << "project" << true << "Delete Week"
                                  << "Are you sure you want to delete Week 2?";
    }

    void deleteOnAFocusedRowAsks()
    {
        QFETCH(QString, page);
        QFETCH(bool, onBin);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QWidget *root = nullptr;
        QString rowName;
        QString binName;
        if (page == QLatin1String("projects")) {
            m_window->homePage()->setSelectedIndex(HomePage::Projects);
            settle();
            root = m_window->homePage()->currentPage();
            rowName = QStringLiteral("Open project Site Visit");
            binName = QStringLiteral("Delete project Site Visit");
        } else {
            root = openProject();
            binName = QStringLiteral("Delete week 2");
            // The name of a week row goes on after the number, so it is found by its start and
            // then kept whole for the lookup below. The comma keeps "Open week 20," from matching.
            for (CardFrame *row : root->findChildren<CardFrame *>()) {
                if (row->accessibleName().startsWith(QLatin1String("Open week 2,")))
                    rowName = row->accessibleName();
            }
        }
        CardFrame *row = rowNamed<CardFrame>(root, rowName);
        QVERIFY2(row, qPrintable(rowName));
        // Searched inside the row, so the button is known to belong to the row under test.
        auto *bin = rowNamed<QToolButton>(row, binName);
        QVERIFY(bin);
        QVERIFY(bin->toolTip().contains(QLatin1String("(Delete)")));
        (onBin ? static_cast<QWidget *>(bin) : row)->setFocus(Qt::TabFocusReason);

        press(Qt::Key_Delete);
        // Read straight after the key with no settle(), so the dialog has to be open by the time
        // the key press returns.
        ConfirmDialog *confirm = ConfirmDialog::current(root);
        QVERIFY(confirm);
        QCOMPARE(confirm->title(), title);
        QCOMPARE(confirm->message(), message);
        // Esc answers no: nothing is deleted.
        press(Qt::Key_Escape);
        settle();
        QVERIFY(!ConfirmDialog::current(root));
        QVERIFY(QFileInfo::exists(m_home->projects() + QStringLiteral("/Site_Visit.json")));
    }

    void deleteOnAnotherRowLeavesThisOneAlone()
    {
        m_window->homePage()->setSelectedIndex(HomePage::Projects);
        settle();
        QWidget *root = m_window->homePage()->currentPage();
        CardFrame *row = rowNamed<CardFrame>(root, QStringLiteral("Open project Data Pipeline"));
        QVERIFY(row);
        row->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Delete);
        ConfirmDialog *confirm = ConfirmDialog::current(root);
        QVERIFY(confirm);
        // The name in the message shows that Delete acts on the focused row and not on the first
        // or last opened project.
        QCOMPARE(confirm->message(), QStringLiteral("Are you sure you want to delete \"Data Pipeline\"?"));
        press(Qt::Key_Return); // the focused "Cancel"
        settle();
        QVERIFY(QFileInfo::exists(m_home->projects() + QStringLiteral("/Data_Pipeline.json")));
    }

private:
};

// The .moc include has to follow the class, because the Q_OBJECT class is defined in a .cpp file
// and its meta-object code needs the full definition.
QUILLMARK_WIDGET_TEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
