// The labelled input fields: hint, read-only fields with an action, focus outline, unit text and
// the several-line variant.

#include "support/test_main.h"
#include "test_widgets_support.h"

#include "ui/theme/app_theme.h"
#include "ui/widgets/modern_field.h"
#include "ui/widgets/modern_text_area.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

using namespace quillmark;
using namespace quillmark::testing;

namespace {

// How far apart two colours are, channel by channel.
int colorDistance(const QColor &a, const QColor &b)
{
    // Sums the differences of red, green and blue and ignores alpha, so the result runs from 0 for
    // equal colours to 765 for black against white. For example (10, 20, 30) against (20, 10, 35)
    // gives 10 + 10 + 5 = 25.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The colour of the field's top edge, half way across, as drawn.
QColor topEdgeColor(QWidget *field)
{
    // The middle of the row keeps clear of the rounded corners. It is taken from the image's own
    // width, not the widget's, because on a scaled display the grabbed image has more pixels than
    // the widget has units.
    const QImage image = field->grab().toImage();
    return image.pixelColor(image.width() / 2, 0);
}

enum class Kind { SingleLine, SeveralLines };

// The parent owns the result, so callers don't delete it. The hint texts are repeated in
// hintFollowsTheText(), which compares them, so both places have to change together.
QWidget *makeField(Kind kind, QWidget *parent)
{
    if (kind == Kind::SingleLine)
        return new ModernField(QStringLiteral("Task Title"), Glyph::CheckCircle, parent);
    auto *area = new ModernTextArea(QStringLiteral("Describe today's work..."), Glyph::Description, parent);
    area->setMinimumHeight(160);
    return area;
}

QString textOf(QWidget *field)
{
    // The cast gives null for anything but a ModernField. What is left is taken to be a
    // ModernTextArea without a check, so pass only widgets that came from makeField().
    if (auto *line = qobject_cast<ModernField *>(field))
        return line->text();
    return static_cast<ModernTextArea *>(field)->text();
}

bool hintShown(QWidget *field)
{
    if (auto *line = qobject_cast<ModernField *>(field))
        return line->isHintShown();
    return static_cast<ModernTextArea *>(field)->isHintShown();
}

} // namespace

// Qt Test runs the private slots in the order of their declaration and calls a slot ending in
// _data first to fill the table for its namesake. Every test builds its own TestWindow, so no
// widget or focus state carries over from one to the next.
class TestWidgetsFields : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test, so the theme is in place before any field is built.
    void initTestCase() { applyTheme(); }

    void hintFollowsTheText_data();
    void hintFollowsTheText();
    void focusOutlineOnlyWhileFocused_data();
    void focusOutlineOnlyWhileFocused();
    void readOnlyFieldRunsItsActionOnEveryClick();
    void readOnlyFieldOpensFromTheKeyboard_data();
    void readOnlyFieldOpensFromTheKeyboard();
    void editableFieldWithActionStillTakes();
    void unitStaysClearOfTheText();
    void textIsNeverMasked();
    void severalLinesStartAtTheTopWithMarginsAllRound();
    void severalLinesKeepLineBreaksAndTabMovesOn();
    void visibleLinesFixTheHeight();
    void severalLinesNeverScrollSideways_data();
    void severalLinesNeverScrollSideways();
};

void TestWidgetsFields::hintFollowsTheText_data()
{
    // The column name and type must match the QFETCH in the test, which looks the value up by
    // both.
    QTest::addColumn<Kind>("kind");
    QTest::newRow("single line") << Kind::SingleLine;
    QTest::newRow("several lines") << Kind::SeveralLines;
}

void TestWidgetsFields::hintFollowsTheText()
{
    QFETCH(Kind, kind);
    TestWindow test;
    QWidget *field = makeField(kind, &test.window);
    test.window.layout()->addWidget(field);
    field->show();
    field->setFocus();
    // Focus arrives through the event loop, so this polls instead of checking once.
    QTRY_VERIFY(field->hasFocus());

    // The hint is the field's name for assistive tools, not only its placeholder.
    const QString hint =
        kind == Kind::SingleLine ? QStringLiteral("Task Title") : QStringLiteral("Describe today's work...");
    QCOMPARE(accessibleName(field), hint);

    QVERIFY(hintShown(field));
    // A key without modifiers types the lower case letter, hence "a" below.
    QTest::keyClick(field, Qt::Key_A);
    QCOMPARE(textOf(field), QStringLiteral("a"));
    QVERIFY(!hintShown(field));
    QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(textOf(field), QString());
    // The field has had the focus all along, so the hint depends on the text being empty and not
    // on the focus.
    QVERIFY(hintShown(field));
}

