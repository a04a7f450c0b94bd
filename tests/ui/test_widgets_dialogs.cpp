// In-window dialogs: the modal overlay, the delete confirmation and the date picker, driven like a
// user would (clicks, keys) in a real window.

#include "support/test_main.h"
#include "test_widgets_support.h"

#include "core/clock.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/date_picker.h"
#include "ui/widgets/modal_overlay.h"
#include "ui/widgets/modern_field.h"
#include "ui/widgets/notice_bar.h"
#include "ui/worklog/day_entry_dialog.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace quillmark;
using namespace quillmark::testing;

Q_DECLARE_METATYPE(std::optional<QDate>)

namespace {

// A dialog content with three fields, the way the application's dialogs are built.
QWidget *threeFields(QSize fixed = {400, 260})
{
    // The widget is made without a parent, so it belongs to whoever receives it; each caller hands
    // it to setContent().
    auto *content = new QWidget;
    // The fixed size is what the card takes when the window has room, so tests can state exact
    // card sizes and stack a small dialog over a large one.
    content->setFixedSize(fixed);
    auto *layout = new QVBoxLayout(content);
    // The fields become children of the content in this order, so findChildren() returns them as
    // First, Second, Third, and the focus test can index them in the order in which Tab should
    // visit them.
    for (const char *hint : {"First", "Second", "Third"})
        layout->addWidget(new ModernField(QString::fromLatin1(hint), Glyph::Edit, content));
    return content;
}

// Asks the application, not one window, so the result can lie outside the dialog under test. It is
// null when no widget of the application has the focus.
QWidget *focused()
{
    return QApplication::focusWidget();
}

// The first two ways must end an overlay and the last two must leave it open. The stacked overlay
// test uses only the first two.
enum class Way { BarrierClick, Escape, CardClick, FieldClick };

// Acts on an overlay that is already open. The clicks go to the overlay or its parts, but Escape
// is pressed without naming a target, so that case also shows which of two stacked dialogs gets
// the key.
void act(ModalOverlay *overlay, Way way)
{
    switch (way) {
    case Way::BarrierClick:
        // The point is in the overlay's own coordinates, next to its top left corner and away from
        // the centred card.
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(5, 5));
        break;
    case Way::Escape:
        pressKey(Qt::Key_Escape);
        break;
    case Way::CardClick:
        // Three pixels in from the left and bottom edges, which is (3, 257) on a card of 400 by
        // 260. This close to the corner the click is meant for the card itself, not for a field in
        // it.
        QTest::mouseClick(overlay->card(), Qt::LeftButton, {}, QPoint(3, overlay->card()->height() - 3));
        break;
    case Way::FieldClick:
        // Takes the first field found and clicks its centre, as no position is given. The content
        // must hold at least one ModernField, or findChild() returns null.
        QTest::mouseClick(overlay->content()->findChild<ModernField *>(), Qt::LeftButton);
        break;
    }
}

// Records the answers a picker gives.
struct PickRecord
{
    // Counted apart from the date, because an empty date alone can't tell a cancelled picker from
    // one that has not answered. A second answer shows up as a count of 2.
    int calls = 0;
    std::optional<QDate> date;
    // The returned function keeps a pointer to this record, so the record must neither move nor go
    // away while the picker can still answer.
    DatePicker::Callback callback()
    {
        return [this](std::optional<QDate> answer) {
            ++calls;
            date = answer;
        };
    }
};

// Replaces the text through key events, as a user would, so the field reacts to each key and not
// to one setText(). It returns void because QTRY_VERIFY leaves the function with a plain return
// when it fails.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    // Without the selection, Backspace would remove one character and the new text would be added
    // to the rest of the old one.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

} // namespace

// Each test builds its own TestWindow, opens a dialog from it and drives that dialog by clicks and
// keys. Answers and signals are checked directly after the action, while the end of the dialog
// object is waited for, since a closed dialog is deleted a little later; a QPointer shows when
// that has happened. Tests that open a date picker set up a ScopedClock first, so that "today" is
// a known day when the picker is created.
class TestWidgetsDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the first test, so the dialogs are built with the
    // application's theme in place.
    void initTestCase() { applyTheme(); }

    void overlayCoversTheWindowAndFollowsItsSize();
    // Qt Test pairs a slot ending in _data with the test of the same name and runs that test once
    // for each row. Renaming one without the other breaks the pair, and QFETCH then finds no data.
    void overlayDismissal_data();
    void overlayDismissal();
    void overlayClosesOnceFromCode();
    void overlayKeepsTheFocusInsideAndGivesItBack();
    void overlayIsADialogForAssistiveTools();
    void overlayOverOverlayClosesTopFirst_data();
    void overlayOverOverlayClosesTopFirst();
    void noticeStaysAboveDialogs();

    void confirmAnswersExactlyOnce_data();
    void confirmAnswersExactlyOnce();
    void confirmLooksAsDescribed();
    void confirmKeyboardDefaultsToNo();

    void pickerOpensOnTodayWithinRange_data();
    void pickerOpensOnTodayWithinRange();
    void pickerChoosesWithTheKeyboard();
    void pickerStopsAtTheEndsOfTheRange_data();
    void pickerStopsAtTheEndsOfTheRange();
    void pickerCancels_data();
    void pickerCancels();
    void pickerTakesATypedDate_data();
    void pickerTakesATypedDate();
    void pickerSpeaksUsEnglish();
    void dateFieldWritesTheChosenDate();
    void dateFieldChecksTypedText_data();
    void dateFieldChecksTypedText();
    void digitsTypedOnTheCalendarGoToTheTypedDate();
    void everyFocusableControlInDialogsHasAName();
};

