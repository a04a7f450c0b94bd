// The week page and its two dialogs through their real widgets, offscreen: the title bar, the
// cards, adding, editing and deleting day entries, the seven-entry limit, the week details, and
// what each save leaves in the project document (compared byte for byte) or leaves untouched.

#include "core/clock.h"
#include "core/day_entry.h"
#include "core/file_queue.h"
#include "core/json_file.h"
#include "row_layout_check.h"
#include "support/diagnostic_lines.h"
#include "support/files.h"
#include "support/held_file.h"
#include "support/slow_folder.h"
#include "support/temporary_home.h"
#include "support/test_main.h"
#include "ui/test_widgets_support.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/date_picker.h"
#include "ui/widgets/floating_button.h"
#include "ui/widgets/load_status.h"
#include "ui/widgets/modern_field.h"
#include "ui/widgets/modern_text_area.h"
#include "ui/widgets/notice_bar.h"
#include "ui/worklog/day_entry_card.h"
#include "ui/worklog/day_entry_dialog.h"
#include "ui/worklog/week_detail_page.h"
#include "ui/worklog/week_details_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>
#include <nlohmann/json.hpp>

using namespace quillmark;
using quillmark::testing::buttonNamed;
using quillmark::testing::pressKey;
using quillmark::testing::readBytes;
using quillmark::testing::TemporaryHome;
using quillmark::testing::writeBytes;
using Json = nlohmann::ordered_json;

namespace {

// Runs the file queue dry and lets closed dialogs go.
void settle()
{
    // The order matters: first the queued file work ends, then its results reach the page through
    // the event loop, and last the deferred deletes run. Qt's processEvents() does not promise to
    // run deleteLater() by itself, so without the last call a dialog that has closed could still
    // be found as a child of the page.
    FileQueue::instance().waitForIdleForTesting();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// `day` and `hours` are Json rather than int so that a caller can pass a value read from another
// document. The order of the keys counts: ordered_json writes them as listed, and the tests
// compare whole files byte for byte.
Json entry(Json day, const std::string &date, Json hours, const std::string &title)
{
    return Json{{"day", day},
                {"date", date},
                {"hours", hours},
                {"title", title},
                {"challenges", "Challenge " + title},
                {"description", "Work on " + title}};
}

// Entries numbered with `days`, titled A, B, C, ...
Json entries(const QList<int> &days)
{
    // Starting from an explicit array makes an empty `days` give `[]`. A default Json would be
    // null and be written as `null`.
    Json list = Json::array();
    for (int i = 0; i < days.size(); ++i) {
        const std::string title(1, char('A' + i));
        // Day numbers come from the caller, the rest from the position. entries({4, 7, 9}) gives
        // at index 1 day 7, date "02-01-2025", hours 7 and title "B". The leading "0" of the date
        // holds for up to nine entries.
        list.push_back(entry(days.at(i), "0" + std::to_string(i + 1) + "-01-2025", 8 - i, title));
    }
    return list;
}

Json week(qint64 number, Json title, Json summary, Json list)
{
    return Json{{"week", number}, {"title", title}, {"weekSummary", summary}, {"entries", list}};
}

// A project document with week 1 and week 3 (the page's week) holding `list`, settings, an
// unknown top-level key and an unknown key in week 3, so every test sees what a save keeps.
Json projectDocument(const Json &list, const Json &title = "Onboarding")
{
    // Week 3 stands at index 1 of "weeks", so the tests reach it as ["weeks"][1]. Number and index
    // differ on purpose of the checks: code that took one for the other would change the wrong
    // week or none.
    Json week3 = week(3, title, "Getting started", list);
    week3["reviewed"] = true;
    Json document = Json::object();
    document["projectName"] = "Site Visit";
    document["weeks"] = Json::array({week(1, "Orientation", "First days", entries({1})), week3});
    document["settings"] =
        Json{{"companyName", "Skyline"},   {"studentName", "Aarav"},    {"collegeName", "IIT"},
             {"internshipRole", "Intern"}, {"startDate", "06-01-2025"}, {"endDate", "28-03-2025"},
             {"guideName", "Dr. Nair"},    {"title", "Internship"}};
    // A whole number, a fraction and a non-ASCII letter, nested under a key the page does not
    // show: a save that reformats numbers or escapes text differently fails the byte comparison.
    document["notes"] = Json{{"kept", Json::array({1, 2.5, "é"})}};
    return document;
}

// A window holding a week page over a workspace whose document is `document` (none: no file).
class Harness
{
public:
    // Writes the document through documentText(), the same form the expected documents are
    // compared in. A test that needs other bytes in the file uses the second constructor, wrapping
    // them in std::optional<QByteArray> and naming the week number.
    explicit Harness(const std::optional<Json> &document, qint64 weekNumber = 3)
        : Harness(document ? std::optional<QByteArray>(documentText(*document)) : std::nullopt, weekNumber)
    {
    }
    Harness(const std::optional<QByteArray> &text, qint64 weekNumber)
    {
        path = home.projects() + QStringLiteral("/Site_Visit.json");
        // The file has to be in place before the page is built and begins to load. Without a text
        // nothing is written and `path` names a file that does not exist. qFail() records the
        // failure but does not leave the constructor, so the page is built all the same.
        if (text && !writeBytes(path, *text))
            QTest::qFail("the document can be written", __FILE__, __LINE__);
        window.resize(1100, 800);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        page = new WeekDetailPage(QStringLiteral("Site Visit"), weekNumber);
        layout->addWidget(page);
        window.show();
        window.activateWindow();
        // Taken before the event loop runs. Both the wait for activation and settle() deliver
        // events, after which the load may have ended and the state before it could no longer be
        // seen.
        titleBeforeLoad = page->title();
        cardsBeforeLoad = int(page->cards().size());
        // An inactive window does not end the test here, but checks of hasFocus() depend on
        // activation, so this warning is the first thing to look for when one of them fails.
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("the test window did not become active");
        settle();
    }

    // Reads the disk at each call, so a comparison sees what was really written and not what the
    // page holds in memory.
    QByteArray stored() const { return readBytes(path); }

    // Returns null when the page opens no dialog, which is what happens for a week that already
    // has seven entries.
    DayEntryDialog *openAddDialog()
    {
        QTest::mouseClick(page->addButton(), Qt::LeftButton);
        return page->entryDialog();
    }

    // `index` is the position among the cards, from 0, and not the "day" number. click() needs no
    // pointer position, so it also works for a card that is scrolled out of view.
    DayEntryDialog *openEditDialog(int index)
    {
        page->cards().at(index)->editButton()->click();
        return page->entryDialog();
    }

    // Deletes nothing yet: the caller gets the confirmation and presses its delete or cancel
    // button.
    ConfirmDialog *askDelete(int index)
    {
        page->cards().at(index)->deleteButton()->click();
        return ConfirmDialog::current(page);
    }

    // Without a notice the text is empty, so checks with startsWith() or contains() fail cleanly
    // instead of reading through a null pointer.
    QString notice() const
    {
        const NoticeBar *bar = NoticeBar::current(page);
        return bar ? bar->text() : QString();
    }

    TemporaryHome home; // first in, last out: the page never outlives its documents folder
    QString path;
    QWidget window;
    // Owned by `window`: adding it to the window's layout makes the window its parent, and the
    // window deletes it.
    WeekDetailPage *page = nullptr;
    QString titleBeforeLoad;
    // Starts at -1 so that a count that was not taken cannot pass for the expected 0.
    int cardsBeforeLoad = -1;
};

// Types `text` as keys, line breaks as Return.
void typeText(QWidget *widget, const QString &text)
{
    // split() keeps empty parts, so "a\n\nb" becomes three parts and Return is pressed twice.
    // Return comes between parts, not after the last: a text without a line break gets none, and
    // an empty text sends no key at all.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(widget, Qt::Key_Return);
        QTest::keyClicks(widget, lines.at(i));
    }
}

// Types the texts into the dialog's fields as a user would (the date field is read-only and set
// as a pick would set it).
void fill(DayEntryDialog *dialog, const DayEntryInput &input)
{
    dialog->dateField()->setText(input.date);
    // The fields are emptied first because the edit dialog opens filled in, and typed keys would
    // be added to the stored text. An empty string in `input` then types nothing and leaves its
    // field empty.
    for (ModernField *field : {dialog->hoursField(), dialog->taskTitleField(), dialog->challengesField()})
        field->clear();
    QTest::keyClicks(dialog->hoursField(), input.hours);
    QTest::keyClicks(dialog->taskTitleField(), input.title);
    QTest::keyClicks(dialog->challengesField(), input.challenges);
    dialog->descriptionField()->clear();
    typeText(dialog->descriptionField(), input.description);
}

// The texts a card shows, top to bottom.
QStringList cardTexts(const DayEntryCard *card)
{
    // findChildren() walks the object tree, so the texts come in the order of the tree and not by
    // their place on screen. The comparisons in cardsShowEveryLabel() rely on that order.
    QStringList texts;
    const auto labels = card->findChildren<QLabel *>();
    for (const QLabel *label : labels)
        texts.append(label->text());
    return texts;
}

// For lists whose elements are all records with a numeric "day": at() throws when the key is
// missing or the element is no object, and get<int>() throws when the value is no number.
QList<int> storedDays(const Json &list)
{
    QList<int> days;
    for (const Json &item : list)
        days.append(item.at("day").get<int>());
    return days;
}

// Throws on text that is not JSON. Used where a test looks at single values; where the whole file
// matters, the tests compare bytes.
Json parsed(const QByteArray &text)
{
    return Json::parse(text.toStdString());
}

} // namespace

