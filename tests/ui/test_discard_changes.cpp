// Typed text is never thrown away by accident, tried on the real pages over a sample workspace:
// a click outside or Esc on an editing dialog with changed fields asks "Discard changes?" first,
// and so do leaving the settings page and closing the window with unsaved settings. Without
// changes, everything closes at once as before.

#include "page_test_support.h"
#include "sample_window_fixture.h"
#include "support/files.h"
#include "support/test_main.h"
#include "ui/app/home_page.h"
#include "ui/app/main_window.h"
#include "ui/settings/settings_page.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/modal_overlay.h"
#include "ui/widgets/modern_field.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace quillmark;
using namespace quillmark::testing;

namespace {

// The open "Discard changes?" question in the window of `widget`, or null.
ConfirmDialog *discardQuestion(const QWidget *widget)
{
    // Other confirmations can be open too, so the object name decides. A different ConfirmDialog
    // counts as no question, and tests that expect silence still pass their null check.
    ConfirmDialog *dialog = ConfirmDialog::current(widget);
    return dialog && dialog->objectName() == QLatin1String("discardQuestion") ? dialog : nullptr;
}

// The first field of `dialog` the user can type any text into (a date field's Space opens its
// picker).
QWidget *firstTypableField(const ModalOverlay *dialog)
{
    // findChildren searches the whole tree below the card, so fields nested in layout containers
    // are found as well.
    for (QWidget *widget : dialog->card()->findChildren<QWidget *>()) {
        const auto *line = qobject_cast<QLineEdit *>(widget);
        const auto *field = qobject_cast<ModernField *>(widget);
        // For a plain QLineEdit the cast to ModernField gives null, so being writable is enough. A
        // ModernField with a tap action is passed over even when it is writable.
        if ((line && !line->isReadOnly() && !(field && field->hasTapAction())) ||
            qobject_cast<QPlainTextEdit *>(widget))
            return widget;
    }
    return nullptr;
}

// The field must be a QLineEdit or a QPlainTextEdit, the two kinds firstTypableField returns. The
// static_cast below is unchecked, so another widget type would be undefined behaviour.
QString fieldText(const QWidget *field)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(field))
        return line->text();
    return static_cast<const QPlainTextEdit *>(field)->toPlainText();
}

enum class Way { ClickOutside, Escape };

// A click on the barrier of `dialog`, or Esc to the widget holding the focus.
void closeBy(Way way, ModalOverlay *dialog)
{
    if (way == Way::ClickOutside) {
        // The point is in the overlay's own coordinates, close to its top left corner. It counts
        // as outside as long as the card does not reach that corner.
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    } else {
        // The key goes to the focused widget, not to the dialog, so the test also covers a field
        // that might keep Esc for itself. Callers therefore need the focus inside the dialog.
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(focus, "no widget has the keyboard focus");
        QTest::keyClick(focus, Qt::Key_Escape);
    }
    settle();
}

// The settings page's first text field.
QLineEdit *firstSettingsField(QWidget *page)
{
    const QList<QLineEdit *> edits = page->findChildren<QLineEdit *>();
    // Unlike firstTypableField this does not filter out read-only fields; null means the page has
    // no line edit at all.
    return edits.isEmpty() ? nullptr : edits.first();
}

} // namespace

// addColumn<Way> and QFETCH pass the value through Qt's meta-type system, which needs this
// declaration. It stands after the unnamed namespace because the macro has to be used at global
// scope.
Q_DECLARE_METATYPE(Way)

class TestDiscardChanges : public QObject, private SampleWindowFixture
{
    Q_OBJECT