void TestWidgetsDialogs::overlayCoversTheWindowAndFollowsItsSize()
{
    TestWindow test;
    auto *overlay = new ModalOverlay(test.opener, QStringLiteral("Fields"));
    overlay->setContent(threeFields());
    overlay->open();

    // The overlay is given only the opener and has to find the opener's window by itself; covering
    // just the opener would leave the rest of the window usable.
    QCOMPARE(overlay->parentWidget(), &test.window);
    QCOMPARE(overlay->geometry(), test.window.rect());
    QCOMPARE(overlay->card()->size(), QSize(400, 260));
    QCOMPARE(overlay->card()->geometry().center(), test.window.rect().center());

    test.window.resize(1300, 900);
    QTRY_COMPARE(overlay->geometry(), test.window.rect());
    // QRect::center() rounds down: for 1300 by 900 it is (649, 449). A card of 400 by 260 placed
    // at (450, 320) ends at (849, 579) and has the same centre. There is no wait here, so the card
    // must be in place as soon as the overlay has its new size.
    QCOMPARE(overlay->card()->geometry().center(), test.window.rect().center());

    // In a window smaller than the card, the card shrinks to fit with a visible barrier around.
    test.window.resize(300, 200);
    QTRY_COMPARE(overlay->geometry(), test.window.rect());
    QVERIFY(test.window.rect().contains(overlay->card()->geometry()));
    // contains() would also accept a card that fills the whole window; this asks for a strip of
    // barrier to its left.
    QVERIFY(overlay->card()->x() > 0);
}

void TestWidgetsDialogs::overlayDismissal_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<bool>("dismisses");
    QTest::newRow("click on the barrier") << Way::BarrierClick << true;
    QTest::newRow("Esc") << Way::Escape << true;
    QTest::newRow("click on the card") << Way::CardClick << false;
    QTest::newRow("click on a field in the card") << Way::FieldClick << false;
}

void TestWidgetsDialogs::overlayDismissal()
{
    QFETCH(Way, way);
    QFETCH(bool, dismisses);
    TestWindow test;
    // A QPointer turns null when the overlay is deleted, so the test can wait for that without
    // touching a dead object.
    QPointer<ModalOverlay> overlay = new ModalOverlay(test.opener, QStringLiteral("Fields"));
    overlay->setContent(threeFields());
    QSignalSpy dismissed(overlay.data(), &ModalOverlay::dismissed);
    QSignalSpy accepted(overlay.data(), &ModalOverlay::accepted);
    overlay->open();
    QVERIFY(overlay->isVisible());

    act(overlay, way);
    // The signal has to come during the click or key press itself, so there is no wait. Only the
    // deletion further down is waited for.
    QCOMPARE(dismissed.count(), dismisses ? 1 : 0);
    QCOMPARE(accepted.count(), 0);
    if (dismisses) {
        QTRY_VERIFY(overlay.isNull());
        QCOMPARE(ModalOverlay::topmost(&test.window), nullptr);
    } else {
        QVERIFY(overlay->isOpen());
        QCOMPARE(ModalOverlay::topmost(&test.window), overlay.data());
    }
}

void TestWidgetsDialogs::overlayClosesOnceFromCode()
{
    TestWindow test;
    QPointer<ModalOverlay> overlay = new ModalOverlay(test.opener, QStringLiteral("Fields"));
    overlay->setContent(threeFields());
    QSignalSpy accepted(overlay.data(), &ModalOverlay::accepted);
    QSignalSpy dismissed(overlay.data(), &ModalOverlay::dismissed);
    QSignalSpy closed(overlay.data(), &ModalOverlay::closed);
    overlay->open();

    // The first way of ending wins. The calls after it reach an overlay that has ended but still
    // exists, as deletion comes later, and they must add no signal: accepted and closed stay at 1,
    // dismissed at 0.
    overlay->accept();
    // A late click on the barrier or a second close from code finds the dialog already ended.
    QTest::mouseClick(&test.window, Qt::LeftButton, {}, QPoint(5, 5));
    overlay->dismiss();
    overlay->accept();
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(dismissed.count(), 0);
    QCOMPARE(closed.count(), 1);
    QTRY_VERIFY(overlay.isNull());
}