void TestWidgetsFields::focusOutlineOnlyWhileFocused_data()
{
    // Called as a plain function, it fills the table of the test now being prepared, so both tests
    // run over the same two kinds.
    hintFollowsTheText_data();
}

void TestWidgetsFields::focusOutlineOnlyWhileFocused()
{
    QFETCH(Kind, kind);
    TestWindow test;
    QWidget *field = makeField(kind, &test.window);
    test.window.layout()->addWidget(field);
    field->show();
    QVERIFY(QTest::qWaitForWindowExposed(&test.window));

    // Unfocused: no border, the edge shows the light grey fill (or less of it, where it is rounded).
    QVERIFY(!field->hasFocus());
    // The limits leave a wide gap: above 200 counts as clearly not the accent, below 60 as the
    // accent. Slight blending at the edge therefore doesn't tip the result.
    QVERIFY2(colorDistance(topEdgeColor(field), colors::accent) > 200, "an unfocused field shows an outline");

    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    QVERIFY2(colorDistance(topEdgeColor(field), colors::accent) < 60,
             "a focused field shows no accent outline");

    test.opener->setFocus();
    QTRY_VERIFY(!field->hasFocus());
    QVERIFY2(colorDistance(topEdgeColor(field), colors::accent) > 200,
             "the outline stays after the focus left");
}

void TestWidgetsFields::readOnlyFieldRunsItsActionOnEveryClick()
{
    TestWindow test;
    int taps = 0;
    // Declared before the call because the action refers to the field itself. The lambda captures
    // the variable by reference and reads it when a click comes, by which time it is set.
    ModernField *field = nullptr;
    field = modernField(QString(), QStringLiteral("Start Date"), Glyph::CalendarToday,
                        {.onTap =
                             [&] {
                                 ++taps;
                                 field->setText(QStringLiteral("05-03-2024"));
                             },
                         .readOnly = true},
                        &test.window);
    test.window.layout()->addWidget(field);
    field->show();
    QVERIFY(QTest::qWaitForWindowExposed(&test.window));
    QVERIFY(field->isHintShown());

    // Without a position the click lands in the centre of the field.
    QTest::mouseClick(field, Qt::LeftButton);
    QCOMPARE(taps, 1);
    QCOMPARE(field->text(), QStringLiteral("05-03-2024")); // shown at once, no further step
    QVERIFY(!field->isHintShown());
    // At x = 10 the click falls in the margin left of the icon, which starts at 16, so the action
    // has to answer there too and not just over the text.
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(10, field->height() / 2));
    QCOMPARE(taps, 2);

    // Typing, deleting and pasting change nothing.
    field->setFocus();
    // None of these keys is Enter, Return or Space, the ones that run the action, so the count has
    // to stay at 2.
    QTest::keyClicks(field, QStringLiteral("abc"));
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(field->text(), QStringLiteral("05-03-2024"));
    QCOMPARE(taps, 2);
}