// Most tests take the same path: build a document with projectDocument(), open it through a
// Harness, act on the real widgets, call settle(), then compare stored() with a copy of the
// document changed by hand. Changing just the touched values in that copy is what proves that the
// rest of the file was kept.
class TestWeekDetailPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }
    // Qt Test calls this before each test function and each data row, so a check on the diagnostic
    // lines sees the saves of that row alone.
    void init() { m_diagnostics.clear(); }

    void titleBar_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("expected");
        const auto withTitle = [](const Json &title) {
            return documentText(projectDocument(entries({}), title));
        };
        QTest::newRow("title") << withTitle("Onboarding") << "Week 3 - Onboarding";
        QTest::newRow("empty title") << withTitle("") << "Week 3";
        QTest::newRow("blanks only") << withTitle("   ") << "Week 3";
        // The title is not trimmed. The three blanks after the dash are one from the separator and
        // two from the title itself, and the blank at the end stays too. Blanks matter only for
        // deciding whether there is a title to show.
        QTest::newRow("blanks kept around a title") << withTitle("  Site work ") << "Week 3 -   Site work ";
        QTest::newRow("null title") << withTitle(nullptr) << "Week 3";
        // A readable document without week 3, or without a "weeks" list, still counts as loaded,
        // and the title falls back to the number alone. That differs from the last two rows, where
        // the load is a failure.
        QTest::newRow("no such week")
            << documentText(Json{{"weeks", Json::array({week(1, "X", "", {})})}}) << "Week 3";
        QTest::newRow("no weeks list") << QByteArray("{\"projectName\": \"Site Visit\"}") << "Week 3";
        // A document that cannot be read whole is said on the page, with the place of the fault,
        // and closed to changes.
        QTest::newRow("not JSON") << QByteArray("{ broken") << "Week 3";
        QTest::newRow("week of another type")
            << QByteArray(R"({"weeks": [{"week": "3", "title": "Text", "entries": []}]})") << "Week 3";
    }
    void titleBar()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, expected);
        // Wrapping the bytes in an optional picks the constructor that writes them as they are, so
        // the malformed rows reach the file unchanged.
        Harness h(std::optional<QByteArray>(text), 3);
        // Until the load has ended the bar shows the number alone and there are no cards.
        QCOMPARE(h.titleBeforeLoad, QStringLiteral("Week 3"));
        QCOMPARE(h.cardsBeforeLoad, 0);
        // The expectation hangs on the row names. Renaming one of these two rows, or adding
        // another document that cannot be read whole, means changing this condition as well.
        const bool whole = QByteArray(QTest::currentDataTag()) != "not JSON" &&
                           QByteArray(QTest::currentDataTag()) != "week of another type";
        QCOMPARE(h.page->isLoaded(), whole);
        QCOMPARE(h.page->loadStatus()->isFailureShown(), !whole);
        if (!whole) {
            QVERIFY(h.page->loadStatus()->openFolderButton()->isVisible());
            QVERIFY(!h.page->addButton()->isEnabled());
        }
        QCOMPARE(h.page->title(), expected);
        QCOMPARE(h.stored(), text); // loading writes nothing
    }

    void cardsShowEveryLabel()
    {
        Json list = entries({1, 2});
        list[1]["description"] = "First line\nSecond line";
        // Hand-edited entries: missing keys, "hours" with a fraction, a title of another type, and an
        // element that is no record at all; each card shows what it can.
        list.push_back(Json{{"day", 3}, {"hours", 7.5}, {"title", 12}, {"extra", "x"}});
        list.push_back("not a record");
        Harness h(projectDocument(list));

        const QList<DayEntryCard *> cards = h.page->cards();
        // There is one card for each element of the list, even for the plain string. Card
        // positions therefore equal list positions, which is what lets the tests use one index for
        // the card and for the stored entry.
        QCOMPARE(cards.size(), 4);
        // Card 1 is the second entry of entries({1, 2}): hours 8 - 1 = 7, date "02-01-2025", title
        // "B". The line break in the description is kept inside a single label.
        QCOMPARE(cardTexts(cards.at(1)),
                 (QStringList{"Day 2", "Date: ", "02-01-2025", "Hours: ", "7", "Title: ", "B",
                              "Challenges: ", "Challenge B", "Description: ", "First line\nSecond line"}));
        // Missing keys show as empty texts, the numeric title 12 as "12" and the fraction as
        // "7.5". The unknown key "extra" gets no label.
        QCOMPARE(cardTexts(cards.at(2)), (QStringList{"Day 3", "Date: ", "", "Hours: ", "7.5", "Title: ",
                                                      "12", "Challenges: ", "", "Description: ", ""}));
        // An element that is no record has no day number either, so its heading ends after "Day ".
        QCOMPARE(cardTexts(cards.at(3)).first(), QStringLiteral("Day "));
        const auto *day = cards.at(0)->findChild<QLabel *>(QStringLiteral("dayLabel"));
        QVERIFY(day->font().bold());
        QVERIFY(day->font().pointSizeF() > AppTheme::font(16).pointSizeF());

        // Every icon button says what it does.
        QVERIFY(buttonNamed(h.page, QStringLiteral("Edit week details")));
        QVERIFY(buttonNamed(h.page, QStringLiteral("Add day entry")));
        QVERIFY(buttonNamed(h.page, QStringLiteral("Edit day 2")));
        QVERIFY(buttonNamed(h.page, QStringLiteral("Delete day 2")));
        QVERIFY(h.page->addButton()->toolTip().contains(QStringLiteral("Ctrl+N")));
    }

    void missingDocument()
    {
        Harness h(std::nullopt);
        QCOMPARE(h.page->title(), QStringLiteral("Week 3"));
        QVERIFY(h.page->cards().isEmpty());
        QVERIFY(h.page->addButton()->isVisible());

        // A save has nothing to write into: it says so and creates nothing.
        DayEntryDialog *dialog = h.openAddDialog();
        fill(dialog, {"", "8", "Task", "", ""});
        dialog->saveButton()->click();
        settle();
        QVERIFY(h.notice().startsWith(QStringLiteral("Could not save the week: ")));
        QVERIFY(dialog->isOpen());
        QVERIFY(!QFileInfo::exists(h.path));
        // Not even the folder may be left behind by the failed save.
        QVERIFY(!QFileInfo::exists(h.home.workspace()));
    }

    void addEntryWritesExactText()
    {
        const QByteArray before = "{\n"
                                  "  \"projectName\": \"Site Visit\",\n"
                                  "  \"weeks\": [\n"
                                  "    {\n"
                                  "      \"week\": 3,\n"
                                  "      \"title\": \"\",\n"
                                  "      \"weekSummary\": \"\",\n"
                                  "      \"entries\": []\n"
                                  "    }\n"
                                  "  ],\n"
                                  "  \"settings\": {}\n"
                                  "}";
        Harness h(std::optional<QByteArray>(before), 3);
        // Fixes today's date until the end of the test. The picker then opens on 9 January 2025
        // and its OK button enters "09-01-2025", whatever day the test runs on.
        const ScopedClock clock(QDateTime(QDate(2025, 1, 9), QTime(10, 0)));

        DayEntryDialog *dialog = h.openAddDialog();
        QVERIFY(dialog && dialog->isOpen());
        QCOMPARE(dialog->mode(), DayEntryDialog::Mode::Add);
        QCOMPARE(dialog->title(), QStringLiteral("Add Day Entry"));
        QCOMPARE(dialog->input(), DayEntryInput());
        QCOMPARE(dialog->dateField()->hint(), QStringLiteral("Select Date"));
        QVERIFY(!dialog->dateField()->isReadOnly());
        QCOMPARE(dialog->hoursField()->hint(), QStringLiteral("Working Hours"));
        QCOMPARE(dialog->hoursField()->unit(), QStringLiteral("hrs"));
        QCOMPARE(dialog->taskTitleField()->hint(), QStringLiteral("Task Title"));
        QCOMPARE(dialog->challengesField()->hint(), QStringLiteral("Challenges Faced"));
        QCOMPARE(dialog->descriptionField()->hint(), QStringLiteral("Describe today's work..."));
        QCOMPARE(dialog->saveButton()->text(), QStringLiteral("Save Entry"));

        // The date comes from the picker, which opens on today while the field is empty.
        QTest::mouseClick(dialog->dateField(), Qt::LeftButton);
        DatePicker *picker = DatePicker::current(h.page);
        QVERIFY(picker);
        QCOMPARE(picker->selectedDate(), QDate(2025, 1, 9));
        picker->okButton()->click();
        QCOMPARE(dialog->dateField()->text(), QStringLiteral("09-01-2025"));

        // fill() overwrites the date field, so the picked date is read from the dialog and passed
        // back in. An empty date here would wipe out what the picker had set.
        fill(dialog,
             {dialog->dateField()->text(), "8", "Site survey", "Rain", "Measured the plot.\nDrew the plan."});
        dialog->saveButton()->click();
        settle();

        // Written out as literal bytes instead of through documentText(), so this test fixes the
        // file format itself: two blanks of indentation, the key order of a new entry, hours
        // without quotes, the line break escaped as \n, and no newline after the last brace.
        QCOMPARE(h.stored(), QByteArray("{\n"
                                        "  \"projectName\": \"Site Visit\",\n"
                                        "  \"weeks\": [\n"
                                        "    {\n"
                                        "      \"week\": 3,\n"
                                        "      \"title\": \"\",\n"
                                        "      \"weekSummary\": \"\",\n"
                                        "      \"entries\": [\n"
                                        "        {\n"
                                        "          \"day\": 1,\n"
                                        "          \"date\": \"09-01-2025\",\n"
                                        "          \"hours\": 8,\n"
                                        "          \"title\": \"Site survey\",\n"
                                        "          \"challenges\": \"Rain\",\n"
                                        "          \"description\": \"Measured the plot.\\nDrew the plan.\"\n"
                                        "        }\n"
                                        "      ]\n"
                                        "    }\n"
                                        "  ],\n"
                                        "  \"settings\": {}\n"
                                        "}"));
        // Exactly one line means exactly one reported save for one press.
        QCOMPARE(m_diagnostics.lines(), QStringList{QStringLiteral("Saved Week 3")});
        QVERIFY(!h.page->entryDialog());
        QCOMPARE(h.page->cards().size(), 1);
        QCOMPARE(h.page->cards().first()->texts().title, QStringLiteral("Site survey"));

        // Reopening starts from empty fields again.
        QCOMPARE(h.openAddDialog()->input(), DayEntryInput());
    }

    // There are two reasons for a refusal. Text that is no whole number gets the first message; a
    // whole number outside 0 to 24 gets the second. So "7.5" is refused as not whole, while "-5"
    // and "25" are refused as no possible day. An empty field is accepted and stored as 0.
    void hours_data()
    {
        // The stored value, or nothing stored: the text is refused with a message at the field.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<qint64>>("stored");
        QTest::addColumn<QString>("message"); // at the field, when refused
        const QString whole = hoursExpectedMessage();
        const QString day = hoursOutOfDayMessage();
        QTest::newRow("whole number") << "8" << std::optional<qint64>(8) << QString();
        QTest::newRow("blanks around") << " 8 " << std::optional<qint64>(8) << QString();
        QTest::newRow("empty") << "" << std::optional<qint64>(0) << QString();
        QTest::newRow("zero") << "0" << std::optional<qint64>(0) << QString();
        QTest::newRow("a whole day") << "24" << std::optional<qint64>(24) << QString();
        QTest::newRow("plus sign") << "+3" << std::optional<qint64>(3) << QString();
        QTest::newRow("negative") << "-5" << std::optional<qint64>() << day;
        QTest::newRow("minus zero") << "-0" << std::optional<qint64>(0) << QString();
        QTest::newRow("more than a day") << "25" << std::optional<qint64>() << day;
        // Larger than a 32-bit integer can hold (2147483647). It must still be recognised as a
        // whole number that is too large, not as text that is no number.
        QTest::newRow("far more") << "3000000000" << std::optional<qint64>() << day;
        QTest::newRow("fraction") << "7.5" << std::optional<qint64>() << whole;
        QTest::newRow("decimal comma") << "7,5" << std::optional<qint64>() << whole;
        QTest::newRow("unit typed") << "8h" << std::optional<qint64>() << whole;
        QTest::newRow("letters") << "abc" << std::optional<qint64>() << whole;
    }
    void hours()
    {
        QFETCH(QString, typed);
        QFETCH(std::optional<qint64>, stored);
        QFETCH(QString, message);
        // Week 3 begins with two entries, so an accepted record lands at index 2 and gets day 3.
        const Json document = projectDocument(entries({1, 2}));
        Harness h(document);
        DayEntryDialog *dialog = h.openAddDialog();
        fill(dialog, {"", typed, "Typed title", "", ""});
        // The field takes each character as typed, letters included. The judgement comes when Save
        // is pressed, so the checks below really test the save and not a field that swallowed
        // keys.
        QCOMPARE(dialog->hoursField()->text(), typed);
        dialog->saveButton()->click();
        settle();

        if (!stored) {
            // Refused: the dialog stays open with every text, says what is expected at the field,
            // which has the focus, and nothing is written.
            QCOMPARE(h.stored(), documentText(document));
            QVERIFY(m_diagnostics.lines().isEmpty());
            // The same dialog object must still be there: a new one filled with the same texts
            // would have lost the cursor and the focus.
            QCOMPARE(h.page->entryDialog(), dialog);
            QVERIFY(dialog->isOpen());
            QCOMPARE(dialog->input(), (DayEntryInput{"", typed, "Typed title", "", ""}));
            QCOMPARE(dialog->hoursField()->validationMessage(), message);
            auto *label = dialog->findChild<QLabel *>(QStringLiteral("hoursFieldMessage"));
            QVERIFY(label && label->isVisible());
            QCOMPARE(label->text(), message);
            QCOMPARE(dialog->hoursField()->accessibleDescription(), message);
            QVERIFY(dialog->hoursField()->hasFocus());

            // Mended to a whole number, the same dialog saves, and the message is gone.
            dialog->hoursField()->setText(QStringLiteral("7"));
            // Checked before the second press: changing the text is enough to hide the message.
            QVERIFY(!label->isVisible());
            dialog->saveButton()->click();
            settle();
            QVERIFY(!h.page->entryDialog());
            QVERIFY(parsed(h.stored())["weeks"][1]["entries"][2]["hours"] == Json(7));
            return;
        }
        // The new record: next day number, the hours as an integer, every text as typed.
        Json expected = document;
        expected["weeks"][1]["entries"].push_back(Json{{"day", 3},
                                                       {"date", ""},
                                                       {"hours", *stored},
                                                       {"title", "Typed title"},
                                                       {"challenges", ""},
                                                       {"description", ""}});
        QCOMPARE(h.stored(), documentText(expected));
        QVERIFY(parsed(h.stored())["weeks"][1]["entries"][2]["hours"].is_number_integer());
    }

    void limitOfSevenEntries()
    {
        // Six entries: the seventh is added as day 7.
        {
            // The block ends the first harness, with its page, window and home, before the next
            // one is built. The save made in it leaves a "Saved Week 3" line, so init() is then
            // called by hand; otherwise the later check that nothing was saved would find that
            // line.
            Harness h(projectDocument(entries({1, 2, 3, 4, 5, 6})));
            // Saved with all fields empty: no field is required, and the entry still counts
            // towards the seven.
            h.openAddDialog()->saveButton()->click();
            settle();
            QCOMPARE(storedDays(parsed(h.stored())["weeks"][1]["entries"]),
                     (QList<int>{1, 2, 3, 4, 5, 6, 7}));
        }
        // Seven: "+" (or Ctrl+N) says so at once and opens no dialog to type an eighth into.
        init();
        const Json full = projectDocument(entries({1, 2, 3, 4, 5, 6, 7}));
        Harness h(full);
        QVERIFY(!h.openAddDialog());
        QCOMPARE(h.notice(), QStringLiteral("Maximum 7 days allowed"));
        QCOMPARE(NoticeBar::current(h.page)->duration(), 4000);
        QCOMPARE(h.page->cards().size(), 7);
        QCOMPARE(h.stored(), documentText(full));
        QVERIFY(m_diagnostics.lines().isEmpty());

        // Editing an entry of the full week still saves.
        DayEntryDialog *edit = h.openEditDialog(6);
        // Index 6 is the seventh entry. The limit holds for adding, so an edit in a full week
        // passes, and the entry keeps day 7.
        fill(edit, {"31-12-2025", "9", "Last", "", ""});
        edit->saveButton()->click();
        settle();
        Json expected = full;
        expected["weeks"][1]["entries"][6] =
            Json{{"day", 7},        {"date", "31-12-2025"}, {"hours", 9},
                 {"title", "Last"}, {"challenges", ""},     {"description", ""}};
        QCOMPARE(h.stored(), documentText(expected));
        QVERIFY(!h.page->entryDialog());
    }

    // The picker of a new entry opens near the week's work (its latest entry's date, whatever the
    // entries' order), months back as it may be; a week without entries opens it on today.
    void pickerOpensOnTheWeeksLatestDate()
    {
        // The latest date sits in the middle of the list and the last entry's date cannot be read.
        // Taking the first entry, the last entry or today would each give a date other than 14
        // June 2025.
        Json list = entries({1, 2, 3});
        list[0]["date"] = "12-06-2025";
        list[1]["date"] = "14-06-2025";
        list[2]["date"] = "not a date";
        Harness h(projectDocument(list));
        const ScopedClock clock(QDateTime(QDate(2026, 12, 9), QTime(10, 0)));
        DayEntryDialog *dialog = h.openAddDialog();
        QTest::mouseClick(dialog->dateField(), Qt::LeftButton);
        QVERIFY(DatePicker::current(h.page));
        QCOMPARE(DatePicker::current(h.page)->selectedDate(), QDate(2025, 6, 14));
        DatePicker::current(h.page)->cancelButton()->click();
        dialog->dismiss();
        settle();

        init();
        Harness empty(projectDocument(entries({})));
        QTest::mouseClick(empty.openAddDialog()->dateField(), Qt::LeftButton);
        QVERIFY(DatePicker::current(empty.page));
        // The clock set for the first page is still in force, so "today" is 9 December 2026 here
        // too.
        QCOMPARE(DatePicker::current(empty.page)->selectedDate(), QDate(2026, 12, 9));
    }

    // A full week's cards each take their full height, at the designed and the smallest window.
    void cardsNeverOverlap_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("960x600") << QSize(960, 600);
    }
    void cardsNeverOverlap()
    {
        QFETCH(QSize, size);
        Json list = entries({1, 2, 3, 4, 5, 6, 7});
        // An unbroken run of letters offers no blank to wrap at, which makes it a hard case for
        // working out the height of the card.
        list[3]["description"] = std::string(2000, 'x'); // one long card among them
        Harness h(projectDocument(list));
        // Resized after the load, so the layout has to be worked out again with the cards already
        // there. The short wait lets the resize and layout events run before the positions are
        // read.
        h.window.resize(size);
        QTest::qWait(20);
        settle();
        const QList<DayEntryCard *> cards = h.page->cards();
        QCOMPARE(cards.size(), 7);
        // A list of DayEntryCard pointers does not convert to a list of QWidget pointers, so a new
        // list is built from its range.
        quillmark::testing::checkRowsDoNotOverlap(QList<QWidget *>(cards.begin(), cards.end()));
    }

    void editKeepsDayAndPosition()
    {
        Json list = entries({1, 2, 3, 4, 5});
        list[2]["extra"] = "kept on edit"; // a member of others: it stays
        const Json document = projectDocument(list);
        Harness h(document);
        // Today is 9 January and the entry's date is 3 January, so the picker check below can tell
        // the two apart.
        const ScopedClock clock(QDateTime(QDate(2025, 1, 9), QTime(10, 0)));

        DayEntryDialog *dialog = h.openEditDialog(2);
        QCOMPARE(dialog->mode(), DayEntryDialog::Mode::Edit);
        QCOMPARE(dialog->title(), QStringLiteral("Edit Entry"));
        // Index 2 is entry C: hours 8 - 2 = 6, date "03-01-2025". The stored number appears as
        // plain text in the field.
        QCOMPARE(dialog->input(), (DayEntryInput{"03-01-2025", "6", "C", "Challenge C", "Work on C"}));
        // Every single-line field opens on the start of its text, so a long one shows its first words.
        for (ModernField *field :
             {dialog->dateField(), dialog->hoursField(), dialog->taskTitleField(), dialog->challengesField()})
            QCOMPARE(field->cursorPosition(), 0);

        // The picker opens on the entry's date; cancelling it keeps the text.
        QTest::mouseClick(dialog->dateField(), Qt::LeftButton);
        QCOMPARE(DatePicker::current(h.page)->selectedDate(), QDate(2025, 1, 3));
        DatePicker::current(h.page)->cancelButton()->click();
        QCOMPARE(dialog->dateField()->text(), QStringLiteral("03-01-2025"));

        fill(dialog, {"25-12-2030", "4", "C edited", "", "New text"});
        dialog->saveButton()->click();
        settle();

        Json expected = document;
        // The day stays 3, the emptied "challenges" is stored as an empty string rather than
        // dropped, and "extra" keeps its place at the end. Since bytes are compared, a save that
        // moved the foreign key would fail as well.
        expected["weeks"][1]["entries"][2] = Json{{"day", 3},
                                                  {"date", "25-12-2030"},
                                                  {"hours", 4},
                                                  {"title", "C edited"},
                                                  {"challenges", ""},
                                                  {"description", "New text"},
                                                  {"extra", "kept on edit"}};
        QCOMPARE(h.stored(), documentText(expected));
        QCOMPARE(h.page->cards().at(2)->texts().title, QStringLiteral("C edited"));
        // The card that was edited has the focus again.
        QVERIFY(h.page->cards().at(2)->hasFocus());
    }

    void editHandWrittenEntry()
    {
        // "hours" 7.5 is shown as written and, left as shown while the title is edited, written
        // back as 7.5; the record's "day" is kept whatever it is, and an element that is no record
        // stays as it was.
        Json list = Json::array({Json{{"day", 4}, {"hours", 7.5}, {"title", "Kept"}}, "not a record"});
        const Json document = projectDocument(list);
        Harness h(document);
        DayEntryDialog *dialog = h.openEditDialog(0);
        QCOMPARE(dialog->input(), (DayEntryInput{"", "7.5", "Kept", "", ""}));
        // Sets the title alone and does not use fill(), which would retype the hours. The point is
        // that hours left untouched are not held to the whole-number rule.
        dialog->taskTitleField()->setText(QStringLiteral("Renamed"));
        dialog->saveButton()->click();
        settle();
        Json expected = document;
        // The keys the entry lacked are written as empty strings, in the order of a new entry. Day
        // 4 stays although the entry is first in the list: an edit does not renumber, a delete
        // does.
        expected["weeks"][1]["entries"][0] =
            Json{{"day", 4},           {"date", ""},       {"hours", 7.5},
                 {"title", "Renamed"}, {"challenges", ""}, {"description", ""}};
        QCOMPARE(h.stored(), documentText(expected));

        // Another fraction typed over it is refused like any text that is not whole.
        dialog = h.openEditDialog(0);
        // The exception covers the stored value as it was shown, not fractions in general. 7.25
        // differs from the stored 7.5, so it is judged like newly typed hours.
        dialog->hoursField()->setText(QStringLiteral("7.25"));
        dialog->saveButton()->click();
        settle();
        QVERIFY(dialog->isOpen());
        QCOMPARE(dialog->hoursField()->validationMessage(), hoursExpectedMessage());
        QCOMPARE(h.stored(), documentText(expected));
    }

    void deleteRenumbers_data()
    {
        QTest::addColumn<QList<int>>("days");
        QTest::addColumn<int>("index");
        QTest::addColumn<QList<int>>("kept"); // positions, in the list before, of the entries left
        QTest::newRow("second of three") << QList<int>{1, 2, 3} << 1 << QList<int>{0, 2};
        // The question names the stored number, "Day 4", and not the position. After the delete,
        // the entry with day 7 becomes day 1 and the one with day 9 becomes day 2.
        QTest::newRow("first of hand-numbered 4, 7, 9") << QList<int>{4, 7, 9} << 0 << QList<int>{1, 2};
        QTest::newRow("last of three") << QList<int>{1, 2, 3} << 2 << QList<int>{0, 1};
        QTest::newRow("the only one") << QList<int>{1} << 0 << QList<int>{};
    }
    void deleteRenumbers()
    {
        QFETCH(QList<int>, days);
        QFETCH(int, index);
        QFETCH(QList<int>, kept);
        const Json document = projectDocument(entries(days));
        Harness h(document);

        ConfirmDialog *confirm = h.askDelete(index);
        QVERIFY(confirm);
        QCOMPARE(confirm->title(), QStringLiteral("Delete Day"));
        QCOMPARE(confirm->message(),
                 QStringLiteral("Are you sure you want to delete Day %1?").arg(days.at(index)));
        confirm->deleteButton()->click();
        settle();

        // Each entry left keeps its values and gets its 1-based position as "day".
        Json expected = document;
        // An explicit array, so that deleting the only entry is expected to leave `[]` and not
        // `null`.
        Json left = Json::array();
        for (int position : kept) {
            Json record = document["weeks"][1]["entries"][std::size_t(position)];
            // `left` does not hold this record yet, so its size plus one is the new 1-based
            // position. Assigning to an existing key leaves it where it stands among the keys, as
            // the byte comparison needs.
            record["day"] = left.size() + 1;
            left.push_back(record);
        }
        expected["weeks"][1]["entries"] = left;
        QCOMPARE(h.stored(), documentText(expected));
        QCOMPARE(h.page->cards().size(), kept.size());
        QCOMPARE(m_diagnostics.lines(), QStringList{QStringLiteral("Saved Week 3")});
    }

    void dismissingWritesNothing_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("how");
        for (const char *dialog : {"add", "edit", "details", "delete"}) {
            // Each of the four dialogs is left in both ways. Cancel has a row of its own because,
            // of the four, the test presses a cancel button on the delete confirmation alone.
            QTest::addRow("%s, click outside", dialog) << dialog << "outside";
            QTest::addRow("%s, Esc", dialog) << dialog << "escape";
        }
        QTest::newRow("delete, Cancel") << "delete"
                                        << "cancel";
    }
    void dismissingWritesNothing()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, how);
        const Json document = projectDocument(entries({1, 2}));
        Harness h(document);

        ModalOverlay *overlay = nullptr;
        if (dialog == QLatin1String("add") || dialog == QLatin1String("edit")) {
            DayEntryDialog *entryDialog =
                dialog == QLatin1String("add") ? h.openAddDialog() : h.openEditDialog(1);
            fill(entryDialog, {"01-01-2030", "3", "Typed", "Typed", "Typed"});
            overlay = entryDialog;
        } else if (dialog == QLatin1String("details")) {
            buttonNamed(h.page, QStringLiteral("Edit week details"))->click();
            QTest::keyClicks(h.page->detailsDialog()->titleField(), QStringLiteral(" typed"));
            overlay = h.page->detailsDialog();
        } else {
            overlay = h.askDelete(0);
        }
        QVERIFY(overlay && overlay->isOpen());
        // The overlay receives the click. The point (5, 5), near its top left corner, lies beside
        // the dialog shown on it, so the press counts as one outside.
        if (how == QLatin1String("outside"))
            QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(5, 5));
        else if (how == QLatin1String("escape"))
            pressKey(Qt::Key_Escape);
        else
            ConfirmDialog::current(h.page)->cancelButton()->click();
        settle();
        // A dialog with typed text asks first; the answer here is "Discard".
        if (dialog != QLatin1String("delete")) {
            // The question is a ConfirmDialog too, so its "Discard" is reached through
            // deleteButton(). The object name makes sure that this is the question about typed
            // text and not a delete confirmation.
            ConfirmDialog *question = ConfirmDialog::current(h.page);
            QVERIFY(question && question->objectName() == QLatin1String("discardQuestion"));
            question->deleteButton()->click();
            settle();
        }

        // Nothing may be left on top of the page, neither the question nor the dialog beneath it.
        QVERIFY(!ModalOverlay::topmost(h.page));
        QCOMPARE(h.stored(), documentText(document));
        QVERIFY(m_diagnostics.lines().isEmpty());
        QCOMPARE(h.page->cards().size(), 2);
        QCOMPARE(h.page->title(), QStringLiteral("Week 3 - Onboarding"));

        // Reopening starts from the stored values, not from what was typed.
        if (dialog == QLatin1String("add")) {
            QCOMPARE(h.openAddDialog()->input(), DayEntryInput());
        } else if (dialog == QLatin1String("edit")) {
            QCOMPARE(h.openEditDialog(1)->input().title, QStringLiteral("B"));
        } else if (dialog == QLatin1String("details")) {
            buttonNamed(h.page, QStringLiteral("Edit week details"))->click();
            QCOMPARE(h.page->detailsDialog()->weekTitle(), QStringLiteral("Onboarding"));
        }
    }

    void weekDetails_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("bar");
        QTest::newRow("title and summary with line breaks") << "Kickoff"
                                                            << "Line one\nLine two"
                                                            << "Week 3 - Kickoff";
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "Week 3";
        // What is stored and what is shown differ here: the three blanks go into the file as
        // typed, while the bar treats the title as empty.
        QTest::newRow("blanks only, stored with its blanks") << "   "
                                                             << "s"
                                                             << "Week 3";
        QTest::newRow("blanks around") << " Padded  "
                                       << ""
                                       << "Week 3 -  Padded  ";
    }
    void weekDetails()
    {
        QFETCH(QString, title);
        QFETCH(QString, summary);
        QFETCH(QString, bar);
        const Json document = projectDocument(entries({1}));
        Harness h(document);

        h.page->editWeekButton()->click();
        WeekDetailsDialog *dialog = h.page->detailsDialog();
        QVERIFY(dialog && dialog->isOpen());
        QCOMPARE(dialog->title(), QStringLiteral("Week Details"));
        QCOMPARE(dialog->weekTitle(), QStringLiteral("Onboarding"));
        QCOMPARE(dialog->weekSummary(), QStringLiteral("Getting started"));
        dialog->titleField()->clear();
        QTest::keyClicks(dialog->titleField(), title);
        dialog->summaryField()->clear();
        // Typed with Return between the lines, so the test also shows that Return in the summary
        // adds a line break and does not save the dialog.
        typeText(dialog->summaryField(), summary);
        dialog->saveButton()->click();
        settle();

        Json expected = document;
        expected["weeks"][1]["title"] = title.toStdString();
        expected["weeks"][1]["weekSummary"] = summary.toStdString();
        QCOMPARE(h.stored(), documentText(expected));
        QCOMPARE(h.page->title(), bar);
        QVERIFY(!h.page->detailsDialog());
    }

    void weekDetailsSaveWithoutChangeWrites()
    {
        // Stored without indentation: only a real write gives it the two-blank form.
        const Json document = projectDocument(entries({1}));
        Harness h(std::optional<QByteArray>(QByteArray::fromStdString(document.dump())), 3);
        h.page->editWeekButton()->click();
        h.page->detailsDialog()->saveButton()->click();
        settle();
        QCOMPARE(h.stored(), documentText(document));
        QCOMPARE(m_diagnostics.lines(), QStringList{QStringLiteral("Saved Week 3")});
    }

    void duplicateWeekNumbers()
    {
        Json document = projectDocument(entries({1}));
        // The document now has two weeks with number 3, at index 1 and index 2. Both loading and
        // saving must settle on the first one: the page shows its one entry, and the new entry
        // goes into it as day 2. Had the save picked the second, the entry would have become day 3
        // there.
        document["weeks"].push_back(week(3, "Second week 3", "", entries({1, 2})));
        Harness h(document);
        QCOMPARE(h.page->title(), QStringLiteral("Week 3 - Onboarding"));
        QCOMPARE(h.page->cards().size(), 1);
        h.openAddDialog()->saveButton()->click();
        settle();
        Json expected = document;
        expected["weeks"][1]["entries"].push_back(Json{
            {"day", 2}, {"date", ""}, {"hours", 0}, {"title", ""}, {"challenges", ""}, {"description", ""}});
        QCOMPARE(h.stored(), documentText(expected));
    }

    // The document is damaged after the page has loaded it, while a filled dialog is open. Each
    // row must give the same outcome: a notice, the dialog still open with its texts, the cards as
    // before, and the damaged file untouched. After the document is put back, the same dialog must
    // be able to save.
    void failedSaveChangesNothing_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("document removed") << "removed";
        QTest::newRow("a folder in its place") << "folder";
        QTest::newRow("not JSON") << "notJson";
        QTest::newRow("week gone") << "weekGone";
        QTest::newRow("stored title of another type") << "wrongType";