void TestWidgetsDialogs::overlayKeepsTheFocusInsideAndGivesItBack()
{
    TestWindow test;
    // The overlay can give the focus back only to a widget that had it on opening. Without this
    // wait the overlay might open before the opener has the focus, and the last check would mean
    // nothing.
    QTRY_VERIFY(test.opener->hasFocus());
    auto *overlay = new ModalOverlay(test.opener, QStringLiteral("Fields"));
    QWidget *content = threeFields();
    overlay->setContent(content);
    const auto fields = content->findChildren<ModernField *>();
    QCOMPARE(fields.size(), 3);
    overlay->open();

    // No field takes the focus by itself, but the focus is inside the dialog.
    QVERIFY(focused());
    QVERIFY(!qobject_cast<ModernField *>(focused()));
    // On opening, the card itself may hold the focus. isAncestorOf() is false for the widget
    // itself, so that case needs its own comparison.
    QVERIFY(overlay->card() == focused() || overlay->card()->isAncestorOf(focused()));

    // Tab walks the three fields and comes round again, never reaching the window underneath.
    pressKey(Qt::Key_Tab);
    QCOMPARE(focused(), fields[0]);
    pressKey(Qt::Key_Tab);
    QCOMPARE(focused(), fields[1]);
    pressKey(Qt::Key_Tab);
    QCOMPARE(focused(), fields[2]);
    pressKey(Qt::Key_Tab);
    QCOMPARE(focused(), fields[0]);
    // Qt reports Shift+Tab as Key_Backtab with the Shift modifier. From the first field it must
    // wrap round to the third, as Tab wrapped from the third to the first.
    pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focused(), fields[2]);

    // Code that moves the focus under the barrier loses it to the dialog.
    test.opener->setFocus();
    // Checked without a wait, so the focus must be taken back within setFocus(). It has to end on
    // a widget inside the card; the card itself would not pass here.
    QVERIFY(overlay->card()->isAncestorOf(focused()));

    pressKey(Qt::Key_Escape);
    QTRY_COMPARE(focused(), test.opener);
}

void TestWidgetsDialogs::overlayIsADialogForAssistiveTools()
{
    TestWindow test;
    auto *overlay = new ModalOverlay(test.opener, QStringLiteral("New Project"));
    overlay->setContent(threeFields());
    overlay->open();
    // The dialog role and name belong to the card, not to the overlay around it. The name is the
    // title given to the constructor, as the content shows no title of its own.
    QAccessibleInterface *card = QAccessible::queryAccessibleInterface(overlay->card());
    QVERIFY(card);
    QCOMPARE(card->role(), QAccessible::Dialog);
    QCOMPARE(card->text(QAccessible::Name), QStringLiteral("New Project"));
}

void TestWidgetsDialogs::overlayOverOverlayClosesTopFirst_data()
{
    QTest::addColumn<Way>("way");
    QTest::newRow("click on the barrier") << Way::BarrierClick;
    QTest::newRow("Esc") << Way::Escape;
}

void TestWidgetsDialogs::overlayOverOverlayClosesTopFirst()
{
    QFETCH(Way, way);
    TestWindow test;
    QPointer<ModalOverlay> lower = new ModalOverlay(test.opener, QStringLiteral("Day entry"));
    lower->setContent(threeFields({600, 500}));
    lower->open();
    // The second field, so that focus given back to it can't be confused with focus that merely
    // lands on the first field of the dialog.
    auto *lowerField = lower->content()->findChildren<ModernField *>().at(1);
    lowerField->setFocus();

    // A dialog opened from inside a dialog (a date picker from a date field) covers it.
    QPointer<ModalOverlay> upper = new ModalOverlay(lowerField, QStringLiteral("Select date"));
    upper->setContent(threeFields({300, 200}));
    // Catches a click or Esc that ends the upper dialog and then also reaches the lower one.
    QSignalSpy lowerDismissed(lower.data(), &ModalOverlay::dismissed);
    upper->open();
    QCOMPARE(ModalOverlay::topmost(&test.window), upper.data());
    QVERIFY(upper->card()->isAncestorOf(focused()) || focused() == upper->card());

    act(upper, way);
    QTRY_VERIFY(upper.isNull());
    QVERIFY(lower);
    QCOMPARE(lowerDismissed.count(), 0);
    QCOMPARE(ModalOverlay::topmost(&test.window), lower.data());
    // Focus unwinds in the reverse order of opening: first to the field that opened the upper
    // dialog, then, once the lower one is gone, to the window's opener.
    QCOMPARE(focused(), lowerField);

    act(lower, way);
    QTRY_VERIFY(lower.isNull());
    QCOMPARE(focused(), test.opener);
}