void TestWidgetsFields::readOnlyFieldOpensFromTheKeyboard_data()
{
    QTest::addColumn<int>("key");
    // Key_Enter is the one on the keypad, Key_Return the one on the main block; Qt reports them as
    // different keys.
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void TestWidgetsFields::readOnlyFieldOpensFromTheKeyboard()
{
    QFETCH(int, key);
    TestWindow test;
    int taps = 0;
    auto *field = modernField(QString(), QStringLiteral("End Date"), Glyph::CalendarToday,
                              {.onTap = [&] { ++taps; }, .readOnly = true}, &test.window);
    test.window.layout()->addWidget(field);
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    // The call names no widget, so the field must hold the focus before it.
    pressKey(Qt::Key(key));
    // Exactly one: press and release together count as a single activation. The empty text below
    // shows that Space was not typed as a blank either.
    QCOMPARE(taps, 1);
    QCOMPARE(field->text(), QString());
}

void TestWidgetsFields::editableFieldWithActionStillTakes()
{
    TestWindow test;
    int taps = 0;
    auto *field =
        modernField(QStringLiteral("Site"), QStringLiteral("Project Name"), Glyph::DriveFileRenameOutline,
                    {.onTap =
                         [&] {
                             ++taps;
                         }},
                    &test.window);
    test.window.layout()->addWidget(field);
    field->show();
    QVERIFY(QTest::qWaitForWindowExposed(&test.window));
    QTest::mouseClick(field, Qt::LeftButton);
    QCOMPARE(taps, 1);
    // The click put the cursor wherever it hit, so it goes to the end first; otherwise " Visit"
    // could land inside "Site".
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, QStringLiteral(" Visit"));
    QCOMPARE(field->text(), QStringLiteral("Site Visit"));
    // Space types a blank in an editable field; it is no activation.
    QCOMPARE(taps, 1);
}

void TestWidgetsFields::unitStaysClearOfTheText()
{
    TestWindow test;
    auto *field = modernField(QString(), QStringLiteral("Working Hours"), Glyph::AccessTime,
                              {.unit = QStringLiteral("hrs")}, &test.window);
    test.window.layout()->addWidget(field);
    // A fixed width makes the long text overflow: 60 digits need more than 260 as soon as one is
    // wider than about 4.3.
    field->setFixedWidth(260);
    field->show();
    QVERIFY(QTest::qWaitForWindowExposed(&test.window));
    QCOMPARE(accessibleName(field), QStringLiteral("Working Hours"));

    // However long the text, it never runs under the unit at the right end.
    field->setText(QString(60, QLatin1Char('8')));
    // Moves the cursor behind the last digit without selecting, so that the cursor's rectangle
    // marks where the visible text ends.
    field->end(false);
    field->repaint(); // the line edit scrolls its text while it paints
    // The unit ends at the right padding, so its left edge is the width less that padding and its
    // own length. With a padding of 16 and a unit 24 wide that would be 260 - 16 - 24 = 220.
    const int unitLeft =
        field->width() - field->padding().right() - field->fontMetrics().horizontalAdvance("hrs");
    QVERIFY2(field->inputMethodQuery(Qt::ImCursorRectangle).toRect().right() < unitLeft,
             qPrintable(QStringLiteral("cursor at %1, unit from %2")
                            .arg(field->inputMethodQuery(Qt::ImCursorRectangle).toRect().right())
                            .arg(unitLeft)));
    // And it starts after the icon, 16 from the left edge plus the icon.
    field->home(false);
    field->repaint();
    QVERIFY(field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() >= 16 + ModernField::iconSize);
}

void TestWidgetsFields::textIsNeverMasked()
{
    TestWindow test;
    auto *field = modernField(QString(), QStringLiteral("Project Name"), Glyph::DriveFileRenameOutline, {},
                              &test.window);
    test.window.layout()->addWidget(field);
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClicks(field, QStringLiteral("secret"));
    // displayText() is what the line edit draws. With a password echo mode it would hold mask
    // characters while text() still gave the typed word.
    QCOMPARE(field->displayText(), QStringLiteral("secret"));
}

void TestWidgetsFields::severalLinesStartAtTheTopWithMarginsAllRound()
{
    TestWindow test;
    auto *area =
        new ModernTextArea(QStringLiteral("Describe today's work..."), Glyph::Description, &test.window);
    test.window.layout()->addWidget(area);
    area->setFixedSize(500, 300);
    area->show();
    QVERIFY(QTest::qWaitForWindowExposed(&test.window));

    // The text sits 16 inside the field's edges at the top, right and bottom (the icon is left).
    const QRect viewport = area->viewport()->geometry();
    QCOMPARE(viewport.top(), 16);
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1. In a height of 300
    // the viewport covers rows 16 to 283, and 300 - 283 - 1 = 16; right() works the same way.
    QCOMPARE(area->height() - viewport.bottom() - 1, 16);
    QCOMPARE(area->width() - viewport.right() - 1, 16);
    QVERIFY(viewport.left() >= 16 + ModernField::iconSize);

    // The first line is at the top of a tall field, not centred.
    area->setText(QStringLiteral("One line"));
    area->moveCursor(QTextCursor::Start);
    // cursorRect() is relative to the viewport, so the margin of 16 is not part of it. Less than
    // one line is allowed for the small margin of the document itself.
    QVERIFY2(area->cursorRect().top() < area->fontMetrics().lineSpacing(), "text does not start at the top");
}