#ifdef QUILLMARK_HOLD_FILE_PROGRAM
        // Windows: another program (a sync client, an editor) holds the document open for longer
        // than the save's retries.
        QTest::newRow("held by another program") << "held";
#endif
    }
    void failedSaveChangesNothing()
    {
        QFETCH(QString, damage);
        const Json document = projectDocument(entries({1, 2}));
        Harness h(document);
        DayEntryDialog *dialog = h.openAddDialog();
        const DayEntryInput typed{"05-03-2024", "6", "Retry me", "", "Text"};
        fill(dialog, typed);

        QByteArray damaged;
        // Removed in each row first, and then each kind of damage puts its own thing in its place.
        // The row "removed" stops here.
        QFile::remove(h.path);
        if (damage == QLatin1String("folder")) {
            // Creates a directory under the document's own name, so the path exists but cannot be
            // read as a file.
            QVERIFY(QDir().mkpath(h.path));
        } else if (damage == QLatin1String("notJson")) {
            damaged = "{ \"weeks\": [";
        } else if (damage == QLatin1String("weekGone")) {
            Json gone = document;
            // Index 1 is week 3, the page's week. The document stays valid JSON with week 1 in it,
            // but there is no longer a week to add the entry to.
            gone["weeks"].erase(1);
            damaged = documentText(gone);
        } else if (damage == QLatin1String("wrongType")) {
            Json wrong = document;
            wrong["weeks"][1]["title"] = 5;
            damaged = documentText(wrong);
        } else if (damage == QLatin1String("held")) {
            // The content is intact in this row; what makes the save fail is the other program's
            // hold on the file.
            damaged = documentText(document);
        }
        // `damaged` is empty for the rows "removed" and "folder", which have no file to write. The
        // check after the save uses the same test to choose between comparing bytes and making
        // sure that no file has appeared.
        if (!damaged.isEmpty())
            QVERIFY(writeBytes(h.path, damaged));
#ifdef QUILLMARK_HOLD_FILE_PROGRAM
        std::unique_ptr<testing::HeldFile> held;
        if (damage == QLatin1String("held")) {
            // Taken after the bytes are written, so that the hold meets the page's save and not
            // the test's own preparation.
            held = std::make_unique<testing::HeldFile>(h.path, 30000);
            QVERIFY(held->held());
        }
#endif

        dialog->saveButton()->click();
        settle();
        QVERIFY2(h.notice().startsWith(QStringLiteral("Could not save the week: ")), qPrintable(h.notice()));
        QCOMPARE(NoticeBar::current(h.page)->duration(), 4000);
        QVERIFY(dialog->isOpen());
        QCOMPARE(dialog->input(), typed);
        QCOMPARE(h.page->cards().size(), 2);
        QVERIFY(m_diagnostics.lines().isEmpty());
        if (!damaged.isEmpty())
            QCOMPARE(h.stored(), damaged);
        else
            QVERIFY(!QFileInfo(h.path).isFile());

            // Once the document is back, a second press adds the entry once.
#ifdef QUILLMARK_HOLD_FILE_PROGRAM
        held.reset();
#endif
        // One of the two calls clears whatever the row left behind: the first a folder, the second
        // a file. Each does nothing harmful where it does not apply. The folder has to go first,
        // since no file can be written under its name while it exists.
        QDir(h.path).removeRecursively();
        QFile::remove(h.path);
        QVERIFY(writeBytes(h.path, documentText(document)));
        dialog->saveButton()->click();
        settle();
        Json expected = document;
        // Day 3 follows the two entries in the document. Just one new record is expected, so the
        // failed first press must not have left an entry waiting to be added as well.
        expected["weeks"][1]["entries"].push_back(dayEntryRecord(3, typed));
        QCOMPARE(h.stored(), documentText(expected));
        QCOMPARE(h.page->cards().size(), 3);
        QVERIFY(!h.page->entryDialog());
    }

    void secondPressWhileSavingAddsOnce()
    {
        const Json document = projectDocument(entries({1}));
        Harness h(document);
        DayEntryDialog *dialog = h.openAddDialog();
        // No events run between the two presses, so the second comes before the page can have
        // learned the result of the first. Two additions would give the days 1, 2, 3 instead of 1,
        // 2.
        dialog->saveButton()->click();
        dialog->saveButton()->click();
        settle();
        QCOMPARE(storedDays(parsed(h.stored())["weeks"][1]["entries"]), (QList<int>{1, 2}));
        QCOMPARE(m_diagnostics.lines(), QStringList{QStringLiteral("Saved Week 3")});

        // The same for a delete asked twice before the first is written.
        h.page->deleteEntry(0);
        // Called directly, without the confirmation. If both calls counted, the second would
        // remove the entry that had moved up to index 0 and leave the week empty. Expected is one
        // entry, the former day 2 renumbered to 1.
        h.page->deleteEntry(0);
        settle();
        QCOMPARE(storedDays(parsed(h.stored())["weeks"][1]["entries"]), (QList<int>{1}));
    }

    void keyboard()
    {
        Harness h(projectDocument(entries({1, 2})));
        // A card has the focus, which shows that Ctrl+N works from inside the list and not just
        // from the page itself.
        h.page->cards().at(1)->setFocus();
        pressKey(Qt::Key_N, Qt::ControlModifier);
        QVERIFY(h.page->entryDialog() && h.page->entryDialog()->isOpen());
        QCOMPARE(h.page->entryDialog()->mode(), DayEntryDialog::Mode::Add);
        // Nothing was typed, so Esc closes the dialog at once. With typed text the question about
        // discarding would come first, as dismissingWritesNothing() shows.
        pressKey(Qt::Key_Escape);
        settle();
        QVERIFY(!h.page->entryDialog());

        // Delete on a focused card asks about that card.
        h.page->cards().at(1)->setFocus();
        pressKey(Qt::Key_Delete);
        QVERIFY(ConfirmDialog::current(h.page));
        QCOMPARE(ConfirmDialog::current(h.page)->message(),
                 QStringLiteral("Are you sure you want to delete Day 2?"));
    }

    // Another program writes the document between the page's read and its save (held at the save's
    // own read): the user's change goes into the new copy where its entry is still as the user saw
    // it, and the other program's change stays; where that entry was changed too, nothing is
    // written and the page shows the new copy.
    void anotherProgramsWriteIsKept_data()
    {
        QTest::addColumn<QString>("action"); // edit B, delete B, add, title
        QTest::addColumn<QString>("other");  // what the other program changes
        QTest::addColumn<bool>("refused");

        QTest::newRow("edit B, C changed") << "edit"
                                           << "C" << false;
        // B moves from index 1 to index 0 in their copy. The edit must find its entry by what the
        // user saw and not by the old index, which now holds C.
        QTest::newRow("edit B, A deleted") << "edit"
                                           << "delete A" << false;
        QTest::newRow("edit B, B changed") << "edit"
                                           << "B" << true;
        QTest::newRow("delete B, C changed") << "delete"
                                             << "C" << false;
        QTest::newRow("delete B, B changed") << "delete"
                                             << "B" << true;
        QTest::newRow("add, C changed") << "add"
                                        << "C" << false;
        QTest::newRow("title, C changed") << "title"
                                          << "C" << false;
        // A title is judged like an entry: when the value being replaced was changed by them, the
        // save is refused, while a change to entry C does not stand in its way.
        QTest::newRow("title, title changed") << "title"
                                              << "title" << true;
    }
    void anotherProgramsWriteIsKept()
    {
        QFETCH(QString, action);
        QFETCH(QString, other);
        QFETCH(bool, refused);

        const Json document = projectDocument(entries({1, 2, 3}));
        Harness h(document);
        Json theirs = document;
        // A reference into `theirs`, so the changes made through it end up in the document that is
        // written later.
        Json &list = theirs["weeks"][1]["entries"];
        if (other == QLatin1String("C"))
            list[2]["title"] = "C by them";
        else if (other == QLatin1String("B"))
            list[1]["title"] = "B by them";
        else if (other == QLatin1String("delete A"))
            list.erase(0);
        else
            theirs["weeks"][1]["title"] = "Their title";

        testing::SlowFolder folder;
        // Set before Save is pressed and after the harness has finished loading, so the read that
        // gets held is the save's own.
        folder.hold(FileOperation::Read);
        DayEntryInput typed{
            QStringLiteral("05-01-2025"), QStringLiteral("6"), QStringLiteral("Mine"), {}, {}};
        if (action == QLatin1String("edit")) {
            DayEntryDialog *dialog = h.openEditDialog(1);
            fill(dialog, typed);
            dialog->saveButton()->click();
        } else if (action == QLatin1String("delete")) {
            h.askDelete(1)->deleteButton()->click();
        } else if (action == QLatin1String("add")) {
            DayEntryDialog *dialog = h.openAddDialog();
            fill(dialog, typed);
            dialog->saveButton()->click();
        } else {
            h.page->editWeekTitle();
            WeekDetailsDialog *dialog = h.page->detailsDialog();
            dialog->titleField()->clear();
            QTest::keyClicks(dialog->titleField(), QStringLiteral("Mine"));
            dialog->saveButton()->click();
        }
        // The order makes the conflict certain: the save is waiting at its read, their document is
        // written, and then the read goes on and finds their copy. Writing without waiting for the
        // hold would leave the outcome to timing.
        QVERIFY(folder.waitUntilHeld());
        QVERIFY(writeBytes(h.path, documentText(theirs)));
        folder.openAll();
        // A refused save makes the page show the new copy, so the test waits for both the end of
        // the save and a loaded page before it looks at anything.
        QTRY_VERIFY(!h.page->isSaving() && h.page->isLoaded());
        settle();

        // The user is told in both cases, also when the change could be merged.
        QVERIFY2(h.notice().contains(QStringLiteral("changed by another program")), qPrintable(h.notice()));
        if (refused) {
            QCOMPARE(h.stored(), documentText(theirs));
        } else {
            Json expected = theirs;
            Json &week = expected["weeks"][1];
            Json &kept = week["entries"];
            // Where B stands in their copy: index 0 once A is gone, otherwise 1.
            const std::size_t b = other == QLatin1String("delete A") ? 0 : 1;
            if (action == QLatin1String("edit")) {
                // The day is taken from their record. After "delete A", B stands at index 0 but
                // still has day 2, and an edit must leave that number alone. entry() derives
                // "challenges" and "description" from the title, so both are emptied afterwards to
                // match what was typed.
                Json record = entry(kept[b]["day"], "05-01-2025", 6, "Mine");
                record["challenges"] = "";
                record["description"] = "";
                kept[b] = record;
            } else if (action == QLatin1String("delete")) {
                kept.erase(b);
                // A delete renumbers their list as it is now: with B gone, A and the changed C
                // become days 1 and 2.
                for (std::size_t i = 0; i < kept.size(); ++i)
                    kept[i]["day"] = i + 1;
            } else if (action == QLatin1String("add")) {
                // Their list has three entries, so the added one gets day 4.
                Json record = entry(kept.size() + 1, "05-01-2025", 6, "Mine");
                record["challenges"] = "";
                record["description"] = "";
                kept.push_back(record);
            } else {
                week["title"] = "Mine";
            }
            QCOMPARE(h.stored(), documentText(expected));
        }
        // The page shows what is stored now.
        const Json stored = parsed(h.stored());
        // Compared with the file as read back and not with `expected`, so this one check serves
        // the refused rows and the merged rows alike.
        QCOMPARE(h.page->cards().size(), qsizetype(stored["weeks"][1]["entries"].size()));
        QCOMPARE(h.page->title(),
                 WeekDetailPage::titleText(
                     3, QString::fromStdString(stored["weeks"][1]["title"].get<std::string>())));
    }

    // The entry being edited was deleted by another program meanwhile: the save is refused, and the
    // dialog closes with a notice rather than staying open on the entry that moved into its place.
    void refusedEditOfAnEntryDeletedElsewhere()
    {
        const Json document = projectDocument(entries({1, 2, 3}));
        Harness h(document);
        Json theirs = document;
        // C now stands at index 1, the place the dialog was opened on. A save that went by the
        // index alone would overwrite C.
        theirs["weeks"][1]["entries"].erase(1);

        testing::SlowFolder folder;
        folder.hold(FileOperation::Read);
        // A QPointer turns null when the dialog is deleted. Since the refused save closes the
        // dialog and settle() runs deferred deletes, a plain pointer could be left dangling at the
        // check below.
        QPointer<DayEntryDialog> dialog = h.openEditDialog(1);
        fill(dialog, DayEntryInput{
                         QStringLiteral("05-01-2025"), QStringLiteral("6"), QStringLiteral("Mine"), {}, {}});
        dialog->saveButton()->click();
        QVERIFY(folder.waitUntilHeld());
        QVERIFY(writeBytes(h.path, documentText(theirs)));
        folder.openAll();
        QTRY_VERIFY(!h.page->isSaving() && h.page->isLoaded());
        settle();

        QCOMPARE(h.stored(), documentText(theirs));
        QVERIFY(!dialog || !dialog->isOpen());
        QVERIFY2(h.notice().contains(QStringLiteral("deleted meanwhile")), qPrintable(h.notice()));
        QCOMPARE(h.page->cards().size(), 2);
    }

    // Another program writes the document while the page shows it: with a dialog open the page
    // keeps what the user is editing on; with no edit held it shows the new copy by itself.
    void showsAnotherProgramsWrite()
    {
        Harness h(projectDocument(entries({1, 2})));
        Json theirs = projectDocument(entries({1, 2, 3}));
        DayEntryDialog *dialog = h.openAddDialog();
        QVERIFY(dialog);
        QVERIFY(writeBytes(h.path, documentText(theirs)));
        // Nothing is meant to happen here, so there is no condition to poll for. The wait gives
        // the page time to notice the write, and the count of cards must still be the old one
        // afterwards.
        QTest::qWait(600);
        settle();
        QCOMPARE(h.page->cards().size(), 2);
        // Closed without saving: now the page shows it.
        dialog->dismiss();
        QTRY_COMPARE(h.page->cards().size(), 3);

        theirs["weeks"][1]["title"] = "Renamed";
        QVERIFY(writeBytes(h.path, documentText(theirs)));
        // Also needed for the next step: the delete has to start from the renamed copy. If the
        // page still held the older one, the notice about another program could appear for a good
        // reason.
        QTRY_COMPARE(h.page->title(), QStringLiteral("Week 3 - Renamed"));
        // Its own save does not read it back as another program's write: the copy stays current.
        h.askDelete(2)->deleteButton()->click();
        settle();
        // Gives a mistaken reload time to show itself before the cards and the notice are checked.
        QTest::qWait(400);
        settle();
        QCOMPARE(h.page->cards().size(), 2);
        QVERIFY(!h.notice().contains(QStringLiteral("another program")));
    }

private:
    // Kept for the whole run and shared by all tests. A completed save adds "Saved Week 3", so an
    // empty list serves as proof that no save went through.
    testing::DiagnosticLines m_diagnostics;
};

// The test class is declared in this .cpp file, so the moc output has to be included after it.
// Without that include the class's meta-object would be undefined at link time.
QUILLMARK_WIDGET_TEST_MAIN(TestWeekDetailPage)
#include "test_week_detail_page.moc"