void TestWidgetsDialogs::noticeStaysAboveDialogs()
{
    TestWindow test;
    auto *first = new ModalOverlay(test.opener, QStringLiteral("Add Day Entry"));
    first->setContent(threeFields());
    first->open();
    // A limit notice shown under an open dialog is drawn above it...
    NoticeBar *notice = showNotice(first->content(), QStringLiteral("Maximum 7 days allowed"));
    // Sibling widgets are painted in the order of this list, the last on top. It is a reference to
    // the window's own list, so the comparison after the second dialog sees the new order. A new
    // dialog is added behind the notice in the list, so the notice has to move to the end again to
    // stay on top.
    const QObjectList &children = test.window.children();
    QVERIFY(children.indexOf(notice) > children.indexOf(first));
    // ...and stays above a dialog opened after it.
    auto *second = new ModalOverlay(first->content(), QStringLiteral("Select date"));
    second->setContent(threeFields({300, 200}));
    second->open();
    QVERIFY(children.indexOf(notice) > children.indexOf(second));
    QVERIFY(notice->isVisible());
}

void TestWidgetsDialogs::confirmAnswersExactlyOnce_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("yes");
    QTest::newRow("Delete") << "Delete" << true;
    QTest::newRow("Cancel") << "Cancel" << false;
    QTest::newRow("click outside") << "outside" << false;
    QTest::newRow("Esc") << "Esc" << false;
}

void TestWidgetsDialogs::confirmAnswersExactlyOnce()
{
    QFETCH(QString, how);
    QFETCH(bool, yes);
    TestWindow test;
    // A list and not a single bool, so that a missing answer and a repeated one both fail the
    // comparison.
    QList<bool> answers;
    QPointer<ConfirmDialog> dialog = ConfirmDialog::ask(
        test.opener, QStringLiteral("Delete Project"), QStringLiteral("Are you sure you want to delete "),
        QStringLiteral("\"Site Visit\""), [&](bool answer) { answers.append(answer); });
    // ask() returns at once, with the dialog open.
    QCOMPARE(ConfirmDialog::current(&test.window), dialog.data());
    QVERIFY(answers.isEmpty());

    // For the two button rows the value of "how" is also the button's name, which the last branch
    // uses to find it in the card.
    if (how == QLatin1String("outside"))
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    else if (how == QLatin1String("Esc"))
        pressKey(Qt::Key_Escape);
    else
        QTest::mouseClick(buttonNamed(dialog->card(), how), Qt::LeftButton);

    // The answer must have come by the time the click or key press returns, before the dialog is
    // deleted.
    QCOMPARE(answers, QList<bool>{yes});
    QTRY_VERIFY(dialog.isNull());
    QCOMPARE(ConfirmDialog::current(&test.window), nullptr);
    // Later clicks where the dialog was answer nothing more.
    QTest::mouseClick(&test.window, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(answers.size(), 1);
}

void TestWidgetsDialogs::confirmLooksAsDescribed()
{
    TestWindow test;
    ConfirmDialog *dialog = ConfirmDialog::ask(test.opener, QStringLiteral("Delete Project"),
                                               QStringLiteral("Are you sure you want to delete "),
                                               QStringLiteral("\"<b>Site</b>\""), [](bool) {});
    QCOMPARE(dialog->title(), QStringLiteral("Delete Project"));
    // message() is the plain wording: the lead text, the subject as given and a question mark that
    // the dialog adds.
    QCOMPARE(dialog->message(), QStringLiteral("Are you sure you want to delete \"<b>Site</b>\"?"));
    QCOMPARE(accessibleName(dialog->card()), QStringLiteral("Delete Project"));

    // The subject is shown in bold, as text: markup in a project name is not interpreted.
    auto *message = dialog->findChild<QLabel *>(QStringLiteral("confirmMessage"));
    QVERIFY(message);
    // Escaping turns the quotes into &quot; and the brackets into &lt; and &gt;. The one real
    // closing tag, before the question mark, ends the label's own bold. If the name were put in
    // unescaped, this text would not be found.
    QVERIFY(message->text().contains(QStringLiteral("&quot;&lt;b&gt;Site&lt;/b&gt;&quot;</b>?")));
    // Assistive tools must get the plain wording, not the label's markup.
    QCOMPARE(accessibleName(message), dialog->message());

    QCOMPARE(dialog->cancelButton()->text(), QStringLiteral("Cancel"));
    QCOMPARE(dialog->deleteButton()->text(), QStringLiteral("Delete"));
    QVERIFY(!dialog->deleteButton()->icon().isNull());
    QCOMPARE(dialog->deleteButton()->property("qmStyle").toString(), QStringLiteral("destructive"));
    QCOMPARE(dialog->cancelButton()->property("qmStyle").toString(), QStringLiteral("outlined"));
}

void TestWidgetsDialogs::confirmKeyboardDefaultsToNo()
{
    TestWindow test;
    QList<bool> answers;
    ConfirmDialog::ask(test.opener, QStringLiteral("Delete Week"),
                       QStringLiteral("Are you sure you want to delete "), QStringLiteral("Week 3"),
                       [&](bool answer) { answers.append(answer); });
    // Enter right after opening is the safe answer.
    QCOMPARE(accessibleName(focused()), QStringLiteral("Cancel"));
    pressKey(Qt::Key_Return);
    QCOMPARE(answers, QList<bool>{false});

    // Tab to "Delete" and Space answers yes.
    ConfirmDialog::ask(test.opener, QStringLiteral("Delete Week"),
                       QStringLiteral("Are you sure you want to delete "), QStringLiteral("Week 3"),
                       [&](bool answer) { answers.append(answer); });
    pressKey(Qt::Key_Tab);
    QCOMPARE(accessibleName(focused()), QStringLiteral("Delete"));
    pressKey(Qt::Key_Space);
    // The answers of both dialogs are in one list, so this also shows that the first dialog
    // answered nothing further. The extra parentheses are needed because the macro would otherwise
    // split its arguments at the comma inside the braces.
    QCOMPARE(answers, (QList<bool>{false, true}));
}

// A day outside the range opens the picker on the nearest end of the range: 1 June 2019 becomes 1
// January 2020, and 2 January 2100 becomes 1 January 2100.
void TestWidgetsDialogs::pickerOpensOnTodayWithinRange_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("shown");
    QTest::newRow("today") << QDate(2024, 3, 5) << QDate(2024, 3, 5);
    QTest::newRow("first day") << QDate(2020, 1, 1) << QDate(2020, 1, 1);
    QTest::newRow("before the range") << QDate(2019, 6, 1) << QDate(2020, 1, 1);
    QTest::newRow("after the range") << QDate(2100, 1, 2) << QDate(2100, 1, 1);
}