    // The settings page, shown and loaded; null when it never loaded.
    SettingsPage *openSettings()
    {
        m_window->homePage()->setSelectedIndex(HomePage::Settings);
        settle();
        auto *page = qobject_cast<SettingsPage *>(m_window->homePage()->currentPage());
        // A current page of another type gives null as well, so callers need a single check.
        return page && page->isLoaded() ? page : nullptr;
    }

private Q_SLOTS:
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }

    // Qt Test runs this before each data row, so text typed or settings saved in one row cannot
    // reach the next.
    void init()
    {
        makeHome();
        QVERIFY(showWindow());
    }

    // This also runs after a test that a failed QVERIFY left early, so tests need no closing code
    // of their own.
    void cleanup() { closeWindowAndHome(); }

    void dialogsAskBeforeDroppingEdits_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<Way>("way");
        QTest::addColumn<bool>("edited");
        for (const char *scene : {"new project dialog", "project settings dialog", "add day entry dialog",
                                  "edit day entry dialog", "week details dialog"}) {
            // Five scenes, two states and two ways of closing make 20 rows, with names such as
            // "week details dialog, Esc, with edits".
            for (const bool edited : {true, false}) {
                const char *state = edited ? "with edits" : "without edits";
                QTest::addRow("%s, click outside, %s", scene, state) << scene << Way::ClickOutside << edited;
                QTest::addRow("%s, Esc, %s", scene, state) << scene << Way::Escape << edited;
            }
        }
    }
    void dialogsAskBeforeDroppingEdits()
    {
        QFETCH(QString, scene);
        QFETCH(Way, way);
        QFETCH(bool, edited);

        openScene(scene);
        settle();
        // A QPointer turns null when its object is deleted. The isNull() checks below thus demand
        // that a closed dialog is destroyed, not just hidden.
        QPointer<ModalOverlay> dialog = ModalOverlay::topmost(m_window.get());
        QVERIFY(dialog && dialog->isOpen());
        QWidget *field = firstTypableField(dialog);
        QVERIFY(field);
        // Taken once the dialog is open, so that only what typing, asking and closing write could
        // make a difference.
        const FolderSnapshot before = folderSnapshot(m_home->workspace());

        if (!edited) {
            closeBy(way, dialog);
            QVERIFY2(dialog.isNull(), "a dialog without changes closes at once");
            QVERIFY(!discardQuestion(m_window.get()));
            QCOMPARE(folderSnapshot(m_home->workspace()), before);
            return;
        }

        // Esc is sent to the focused widget, and the test later expects the focus to come back to
        // this field.
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(field, QStringLiteral(" typed"));
        // Read back instead of put together from the literal, because the caret position decides
        // where the typed text lands in a field that already has some.
        const QString typed = fieldText(field);
        QVERIFY(dialog->hasEdits());

        // The question comes up over the dialog, with "Keep Editing" focused.
        closeBy(way, dialog);
        ConfirmDialog *question = discardQuestion(m_window.get());
        QVERIFY2(question, "a click outside or Esc asks before the typed text goes");
        QVERIFY(dialog && dialog->isOpen());
        QCOMPARE(question->title(), QStringLiteral("Discard changes?"));
        QCOMPARE(question->cancelButton()->text(), QStringLiteral("Keep Editing"));
        QCOMPARE(question->deleteButton()->text(), QStringLiteral("Discard"));
        QCOMPARE(QApplication::focusWidget(), question->cancelButton());

        // Esc answers "Keep Editing": the dialog stays with the text, and the field has the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        settle();
        QVERIFY(!discardQuestion(m_window.get()));
        QVERIFY(dialog && dialog->isOpen());
        QCOMPARE(fieldText(field), typed);
        // The next closeBy relies on this too: with Esc it sends the key to whichever widget has
        // the focus.
        QCOMPARE(QApplication::focusWidget(), field);

        // Asked again, "Discard" closes the dialog; nothing was written either way.
        closeBy(way, dialog);
        // The first question has been answered, so the old pointer must not be used again.
        question = discardQuestion(m_window.get());
        QVERIFY(question);
        QTest::mouseClick(question->deleteButton(), Qt::LeftButton);
        settle();
        QVERIFY(dialog.isNull());
        QVERIFY(!ModalOverlay::topmost(m_window.get()));
        QCOMPARE(folderSnapshot(m_home->workspace()), before);
    }

    void editsMadeAndUndoneCloseAtOnce()
    {
        openScene(QStringLiteral("week details dialog"));
        settle();
        QPointer<ModalOverlay> dialog = ModalOverlay::topmost(m_window.get());
        QWidget *field = firstTypableField(dialog);
        QVERIFY(field);
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(field, QStringLiteral("x"));
        QTest::keyClick(field, Qt::Key_Backspace);
        // Edits are judged by content, not by whether a key was pressed: "Plan" becomes "Planx"
        // and then "Plan" again, which counts as unchanged.
        QVERIFY(!dialog->hasEdits());
        closeBy(Way::Escape, dialog);
        QVERIFY(dialog.isNull());
        QVERIFY(!discardQuestion(m_window.get()));
    }

    void leavingTheSettingsPageAsks_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("discard");
        QTest::newRow("edited, Keep Editing") << true << false;
        QTest::newRow("edited, Discard") << true << true;
        // Without edits no question appears, so the discard value plays no part in this row and
        // one row is enough.
        QTest::newRow("not edited") << false << false;
    }
    void leavingTheSettingsPageAsks()
    {
        QFETCH(bool, edited);
        QFETCH(bool, discard);

        HomePage *home = m_window->homePage();
        SettingsPage *page = openSettings();
        QVERIFY(page);
        QLineEdit *field = firstSettingsField(page);
        QVERIFY(field);
        const QString stored = field->text();
        if (edited)
            field->setText(stored + QStringLiteral(" typed"));
        // Checked for both values: a freshly loaded page must not count as edited, and setText
        // must count although it emits textChanged without textEdited.
        QCOMPARE(page->hasUnsavedEdits(), edited);
        const FolderSnapshot before = folderSnapshot(m_home->workspace());

        QTest::mouseClick(home->entry(HomePage::Dashboard), Qt::LeftButton);
        settle();
        if (!edited) {
            QCOMPARE(home->selectedIndex(), int(HomePage::Dashboard));
            QVERIFY(!discardQuestion(m_window.get()));
            return;
        }
        ConfirmDialog *question = discardQuestion(m_window.get());
        QVERIFY2(question, "leaving the page with unsaved settings asks first");
        // The page must not change until the question is answered.
        QCOMPARE(home->selectedIndex(), int(HomePage::Settings));
        QTest::mouseClick(discard ? question->deleteButton() : question->cancelButton(), Qt::LeftButton);
        settle();
        QVERIFY(!discardQuestion(m_window.get()));
        if (discard) {
            QCOMPARE(home->selectedIndex(), int(HomePage::Dashboard));
            // The navigation entries are checked apart from the index, since the clicked entry
            // could show as selected while the page stayed, or the other way round.
            QVERIFY(home->entry(HomePage::Dashboard)->isSelected());
            QVERIFY(!home->entry(HomePage::Settings)->isSelected());
        } else {
            // The same page object must still be there, not one built anew. Checking this first
            // also means the field read next still belongs to a living page.
            QCOMPARE(home->currentPage(), page);
            QCOMPARE(field->text(), stored + QStringLiteral(" typed"));
            QVERIFY(home->entry(HomePage::Settings)->isSelected());
        }
        QCOMPARE(folderSnapshot(m_home->workspace()), before);
    }

    void savedSettingsLeaveWithoutAsking()
    {
        HomePage *home = m_window->homePage();
        SettingsPage *page = openSettings();
        QVERIFY(page);
        QLineEdit *field = firstSettingsField(page);
        field->setText(QStringLiteral("Saved Name"));
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        settle();
        // Saving makes the new text the state that later edits are compared with.
        QVERIFY(!page->hasUnsavedEdits());
        // Leaves through setSelectedIndex rather than a click on the entry, the way
        // leavingTheSettingsPageAsks does it.
        home->setSelectedIndex(HomePage::Dashboard);
        settle();
        QCOMPARE(home->selectedIndex(), int(HomePage::Dashboard));
        QVERIFY(!discardQuestion(m_window.get()));
    }

    void closingTheWindowAsks_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::newRow("settings page") << "settings";
        QTest::newRow("day entry dialog") << "add day entry dialog";
    }
    void closingTheWindowAsks()
    {
        QFETCH(QString, scene);
        openScene(scene);
        settle();
        QWidget *field = nullptr;
        // The scene decides where to type: an open dialog lies over the page and comes first, and
        // the settings scene has none, so the page's own field is used.
        if (ModalOverlay *dialog = ModalOverlay::topmost(m_window.get()))
            field = firstTypableField(dialog);
        else
            field = firstSettingsField(m_window->homePage()->currentPage());
        QVERIFY(field);
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(field, QStringLiteral(" typed"));
        const QString typed = fieldText(field);
        // The window has to report edits from either place, an open dialog or the settings page.
        QVERIFY(m_window->hasUnsavedEdits());

        // Closed with unsaved edits, the window stays and asks; a second close asks nothing more.
        QVERIFY(!m_window->close());
        settle();
        QVERIFY(m_window->isVisible());
        ConfirmDialog *question = discardQuestion(m_window.get());
        QVERIFY(question);
        // QWidget::close() returns false when the close event is refused. The pointer comparison
        // then shows that the first question stayed and was not replaced.
        QVERIFY(!m_window->close());
        QCOMPARE(discardQuestion(m_window.get()), question);

        // "Keep Editing" keeps everything; "Discard" then closes the window.
        QTest::mouseClick(question->cancelButton(), Qt::LeftButton);
        settle();
        QVERIFY(m_window->isVisible());
        QCOMPARE(fieldText(field), typed);
        // Keeping the edits must not count as an answer for later: this close is refused again and
        // brings up the question that the next click discards.
        QVERIFY(!m_window->close());
        settle();
        QTest::mouseClick(discardQuestion(m_window.get())->deleteButton(), Qt::LeftButton);
        settle();
        // The closing now comes from the question's button, so there is no return value of close()
        // to test and visibility is checked instead.
        QVERIFY(!m_window->isVisible());
    }
};

QUILLMARK_WIDGET_TEST_MAIN(TestDiscardChanges)
#include "test_discard_changes.moc"