void TestWidgetsFields::severalLinesKeepLineBreaksAndTabMovesOn()
{
    TestWindow test;
    auto *area = new ModernTextArea(QStringLiteral("Week Summary"), Glyph::Notes, &test.window);
    // Built after the area under the same parent, which puts it next in the tab order. The last
    // check relies on that.
    auto *next = modernField(QString(), QStringLiteral("Week Title"), Glyph::CheckCircle, {}, &test.window);
    test.window.layout()->addWidget(area);
    test.window.layout()->addWidget(next);
    area->setFocus();
    QTRY_VERIFY(area->hasFocus());
    QTest::keyClicks(area, QStringLiteral("first"));
    QTest::keyClick(area, Qt::Key_Return);
    QTest::keyClicks(area, QStringLiteral("second"));
    QCOMPARE(area->text(), QStringLiteral("first\nsecond"));

    // By default Qt's multi-line editors insert a tab character here. The text must stay as it was
    // and the focus move on instead.
    QTest::keyClick(area, Qt::Key_Tab);
    QCOMPARE(area->text(), QStringLiteral("first\nsecond"));
    QTRY_VERIFY(next->hasFocus());
}

void TestWidgetsFields::visibleLinesFixTheHeight()
{
    TestWindow test;
    auto *area = new ModernTextArea(QStringLiteral("Week Summary"), Glyph::Notes, &test.window);
    test.window.layout()->addWidget(area);
    area->setVisibleLines(5);
    const int lines = area->fontMetrics().lineSpacing();
    // 32 is the margin of 16 above and below the text. With a line spacing of 20 the height has to
    // be at least 132 and under 152, so a sixth line can't fit whole.
    QVERIFY(area->height() >= 5 * lines + 32);
    QVERIFY(area->height() < 6 * lines + 32);

    // Longer text scrolls inside instead of growing the field.
    const int height = area->height();
    area->setText(QStringLiteral("line\n").repeated(20));
    // Lets pending layout work run first, since a field that grew would do so only then.
    QCoreApplication::processEvents();
    QCOMPARE(area->height(), height);
    // A maximum above 0 means that part of the text lies outside the viewport and can be scrolled
    // to.
    QVERIFY(area->verticalScrollBar()->maximum() > 0);
}

void TestWidgetsFields::severalLinesNeverScrollSideways_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("words") << QStringLiteral("Measured the plot and drew the plan. ").repeated(12);
    // A run of 300 letters offers no place to break between words, so wrapping at word ends alone
    // would leave it wider than the field.
    QTest::newRow("one long word") << QStringLiteral("https://example.com/") +
                                          QStringLiteral("a").repeated(300);
}

void TestWidgetsFields::severalLinesNeverScrollSideways()
{
    QFETCH(QString, text);
    TestWindow test({500, 400});
    auto *area =
        new ModernTextArea(QStringLiteral("Describe today's work..."), Glyph::Description, &test.window);
    test.window.layout()->addWidget(area);
    area->show();
    area->setText(text);
    QCoreApplication::processEvents();
    // Every line wraps at the field's width, a word longer than it included: nothing lies sideways.
    QVERIFY(!area->horizontalScrollBar()->isVisible());
    // A hidden scroll bar can still have a range, so the maximum is checked as well: 0 means that
    // nothing extends past the width.
    QCOMPARE(area->horizontalScrollBar()->maximum(), 0);
    // Wrapping affects the display alone; no line breaks get into the text.
    QCOMPARE(area->text(), text);
}

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included here, after the class. Without it the test would not link.
QUILLMARK_WIDGET_TEST_MAIN(TestWidgetsFields)
#include "test_widgets_fields.moc"