void TestWidgetsDialogs::pickerOpensOnTodayWithinRange()
{
    QFETCH(QDate, today);
    QFETCH(QDate, shown);
    // One minute before midnight, so anything that moves the time forward before taking the date
    // would show the following day.
    ScopedClock clock(QDateTime(today, QTime(23, 59)));
    TestWindow test;
    DatePicker *picker = DatePicker::pickCalendarDate(test.opener, [](std::optional<QDate>) {});
    QCOMPARE(picker->selectedDate(), shown);
    QCOMPARE(picker->minimumDate(), QDate(2020, 1, 1));
    QCOMPARE(picker->maximumDate(), QDate(2100, 1, 1));
    QCOMPARE(picker->dateEdit()->text(), shown.toString(QStringLiteral("dd-MM-yyyy")));
    QCOMPARE(accessibleName(picker->card()), QStringLiteral("Select date"));
    // Arrow keys work at once: the calendar has the focus.
    QVERIFY(picker->calendar()->isAncestorOf(focused()) || focused() == picker->calendar());
}

void TestWidgetsDialogs::pickerChoosesWithTheKeyboard()
{
    ScopedClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    TestWindow test;
    PickRecord record;
    QPointer<DatePicker> picker = DatePicker::pickCalendarDate(test.opener, record.callback());
    // Right moves by one day and Down by one week: from 5 March to the 6th, then to the 13th. The
    // typed field has to follow the calendar.
    pressKey(Qt::Key_Right);
    QCOMPARE(picker->selectedDate(), QDate(2024, 3, 6));
    pressKey(Qt::Key_Down);
    QCOMPARE(picker->selectedDate(), QDate(2024, 3, 13));
    QCOMPARE(picker->dateEdit()->text(), QStringLiteral("13-03-2024"));
    // Return on the calendar chooses the day at once, without going through the OK button.
    pressKey(Qt::Key_Return);
    QCOMPARE(record.calls, 1);
    QCOMPARE(record.date, std::optional<QDate>(QDate(2024, 3, 13)));
    QTRY_VERIFY(picker.isNull());
    QCOMPARE(focused(), test.opener);
}

void TestWidgetsDialogs::pickerStopsAtTheEndsOfTheRange_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("key");
    QTest::newRow("first day, left") << QDate(2020, 1, 1) << int(Qt::Key_Left);
    QTest::newRow("first day, up") << QDate(2020, 1, 1) << int(Qt::Key_Up);
    QTest::newRow("last day, right") << QDate(2100, 1, 1) << int(Qt::Key_Right);
    QTest::newRow("last day, down") << QDate(2100, 1, 1) << int(Qt::Key_Down);
}

void TestWidgetsDialogs::pickerStopsAtTheEndsOfTheRange()
{
    QFETCH(QDate, start);
    QFETCH(int, key);
    ScopedClock clock(QDateTime(start, QTime(12, 0)));
    TestWindow test;
    PickRecord record;
    DatePicker *picker = DatePicker::pickCalendarDate(test.opener, record.callback());
    // Left and Right would step one day out of the range, Up and Down a whole week: Up from 1
    // January 2020 would be 25 December 2019. Each must leave the selection where it is.
    pressKey(Qt::Key(key));
    QCOMPARE(picker->selectedDate(), start);
    // Dates outside the range cannot be set from code either.
    picker->calendar()->setSelectedDate(start.addDays(key == Qt::Key_Left || key == Qt::Key_Up ? -1 : 1));
    QCOMPARE(picker->selectedDate(), start);
    QTest::mouseClick(picker->okButton(), Qt::LeftButton);
    QCOMPARE(record.calls, 1);
    QCOMPARE(record.date, std::optional<QDate>(start));
}

void TestWidgetsDialogs::pickerCancels_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "Cancel";
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("click outside") << "outside";
}

void TestWidgetsDialogs::pickerCancels()
{
    QFETCH(QString, how);
    ScopedClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    TestWindow test;
    PickRecord record;
    QPointer<DatePicker> picker = DatePicker::pickCalendarDate(test.opener, record.callback());
    pressKey(Qt::Key_Right); // a date moved to but not chosen
    if (how == QLatin1String("Esc"))
        pressKey(Qt::Key_Escape);
    else if (how == QLatin1String("outside"))
        QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(3, 3));
    else
        QTest::mouseClick(buttonNamed(picker->card(), how), Qt::LeftButton);
    // Cancelling still answers, once and with no date. The day moved to with the arrow key, 6
    // March, must not leak into the answer.
    QCOMPARE(record.calls, 1);
    QCOMPARE(record.date, std::nullopt);
    QTRY_VERIFY(picker.isNull());
}

void TestWidgetsDialogs::pickerTakesATypedDate_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("chosen"); // invalid: refused, the picker stays open
    QTest::newRow("9 January 2025") << "09-01-2025" << QDate(2025, 1, 9);
    QTest::newRow("25 December 2030") << "25-12-2030" << QDate(2030, 12, 25);
    QTest::newRow("one-digit day and month") << "9-1-2025" << QDate(2025, 1, 9);
    QTest::newRow("first day") << "01-01-2020" << QDate(2020, 1, 1);
    QTest::newRow("last day") << "01-01-2100" << QDate(2100, 1, 1);
    // Both ends belong to the range, so the two rows above are chosen. A typed day just outside is
    // refused and not moved to the nearest end, unlike the day the picker opens on.
    QTest::newRow("day before the range") << "31-12-2019" << QDate();
    QTest::newRow("day after the range") << "02-01-2100" << QDate();
    QTest::newRow("no such day") << "31-02-2024" << QDate();
    QTest::newRow("day 0 is not carried over") << "00-03-2024" << QDate();
    QTest::newRow("month 13 is not carried over") << "01-13-2024" << QDate();
    // The year needs four digits; 24 is neither completed to 2024 nor read as the year 24.
    QTest::newRow("year cut short") << "05-03-24" << QDate();
}

void TestWidgetsDialogs::pickerTakesATypedDate()
{
    QFETCH(QString, typed);
    QFETCH(QDate, chosen);
    ScopedClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    TestWindow test;
    PickRecord record;
    QPointer<DatePicker> picker = DatePicker::pickCalendarDate(test.opener, record.callback());
    typeInto(picker->dateEdit(), typed);
    pressKey(Qt::Key_Return);
    // A valid date ends the picker, so the test stops here; what follows is for refused text and
    // needs the picker still open.
    if (chosen.isValid()) {
        QCOMPARE(record.calls, 1);
        QCOMPARE(record.date, std::optional<QDate>(chosen));
        QTRY_VERIFY(picker.isNull());
        return;
    }
    QCOMPARE(record.calls, 0);
    QVERIFY(picker && picker->isOpen());
    QVERIFY(picker->errorText().contains(QStringLiteral("01-01-2020 to 01-01-2100")));
    // Refused text leaves the selection on the day the picker opened with.
    QCOMPARE(picker->selectedDate(), QDate(2024, 3, 5));
    // OK refuses the same text; correcting it clears the message and chooses.
    QTest::mouseClick(picker->okButton(), Qt::LeftButton);
    QCOMPARE(record.calls, 0);
    typeInto(picker->dateEdit(), QStringLiteral("06-03-2024"));
    // Valid text moves the selection while it is typed, before OK is pressed, and takes the error
    // message away.
    QCOMPARE(picker->selectedDate(), QDate(2024, 3, 6));
    QCOMPARE(picker->errorText(), QString());
    QTest::mouseClick(picker->okButton(), Qt::LeftButton);
    QCOMPARE(record.calls, 1);
    QCOMPARE(record.date, std::optional<QDate>(QDate(2024, 3, 6)));
}

void TestWidgetsDialogs::pickerSpeaksUsEnglish()
{
    ScopedClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    // A default-constructed QLocale is a copy of the current default, kept here so it can be put
    // back.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TestWindow test;
    DatePicker *picker = DatePicker::pickCalendarDate(test.opener, [](std::optional<QDate>) {});
    auto *headline = picker->findChild<QLabel *>(QStringLiteral("datePickerHeadline"));
    // Put back before the first check, since a failing check returns from the test and would leave
    // the German default to the tests after it. The picker has been built by then, so it has
    // already met the German setting.
    QLocale::setDefault(previous);
    QVERIFY(headline);
    QCOMPARE(headline->text(), QStringLiteral("Tue, Mar 5, 2024"));
    QCOMPARE(picker->calendar()->locale().name(), QStringLiteral("en_US"));
    // The weeks start where the user's locale starts them; the names stay English.
    QCOMPARE(picker->calendar()->firstDayOfWeek(), Qt::Monday);
    picker->dismiss();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    DatePicker *american = DatePicker::pickCalendarDate(test.opener, [](std::optional<QDate>) {});
    QLocale::setDefault(previous);
    QCOMPARE(american->calendar()->firstDayOfWeek(), Qt::Sunday);
    picker = american;
    // The name is the one Qt gives the month button inside its own QCalendarWidget.
    auto *month = picker->calendar()->findChild<QAbstractButton *>(QStringLiteral("qt_calendar_monthbutton"));
    QVERIFY(month);
    QCOMPARE(month->text(), QStringLiteral("March"));
}

void TestWidgetsDialogs::dateFieldWritesTheChosenDate()
{
    ScopedClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    TestWindow test;
    ModernField *field = dateField(QStringLiteral("01-01-2023"), QStringLiteral("Start Date"), &test.window);
    test.window.layout()->addWidget(field);
    field->show();
    QVERIFY(QTest::qWaitForWindowExposed(&test.window));
    // The field can be typed into as well as filled from the picker.
    QVERIFY(!field->isReadOnly());

    // The picker opens on the date the field holds.
    QTest::mouseClick(field, Qt::LeftButton);
    DatePicker *picker = DatePicker::current(&test.window);
    QVERIFY(picker);
    QCOMPARE(picker->selectedDate(), QDate(2023, 1, 1));
    pressKey(Qt::Key_Escape);
    QCOMPARE(field->text(), QStringLiteral("01-01-2023"));
    // Waits until the first picker is gone, so that current() after the next click can't return
    // the old one.
    QTRY_COMPARE(DatePicker::current(&test.window), nullptr);

    QTest::mouseClick(field, Qt::LeftButton);
    picker = DatePicker::current(&test.window);
    QVERIFY(picker);
    typeInto(picker->dateEdit(), QStringLiteral("09-01-2025"));
    QTest::mouseClick(picker->okButton(), Qt::LeftButton);
    QCOMPARE(field->text(), QStringLiteral("09-01-2025"));
    QTRY_COMPARE(DatePicker::current(&test.window), nullptr);
    QCOMPARE(focused(), field);

    // Space types a space, as in any field, and opens nothing.
    pressKey(Qt::Key_Space);
    QVERIFY(!DatePicker::current(&test.window));
    QCOMPARE(field->text(), QStringLiteral("09-01-2025 "));
    // Takes the space away again, so the field holds a plain date when F4 opens the picker on it.
    pressKey(Qt::Key_Backspace);

    // From the keyboard: F4 on the field opens the picker on the field's date, the arrow keys
    // move the day, Enter chooses.
    pressKey(Qt::Key_F4);
    QVERIFY(DatePicker::current(&test.window));
    QCOMPARE(DatePicker::current(&test.window)->selectedDate(), QDate(2025, 1, 9));
    pressKey(Qt::Key_Right);
    pressKey(Qt::Key_Return);
    QCOMPARE(field->text(), QStringLiteral("10-01-2025"));
    QTRY_COMPARE(DatePicker::current(&test.window), nullptr);

    // An empty field opens the picker on today.
    field->clear();
    pressKey(Qt::Key_Down, Qt::AltModifier);
    QVERIFY(DatePicker::current(&test.window));
    QCOMPARE(DatePicker::current(&test.window)->selectedDate(), QDate(2024, 3, 5));
}

void TestWidgetsDialogs::dateFieldChecksTypedText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("stored");      // what the save hands on, when saved
    QTest::addColumn<bool>("refusedAsTyped"); // the message shows before the save is pressed
    QTest::newRow("valid") << "23-11-2026" << true << "23-11-2026" << false;
    // Missing zeros are added to what is saved, while the field keeps the text as typed.
    QTest::newRow("one-digit day and month") << "5-3-2024" << true << "05-03-2024" << false;
    QTest::newRow("no such day") << "31-02-2024" << false << "" << true;
    // The other usual ways, stored as DD-MM-YYYY.
    QTest::newRow("year first") << "2024-03-05" << true << "05-03-2024" << false;
    QTest::newRow("dots") << "7.12.2026" << true << "07-12-2026" << false;
    // Slashes are read day first: this is 9 December, not 12 September.
    QTest::newRow("slashes") << "09/12/2026" << true << "09-12-2026" << false;
    // Refused, but only on saving: no message shows while it is typed.
    QTest::newRow("separators mixed") << "05.03-2024" << false << "" << false;
    QTest::newRow("year first, no such day") << "2024-02-30" << false << "" << true;
    QTest::newRow("letters") << "soon" << false << "" << true;
    // Could still become a full date, so it is not marked while typing; saving refuses it.
    QTest::newRow("unfinished") << "23-11" << false << "" << false;
    // The date may be left out: an empty field is saved as an empty date.
    QTest::newRow("empty") << "" << true << "" << false;
}

void TestWidgetsDialogs::dateFieldChecksTypedText()
{
    QFETCH(QString, typed);
    QFETCH(bool, saved);
    QFETCH(QString, stored);
    QFETCH(bool, refusedAsTyped);
    ScopedClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    TestWindow test;
    auto *dialog = new DayEntryDialog(test.opener, DayEntryDialog::Mode::Add);
    dialog->open();
    QSignalSpy saves(dialog, &DayEntryDialog::saveRequested);
    ModernField *date = dialog->dateField();
    QCOMPARE(focused(), date);
    QTest::keyClicks(date, typed);
    // The field takes every character as typed, even letters; judging the text is left to the
    // message and to the save.
    QCOMPARE(date->text(), typed);
    QCOMPARE(!date->validationMessage().isEmpty(), refusedAsTyped);
    QVERIFY(!DatePicker::current(&test.window));
    // With the hours filled in, only the date can hold back the save. This also moves the focus
    // away from the date field, so the check that a refused save returns there means something.
    typeInto(dialog->hoursField(), QStringLiteral("8"));

    dialog->saveButton()->click();
    QCOMPARE(saves.size(), saved ? 1 : 0);
    if (saved) {
        // The first argument of the first saveRequested signal, which carries the whole entry.
        QCOMPARE(saves.at(0).at(0).value<DayEntryInput>().date, stored);
        QVERIFY(date->validationMessage().isEmpty());
    } else {
        // Refused at the field, with the text kept as typed for mending.
        QCOMPARE(date->validationMessage(), dateExpectedMessage());
        QCOMPARE(date->text(), typed);
        QCOMPARE(focused(), date);
        auto *label = dialog->findChild<QLabel *>(QStringLiteral("dateFieldMessage"));
        QVERIFY(label && label->isVisible());
    }
    dialog->dismiss();
}

void TestWidgetsDialogs::digitsTypedOnTheCalendarGoToTheTypedDate()
{
    ScopedClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    TestWindow test;
    ModernField *field = dateField(QString(), QStringLiteral("Start Date"), &test.window);
    test.window.layout()->addWidget(field);
    field->show();
    field->setFocus();
    // Return on the date field opens the picker, one more way besides a click, F4 and Alt+Down.
    pressKey(Qt::Key_Return);
    DatePicker *picker = DatePicker::current(&test.window);
    QVERIFY(picker);
    // The name Qt gives the table of days inside QCalendarWidget. The focus must be on this table,
    // as it is the widget that would otherwise take the digits.
    QWidget *days = picker->calendar()->findChild<QWidget *>(QStringLiteral("qt_calendar_calendarview"));
    QCOMPARE(focused(), days);

    // Digits typed on the calendar make a DD-MM-YYYY date in the typed field; the calendar's own
    // editor never opens (it would read them as month/day/year).
    for (const QChar c : QStringLiteral("23-11-2026"))
        QTest::keyClick(focused(), c.toLatin1());
    // The loop asks for the focused widget anew before each key, so the digits follow the focus if
    // a key moves it. No character may be lost on the way, not even the first.
    QCOMPARE(picker->dateEdit()->text(), QStringLiteral("23-11-2026"));
    QCOMPARE(picker->selectedDate(), QDate(2026, 11, 23));
    pressKey(Qt::Key_Return);
    QCOMPARE(field->text(), QStringLiteral("23-11-2026"));
    QTRY_COMPARE(DatePicker::current(&test.window), nullptr);
}

void TestWidgetsDialogs::everyFocusableControlInDialogsHasAName()
{
    ScopedClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    TestWindow test;
    ConfirmDialog *confirm = ConfirmDialog::ask(
        test.opener, QStringLiteral("Delete Day"), QStringLiteral("Are you sure you want to delete "),
        QStringLiteral("Day 2"), [](bool) {}, Glyph::DeleteOutline);
    DatePicker *picker = DatePicker::pickCalendarDate(test.opener, [](std::optional<QDate>) {});
    // Both dialogs are still open, the picker over the confirmation. The casts give the braced
    // list one type, without which its element type can't be deduced. Searching from each card
    // keeps the controls of the two dialogs apart.
    for (ModalOverlay *overlay :
         {static_cast<ModalOverlay *>(confirm), static_cast<ModalOverlay *>(picker)}) {
        const auto widgets = tabReachable(overlay->card());
        // The loop below would pass without checking anything if no control were found.
        QVERIFY(widgets.size() >= 2);
        for (QWidget *widget : widgets)
            QVERIFY2(!accessibleName(widget).isEmpty(),
                     qPrintable(QStringLiteral("%1 (%2) has no accessible name")
                                    .arg(QString::fromLatin1(widget->metaObject()->className()),
                                         widget->objectName())));
    }
}

QUILLMARK_WIDGET_TEST_MAIN(TestWidgetsDialogs)
#include "test_widgets_dialogs.moc"
