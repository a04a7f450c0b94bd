// The report preview page: the spinner until a document is loaded, the sheet's texts in report
// order with their on-screen styles, and "Save PDF" writing a real PDF into the exports folder with
// its notice, including saves that fail and saves that end after the page was left.

#include "core/file_access.h"
#include "core/file_replace.h"
#include "page_test_support.h"
#include "report/pdf_reader.h"
#include "support/temporary_home.h"
#include "support/test_main.h"
#include "ui/app/main_window.h"
#include "ui/navigation/page_stack.h"
#include "ui/preview/pdf_preview_page.h"
#include "ui/preview/preview_day_card.h"
#include "ui/preview/report_sheet.h"
#include "ui/preview/sheet_paragraph.h"
#include "ui/preview/sheet_text.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/floating_button.h"
#include "ui/widgets/notice_bar.h"
#include "ui/widgets/progress_spinner.h"
#include "ui/widgets/row_list.h"
#include "ui/widgets/show_in_folder.h"
#include "ui/widgets/toggle_row.h"
#include "ui/widgets/toggle_switch.h"
#include "ui/worklog/project_detail_page.h"
#include "ui/worklog/project_settings_dialog.h"

#include <QApplication>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>
#include <atomic>
#include <nlohmann/json.hpp>

using namespace quillmark;
using namespace quillmark::testing;

namespace {

// Weeks stored out of order, a titled and an untitled week, a week without entries, and entries
// that exercise every default of a day card.
using Json = nlohmann::ordered_json;

// Weeks stored out of order, a titled and an untitled week, a week without entries, and entries
// that exercise every default of a day card.
const QByteArray projectDocument = R"({
  "projectName": "Summer Internship",
  "weeks": [
    {"week": 3, "title": "Site work", "weekSummary": "Poured the slab.", "entries": [
      {"day": 1, "date": "31-02-2024", "hours": 8, "title": "Formwork", "challenges": "Rain",
       "description": "Set up the forms.\nChecked levels."}
    ]},
    {"week": 1, "weekSummary": "", "entries": [
      {"day": 1, "title": "", "challenges": "", "description": ""},
      {"day": 2, "date": "", "hours": 0}
    ]},
    {"week": 2, "title": "Empty", "entries": []}
  ],
  "settings": {
    "companyName": "Skyline Constructions", "studentName": "Aarav Mehta",
    "collegeName": "Institute of Technology", "internshipRole": "Intern",
    "startDate": "06-01-2025", "endDate": "28-03-2025", "guideName": "Dr. Priya Nair",
    "title": "Internship at Skyline"
  }
})";

// Flat list compared one to one with sheetTexts(). A header paragraph is a single text with its
// label and value split by a newline, and a day card gives seven texts in a row, from its day line
// to its description. 31 February 2024 counts on past the 29th to 2 March, a Saturday, while the
// date is printed as stored. An empty title leaves "Task: " bare and an absent one gives "Task:
// -", but challenges and description show "-" in both cases.
const QStringList expectedSheet = {
    "Daily Work Report - Internship at Skyline",
    "Student Name\nAarav Mehta",
    "Company Name\nSkyline Constructions",
    "Role : \nIntern",
    "Duration : \n06-01-2025 - 28-03-2025",
    "College Name\nInstitute of Technology",
    "Guide Name\nDr. Priya Nair",
    "Quillmark",
    // week 3 first, as stored
    "Week 3  -  Task: Site work",
    "Day 1 | Saturday , 31-02-2024",
    "8 hrs",
    "Task: Formwork",
    "Challenges",
    "Rain",
    "Description",
    "Set up the forms.\nChecked levels.",
    "Week Summary : ",
    "Poured the slab.",
    // untitled week; an absent date, hours and texts, then an empty date and zero hours
    "Week 1",
    "Day 1 |  , -",
    "- hrs",
    "Task: ",
    "Challenges",
    "-",
    "Description",
    "-",
    "Day 2 |  , ",
    "0 hrs",
    "Task: -",
    "Challenges",
    "-",
    "Description",
    "-",
    "Week Summary : ",
    "",
    // a week without entries keeps its block
    "Week 2  -  Task: Empty",
    "Week Summary : ",
    "",
};

// The texts of the sheet in reading order: the paragraphs shown as widgets of their own and the
// parts of each day card.
QStringList sheetTexts(const ReportSheet *sheet)
{
    QStringList texts;
    // findChildren() walks the object tree depth first in child order, so this is reading order as
    // long as the sheet creates its widgets from top to bottom. A card hands over its parts
    // through texts(), at the place where the card itself stands.
    for (const QWidget *widget : sheet->findChildren<QWidget *>()) {
        if (const auto *text = qobject_cast<const SheetText *>(widget))
            texts << text->text();
        else if (const auto *card = qobject_cast<const PreviewDayCard *>(widget))
            texts << card->texts();
    }
    return texts;
}

// The styled pieces of the first paragraph on the sheet that shows `text`.
QList<SheetTextRun> runsOf(const ReportSheet *sheet, const QString &text)
{
    // The first match wins, which matters for texts that repeat: "Week Summary : " occurs once per
    // week and "Challenges" once per card, so the styles checked for them are those of the first
    // week and the first card.
    for (const QWidget *widget : sheet->findChildren<QWidget *>()) {
        if (const auto *paragraph = qobject_cast<const SheetText *>(widget)) {
            if (paragraph->text() == text)
                return paragraph->runs();
        } else if (const auto *card = qobject_cast<const PreviewDayCard *>(widget)) {
            // Walks the card's parts by number, which relies on DayText and Description being the
            // two ends of an unbroken range of enum values. A part added outside that range would
            // not be searched.
            for (int part = PreviewDayCard::DayText; part <= PreviewDayCard::Description; ++part) {
                if (card->part(PreviewDayCard::Part(part)).text() == text)
                    return card->part(PreviewDayCard::Part(part)).runs();
            }
        }
    }
    // An unknown text gives an empty list, not a failure, so a caller has to check the size before
    // it indexes.
    return {};
}

// The lines of each page of the PDF at `path`, as a PDF reader extracts them.
QList<QStringList> pdfPages(const QString &path)
{
    // The written file is parsed again and compared as text per page, so the tests do not depend
    // on the exact bytes of the PDF.
    return PdfFile(readBytes(path)).pageLines();
}

// The lines of all pages of the PDF at `path`.
QStringList pdfLines(const QString &path)
{
    QStringList lines;
    // Page boundaries are lost here; a test that cares about the number of pages uses pdfPages()
    // itself.
    for (const QStringList &page : pdfPages(path))
        lines += page;
    return lines;
}

} // namespace

class TestPdfPreviewPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }

    void init()
    {
        // The home comes before the window, so that whatever the window reads or writes from its
        // start on lands in the temporary folders.
        m_home = std::make_unique<TemporaryHome>();
        m_window = std::make_unique<MainWindow>();
        // A fixed size gives the layout tests a known width to wrap in, and the window has to be
        // shown because isVisible() is false for children of a hidden window.
        m_window->resize(1000, 800);
        m_window->show();
        drainFileQueue();
    }

    void cleanup()
    {
        // The window goes first and the queue is drained while the home still exists; with the
        // home removed earlier, a save still waiting would run against a folder that is gone.
        m_window.reset();
        drainFileQueue();
        m_home.reset();
    }

    void spinnerUntilTheDocumentIsLoaded()
    {
        writeProject();
        // Built by hand and not with open(), which drains the queue and would skip the waiting
        // state this test looks at.
        auto *page = new PdfPreviewPage(QStringLiteral("Summer Internship"));
        m_window->pageStack()->push(page);
        QCOMPARE(page->title(), QStringLiteral("PDF Preview"));
        QVERIFY(page->spinner()->isVisible());
        QVERIFY(page->spinner()->isSpinning());
        // The sheet does not exist at all before the load, so code that uses sheet() has to allow
        // for null.
        QVERIFY(!page->sheet());
        QVERIFY(page->saveButton()->isVisible());
        // No report is written before the document's read has arrived.
        QVERIFY(!page->saveButton()->isEnabled());
        QCOMPARE(page->saveButton()->label(), QStringLiteral("Save PDF"));
        QCOMPARE(page->saveButton()->glyph(), Glyph::Save);

        // Lets the queued read finish and reach the page, which swaps the spinner for the sheet
        // and enables saving.
        drainFileQueue();
        QVERIFY(page->saveButton()->isEnabled());
        QVERIFY(page->hasProject());
        QVERIFY(page->sheet() && page->sheet()->isVisible());
        QVERIFY(!page->spinner()->isVisible());
        QVERIFY(!page->spinner()->isSpinning());
        QVERIFY(page->saveButton()->isVisible());
    }

    void sheetShowsTheReportInOrder()
    {
        writeProject();
        PdfPreviewPage *page = open(QStringLiteral("Summer Internship"));
        QCOMPARE(sheetTexts(page->sheet()), expectedSheet);
        // One card from week 3, two from week 1 and none from week 2, whose entry list is empty.
        QCOMPARE(page->sheet()->findChildren<PreviewDayCard *>().size(), 3);
    }

    void sheetStyles_data()
    {
        QTest::addColumn<QString>("text");
        // Index of the styled piece within the paragraph. In "Role : \nIntern" piece 0 is the grey
        // label and piece 1 the black value, which is why that text has two rows.
        QTest::addColumn<int>("run");
        QTest::addColumn<qreal>("size");
        QTest::addColumn<int>("weight");
        QTest::addColumn<QColor>("color");
        // The colours are written out here and not taken from the theme, so a change of the
        // theme's palette shows up as a failure.
        const QColor blue(0x21, 0x96, 0xF3);
        const QColor grey(0x9E, 0x9E, 0x9E);
        const QColor black(Qt::black);
        QTest::newRow("title") << "Daily Work Report - Internship at Skyline" << 0 << 42.0 << int(QFont::Bold)
                               << blue;
        QTest::newRow("header label") << "Role : \nIntern" << 0 << 22.0 << int(QFont::Normal) << grey;
        QTest::newRow("header value") << "Role : \nIntern" << 1 << 23.0 << int(QFont::DemiBold) << black;
        QTest::newRow("dates") << "Duration : \n06-01-2025 - 28-03-2025" << 1 << 23.0 << int(QFont::DemiBold)
                               << black;
        QTest::newRow("heading") << "Quillmark" << 0 << 22.0 << int(QFont::Bold) << black;
        QTest::newRow("week heading")
            << "Week 3  -  Task: Site work" << 0 << 22.0 << int(QFont::Bold) << blue;
        QTest::newRow("summary label") << "Week Summary : " << 0 << 22.0 << int(QFont::Bold) << blue;
        QTest::newRow("summary") << "Poured the slab." << 0 << 22.0 << int(QFont::Normal) << black;
        QTest::newRow("day text") << "Day 1 | Saturday , 31-02-2024" << 0 << 22.0 << int(QFont::Bold)
                                  << black;
        QTest::newRow("hours badge") << "8 hrs" << 0 << 22.0 << int(QFont::Bold) << blue;
        QTest::newRow("task label") << "Task: Formwork" << 0 << 22.0 << int(QFont::Bold) << black;
        QTest::newRow("task title") << "Task: Formwork" << 1 << 22.0 << int(QFont::Normal) << black;
        QTest::newRow("card label") << "Challenges" << 0 << 22.0 << int(QFont::Bold) << black;
        QTest::newRow("card text") << "Rain" << 0 << 22.0 << int(QFont::Normal) << black;
    }

    void sheetStyles()
    {
        QFETCH(QString, text);
        QFETCH(int, run);
        QFETCH(qreal, size);
        QFETCH(int, weight);
        QFETCH(QColor, color);
        writeProject();
        PdfPreviewPage *page = open(QStringLiteral("Summer Internship"));
        const QList<SheetTextRun> runs = runsOf(page->sheet(), text);
        // Fails the row cleanly when the text is not on the sheet or has too few pieces;
        // QList::at() must not be called with an index out of range.
        QVERIFY(run < runs.size());
        const SheetTextRun &style = runs.at(run);
        // The expected size goes through AppTheme::font() as well, so both sides are in the unit
        // that function produces and the table can hold the nominal sizes.
        QCOMPARE(style.font.pointSizeF(), AppTheme::font(size).pointSizeF());
        QCOMPARE(int(style.font.weight()), weight);
        QCOMPARE(style.color, color);
    }

    void rightToLeftSummaryAsInThePdf()
    {
        // As in the PDF: a text whose first strong letter is Hebrew runs right to left from the
        // right edge, and the bracket it starts with, drawn at the right, is mirrored; a Latin
        // text stays at the left edge.
        const QString hebrew = QStringLiteral("(\u05E9\u05DC\u05D1 \u05D0) \u05E2\u05D1\u05D5\u05D3\u05D4");
        QVERIFY(writeBytes(m_home->projects() + QStringLiteral("/Directions.json"),
                           "{\"weeks\": [{\"week\": 1, \"weekSummary\": \"" + hebrew.toUtf8() +
                               "\"}, {\"week\": 2, \"weekSummary\": \"Plain summary.\"}]}"));
        PdfPreviewPage *page = open(QStringLiteral("Directions"));
        QVERIFY(page->sheet());
        // The columns and rows of a widget's picture that hold dark ink.
        struct Ink
        {
            int left = -1;
            int right = -1;
            QImage image;
        };
        auto inkOf = [](const QString &text, const ReportSheet *sheet) {
            Ink ink;
            for (SheetText *widget : sheet->findChildren<SheetText *>()) {
                if (widget->text() != text)
                    continue;
                ink.image = widget->grab().toImage();
                for (int x = 0; x < ink.image.width(); ++x) {
                    for (int y = 0; y < ink.image.height(); ++y) {
                        if (qGray(ink.image.pixel(x, y)) < 100) {
                            if (ink.left < 0)
                                ink.left = x;
                            ink.right = x;
                        }
                    }
                }
            }
            return ink;
        };
        const Ink rtl = inkOf(hebrew, page->sheet());
        const Ink ltr = inkOf(QStringLiteral("Plain summary."), page->sheet());
        QVERIFY(rtl.left >= 0 && ltr.left >= 0);
        const int width = rtl.image.width();
        QVERIFY2(rtl.right > width - width / 20 && rtl.left > width / 2,
                 qPrintable(QStringLiteral("%1 to %2 of %3").arg(rtl.left).arg(rtl.right).arg(width)));
        QVERIFY2(ltr.left < width / 20, qPrintable(QString::number(ltr.left)));

        // The rightmost glyph is the opening bracket, mirrored: its ends stand left of its middle,
        // as in ")".
        auto rightmostInk = [&](int y) {
            for (int x = rtl.image.width() - 1; x >= 0; --x)
                if (qGray(rtl.image.pixel(x, y)) < 100)
                    return x;
            return -1;
        };
        int top = -1; // the first row of the bracket's middle, its rightmost part
        for (int y = 0; y < rtl.image.height() && top < 0; ++y)
            if (rightmostInk(y) >= rtl.right - 1)
                top = y;
        QVERIFY(top >= 0);
        int highest = -1;
        for (int y = 0; y < rtl.image.height() && highest < 0; ++y)
            if (rightmostInk(y) > rtl.right - rtl.image.height() / 4)
                highest = y;
        QVERIFY2(highest < top,
                 qPrintable(QStringLiteral("bracket ends at %1, middle from %2").arg(highest).arg(top)));
        QVERIFY(rightmostInk(highest) < rtl.right);
    }

    void dayCardsFillTheSheetWidth()
    {
        writeProject();
        PdfPreviewPage *page = open(QStringLiteral("Summer Internship"));
        const QList<PreviewDayCard *> cards = page->sheet()->findChildren<PreviewDayCard *>();
        QVERIFY(!cards.isEmpty());
        // The report title serves as the measure of the sheet's usable width, since it spans the
        // same column as the cards.
        const auto *title = page->sheet()->findChild<SheetText *>(QStringLiteral("reportTitle"));
        for (const PreviewDayCard *card : cards) {
            QVERIFY(card->height() >= 120);
            QCOMPARE(card->width(), title->width());
            // The badge stands at the right edge inside the padding, level with the day text.
            const QRect badge = card->partRect(PreviewDayCard::HoursBadge);
            const QRect day = card->partRect(PreviewDayCard::DayText);
            // QRect::right() is left + width - 1, hence the extra 1 beside the padding of 12: in a
            // card 600 wide the badge ends at 587.
            QCOMPARE(badge.right(), card->width() - 1 - 12);
            QCOMPARE(badge.top(), 12);
            QCOMPARE(day.topLeft(), QPoint(12, 12));
            // The day text has to end before the badge starts, otherwise the two would be painted
            // over each other on their shared line.
            QVERIFY(day.right() < badge.left());
        }
    }

    void longTextsWrapWithinTheSheet()
    {
        // A word far wider than the window, a long header value and many lines: everything wraps
        // inside the sheet, which never grows wider than its scroll area.
        const QString word(400, QLatin1Char('x'));
        const QString lines = QStringLiteral("line\n").repeated(30);
        QVERIFY(writeBytes(
            m_home->projects() + QStringLiteral("/Long.json"),
            "{\"settings\": {\"title\": \"" + word.toUtf8() + "\", \"companyName\": \"" + word.toUtf8() +
                "\"}, \"weeks\": [{\"week\": 1, \"entries\": [{\"day\": 1, \"description\": \"" +
                word.toUtf8() + " " + lines.toUtf8().replace("\n", "\\n") + "\"}]}]}"));
        PdfPreviewPage *page = open(QStringLiteral("Long"));
        QVERIFY(page->sheet());
        const ReportSheet *area = page->sheet();
        QCOMPARE(area->rows()->width(), area->viewport()->width());

        const auto *card = page->sheet()->findChild<PreviewDayCard *>();
        QVERIFY(card);
        QCOMPARE(card->part(PreviewDayCard::Description).text(), word + QLatin1Char(' ') + lines);
        const QRect description = card->partRect(PreviewDayCard::Description);
        QVERIFY(description.right() < card->width());
        // More than the 31 lines of its line breaks: the long word itself took several.
        const int lineHeight = QFontMetrics(AppTheme::font(22)).lineSpacing();
        QVERIFY2(description.height() > 33 * lineHeight, qPrintable(QString::number(description.height())));
        QVERIFY(card->height() >= description.bottom() + 12);

        const auto *title = page->sheet()->findChild<SheetText *>(QStringLiteral("reportTitle"));
        QVERIFY(title->width() < area->viewport()->width());
        QVERIFY(title->height() > 2 * QFontMetrics(AppTheme::font(42, QFont::Bold)).lineSpacing());
    }

    void aVeryLongTextIsCutInThePreviewOnly_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("shownLength"); // what the preview shows of the body
        QTest::newRow("300,000 characters")
            << QStringLiteral("survey grid ").repeated(25'000) << int(SheetParagraph::shownCharacters);
        // Ends before the 1,000th line break, after the text of line 1,000.
        QTest::newRow("5,000 short lines") << QStringLiteral("pile 12\n").repeated(5'000) << 1'000 * 8 - 1;
    }

    void aVeryLongTextIsCutInThePreviewOnly()
    {
        // The preview shows the start of the text and says how many characters more there are; the
        // saved PDF has all of them, its last word included.
        QFETCH(QString, body);
        QFETCH(int, shownLength);
        const QString description = body + QStringLiteral("LASTWORD");
        QVERIFY(writeBytes(m_home->projects() + QStringLiteral("/Long.json"),
                           "{\"weeks\": [{\"week\": 1, \"entries\": [{\"day\": 1, \"description\": \"" +
                               description.toUtf8().replace("\n", "\\n") + "\"}]}]}"));
        PdfPreviewPage *page = open(QStringLiteral("Long"));
        QVERIFY(page->sheet());
        const auto *card = page->sheet()->findChild<PreviewDayCard *>();
        QVERIFY(card);
        const QString shown = card->part(PreviewDayCard::Description).text();
        QCOMPARE(shown.left(shownLength), description.left(shownLength));
        QCOMPARE(shown.mid(shownLength), QStringLiteral(" … %1 more characters, all in the saved PDF")
                                             .arg(QLocale().toString(description.size() - shownLength)));
        QVERIFY(card->accessibleDescription().size() < SheetParagraph::shownCharacters + 1000);

        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        drainFileQueue();
        const QString path = m_home->exports() + QStringLiteral("/Long_Report.pdf");
        QTRY_VERIFY(QFileInfo::exists(path));
        const QString text = pdfLines(path).join(QLatin1Char(' '));
        QVERIFY(text.contains(QLatin1String("LASTWORD")));
        QVERIFY(!text.contains(QLatin1String("more characters")));
    }

    void longSheetMakesOnlyTheWeeksInView()
    {
        // A report far longer than the view: the sheet is there at once with only the weeks around
        // the view made; scrolled from top to foot it shows every week in stored order, each whole,
        // none over another, and ends with the total under the last week.
        constexpr int weeks = 90;
        QByteArray document = "{\"reportOptions\": {\"readyForSigning\": true}, \"weeks\": [";
        for (int w = weeks; w >= 1; --w) {
            document += "{\"week\": " + QByteArray::number(w) + ", \"entries\": [";
            for (int d = 1; d <= 7; ++d) {
                document += "{\"day\": " + QByteArray::number(d) + ", \"hours\": 8, \"description\": \"" +
                            QByteArray("Pulled cables through the ducts and labelled both ends. ")
                                .repeated(w % 4 + 1) +
                            "\"}";
                document += d < 7 ? "," : "";
            }
            document += w > 1 ? "]}," : "]}";
        }
        document += "]}";
        QVERIFY(writeBytes(m_home->projects() + QStringLiteral("/Long_Project.json"), document));

        PdfPreviewPage *page = open(QStringLiteral("Long Project"));
        ReportSheet *sheet = page->sheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->blockCount(), weeks + 2); // the header, the weeks, the total
        const auto madeAtMost = [sheet] {
            return sheet->rows()->madeRows().size() <= ReportSheet::madeBlocksLimit;
        };
        QVERIFY(madeAtMost());
        QVERIFY(sheet->findChildren<PreviewDayCard *>().size() <= ReportSheet::madeBlocksLimit * 7);
        QScrollBar *bar = sheet->verticalScrollBar();
        QVERIFY(bar->maximum() > sheet->viewport()->height() * 20);

        // The heading of each block in view, in the order met while scrolling down a view at a
        // time, and the blocks' places.
        QStringList seen;
        const auto heading = [](QWidget *block) {
            const auto *text = block->findChild<SheetText *>();
            return text ? text->text() : QString();
        };
        for (int value = 0;; value = std::min(bar->maximum(), value + bar->pageStep())) {
            bar->setValue(value);
            QCoreApplication::processEvents();
            int bottom = std::numeric_limits<int>::min();
            bool viewCovered = false;
            for (int index = ReportSheet::weekBlock(0); index < ReportSheet::weekBlock(weeks); ++index) {
                QWidget *block = sheet->block(index);
                if (!block)
                    continue;
                QVERIFY2(block->y() >= bottom, qPrintable(heading(block)));
                QCOMPARE(block->height(), block->heightForWidth(block->width()));
                bottom = block->y() + block->height();
                if (block->geometry().intersects(sheet->viewport()->rect())) {
                    viewCovered = true;
                    if (!seen.contains(heading(block)))
                        seen << heading(block);
                }
            }
            QVERIFY2(viewCovered || value == 0, qPrintable(QString::number(value)));
            QVERIFY(madeAtMost());
            if (value == bar->maximum())
                break;
        }
        QStringList expected;
        for (int w = weeks; w >= 1; --w)
            expected << QStringLiteral("Week %1").arg(w);
        QCOMPARE(seen, expected);

        // At the foot: the last week's last card, its signatures and the total, in view.
        QWidget *last = sheet->block(ReportSheet::weekBlock(weeks - 1));
        QVERIFY(last);
        const auto *total = sheet->findChild<SheetText *>(QStringLiteral("reportTotal"));
        QVERIFY(total && total->isVisible());
        QCOMPARE(
            total->text(),
            QStringLiteral("Total: %1 hours on %2 days, %3 weeks").arg(weeks * 56).arg(weeks * 7).arg(weeks));
        QVERIFY(total->y() >= last->y() + last->height());
        QVERIFY(total->geometry().bottom() < sheet->viewport()->height());
        QCOMPARE(last->findChildren<PreviewDayCard *>().size(), 7);
        QVERIFY(last->findChild<QWidget *>(QStringLiteral("signatureRow")));

        // Back at the top the header is made again, first in the sheet.
        QVERIFY(!sheet->block(ReportSheet::headerBlock));
        QWidget *header = sheet->showBlock(ReportSheet::headerBlock);
        QVERIFY(header);
        QCOMPARE(header->y(), 0);
        QVERIFY(sheet->findChild<SheetText *>(QStringLiteral("reportTitle")));
    }

    void theScrollBarReachesTheFootOfTheSheet_data()
    {
        QTest::addColumn<int>("weeks");
        QTest::addColumn<int>("repeats"); // how often each description repeats its sentence
        QTest::newRow("one week of long entries") << 1 << 60;
        QTest::newRow("many weeks") << 40 << 1;
    }

    void theScrollBarReachesTheFootOfTheSheet()
    {
        // The sheet's blocks are measured at its width when it is shown: the scroll bar's range
        // is the whole height they then take, whatever was estimated before, also for a sheet
        // made again in a page already shown.
        QFETCH(int, weeks);
        QFETCH(int, repeats);
        QByteArray document = "{\"weeks\": [";
        for (int w = 1; w <= weeks; ++w) {
            document += w > 1 ? "," : "";
            document += "{\"week\": " + QByteArray::number(w) + ", \"entries\": [";
            for (int d = 1; d <= 3; ++d)
                document +=
                    (d > 1 ? "," : "") + QByteArray("{\"day\": ") + QByteArray::number(d) +
                    ", \"description\": \"" +
                    QByteArray("Measured the loads on every floor of the east wing. ").repeated(repeats) +
                    "\"}";
            document += "]}";
        }
        document += "]}";
        QVERIFY(writeBytes(m_home->projects() + QStringLiteral("/Foot.json"), document));
        m_window->showMaximized();
        PdfPreviewPage *page = open(QStringLiteral("Foot"));
        // Read again, as after a change: the new sheet is laid out in a page already shown.
        page->loadProject();
        drainFileQueue();
        QCoreApplication::processEvents();
        ReportSheet *sheet = page->sheet();
        QVERIFY(sheet);
        QScrollBar *bar = sheet->verticalScrollBar();
        const auto rangeFits = [sheet, bar] {
            return qint64(bar->maximum()) ==
                   std::max<qint64>(0, sheet->rows()->contentHeight() - sheet->viewport()->height());
        };
        QVERIFY(rangeFits());
        QVERIFY(bar->maximum() > 0);
        for (int pass = 0; pass < 5 && !(bar->value() == bar->maximum() && rangeFits()); ++pass) {
            bar->setValue(bar->maximum());
            QCoreApplication::processEvents();
        }
        QVERIFY(rangeFits());
        QWidget *last = sheet->block(ReportSheet::weekBlock(weeks - 1));
        QVERIFY(last);
        QVERIFY2(
            last->geometry().bottom() < sheet->viewport()->height(),
            qPrintable(
                QStringLiteral("%1 %2").arg(last->geometry().bottom()).arg(sheet->viewport()->height())));
        m_window->showNormal();
    }

    void aSheetTallerThanAWidgetCanBeReachesItsEnd()
    {
        // Weeks whose texts add up to more than the 16,777,215 pixels a widget can be high: the
        // scroll bar still reaches the last week and the total under it.
        constexpr int weeks = 120;
        const QByteArray lines = QByteArray("x\\n").repeated(int(SheetParagraph::shownLines) - 1);
        QByteArray document = "{\"reportOptions\": {\"readyForSigning\": true}, \"weeks\": [";
        for (int w = 1; w <= weeks; ++w) {
            document += "{\"week\": " + QByteArray::number(w) + ", \"entries\": [";
            for (int d = 1; d <= 7; ++d)
                document += (d > 1 ? ", " : "") + QByteArray("{\"day\": ") + QByteArray::number(d) +
                            ", \"hours\": 8, \"description\": \"" + lines + "end\"}";
            document += w < weeks ? "]}," : "]}";
        }
        document += "]}";
        QVERIFY(writeBytes(m_home->projects() + QStringLiteral("/Tall.json"), document));
        PdfPreviewPage *page = open(QStringLiteral("Tall"));
        ReportSheet *sheet = page->sheet();
        QVERIFY(sheet);
        QScrollBar *bar = sheet->verticalScrollBar();
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
        // Each week measured as it comes: the end is looked for again until it stays.
        for (int pass = 0; pass < 5 && bar->value() != bar->maximum(); ++pass) {
            bar->setValue(bar->maximum());
            QCoreApplication::processEvents();
        }
        QVERIFY2(bar->maximum() > QWIDGETSIZE_MAX, qPrintable(QString::number(bar->maximum())));
        const auto *total = sheet->findChild<SheetText *>(QStringLiteral("reportTotal"));
        QVERIFY(total);
        QVERIFY(total->geometry().intersects(sheet->viewport()->rect()));
        QWidget *last = sheet->block(ReportSheet::weekBlock(weeks - 1));
        QVERIFY(last);
        QCOMPARE(last->findChild<SheetText *>()->text(), QStringLiteral("Week %1").arg(weeks));
        QVERIFY(last->geometry().bottom() <= total->y());
    }

    void savePdfWritesTheReport()
    {
        writeProject();
        PdfPreviewPage *page = open(QStringLiteral("Summer Internship"));
        // Opening the preview must not create the exports folder; the first save does that.
        QVERIFY(!QFileInfo::exists(m_home->exports()));

        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        drainFileQueue();

        const QString path = m_home->exports() + QStringLiteral("/Summer Internship_Report.pdf");
        QCOMPARE(noticeText(page), QStringLiteral("PDF Saved:\n") + QDir::toNativeSeparators(path));
        QVERIFY(readBytes(path).startsWith("%PDF-"));
        const QStringList lines = pdfLines(path);
        QCOMPARE(lines.first(), QStringLiteral("Daily Work Report - Internship at Skyline"));
        // The sheet has two spaces on both sides of the dash, but the lines extracted from the PDF
        // have one, so expectedSheet cannot be compared with them directly.
        QVERIFY(lines.contains(QStringLiteral("Week 3 - Task: Site work")));
        // Only the report is left in the folder: the write went through a file beside it.
        QCOMPARE(QDir(m_home->exports()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("Summer Internship_Report.pdf")});
    }

    void savingAgainReplacesTheFile()
    {
        writeProject();
        PdfPreviewPage *page = open(QStringLiteral("Summer Internship"));
        const QString path = m_home->exports() + QStringLiteral("/Summer Internship_Report.pdf");
        // The old content does not start with "%PDF-", so the check at the end proves that the
        // file was replaced and not just left alone.
        QVERIFY(writeBytes(path, "an older report"));
        QSignalSpy saved(page, &PdfPreviewPage::pdfSaved);

        // Two presses in a row: the saves run one after the other and both end well.
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        // The second press comes before the first save has been drained, so the button has to
        // accept it and a second save has to be queued.
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        drainFileQueue();

        // Two signals show that neither press was dropped or merged with the other.
        QCOMPARE(saved.size(), 2);
        QCOMPARE(saved.at(1).at(0).toString(), path);
        QCOMPARE(noticeText(page), QStringLiteral("PDF Saved:\n") + QDir::toNativeSeparators(path));
        QVERIFY(readBytes(path).startsWith("%PDF-"));
        QCOMPARE(pdfLines(path).first(), QStringLiteral("Daily Work Report - Internship at Skyline"));
    }

    void leavingThePageDuringASave_data()
    {
        // The two ways a page can go: through the stack's own handling of backRequested(), or
        // deleted outright while its save is pending, which leaves the save's result without a
        // receiver.
        QTest::addColumn<bool>("destroyed");
        QTest::newRow("back to the project page") << false;
        QTest::newRow("page destroyed at once") << true;
    }

    void leavingThePageDuringASave()
    {
        QFETCH(bool, destroyed);
        writeProject();
        PdfPreviewPage *page = open(QStringLiteral("Summer Internship"));
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        if (destroyed)
            delete page;
        else
            Q_EMIT page->backRequested();
        // The stack has to drop the page in both cases, including the one where it was deleted
        // without being told.
        QCOMPARE(m_window->pageStack()->depth(), 0);
        drainFileQueue();
        // Deferred deletions are not carried out by a plain processEvents(), so they are sent
        // explicitly; a page released with deleteLater() is gone after this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        const QString path = m_home->exports() + QStringLiteral("/Summer Internship_Report.pdf");
        QVERIFY(readBytes(path).startsWith("%PDF-"));
        // Searched from the window because the page may no longer exist. The save itself is
        // completed, but its notice has no page to appear on and must not turn up elsewhere.
        QCOMPARE(noticeText(m_window.get()), QString());
    }

    void failedSaveSaysWhy()
    {
        writeProject();
        PdfPreviewPage *page = open(QStringLiteral("Summer Internship"));
        // A file where the exports folder belongs: the folder cannot be created.
        QVERIFY(writeBytes(m_home->exports(), "in the way"));
        QSignalSpy failed(page, &PdfPreviewPage::pdfSaveFailed);

        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        drainFileQueue();

        QCOMPARE(failed.size(), 1);
        const QString notice = noticeText(page);
        QVERIFY2(notice.startsWith(QStringLiteral("The PDF could not be saved: ")), qPrintable(notice));
        // The fixed prefix alone is not enough: a reason has to follow it.
        QVERIFY2(notice.size() > QStringLiteral("The PDF could not be saved: ").size(), qPrintable(notice));
        QVERIFY(!notice.contains(QStringLiteral("PDF Saved")));
        // A failed save must leave the file that stood in its way as it was.
        QCOMPARE(readBytes(m_home->exports()), QByteArray("in the way"));

        // Once the way is clear the same page saves.
        QVERIFY(QFile::remove(m_home->exports()));
        // The failure must not leave the button disabled, or the user could not try again without
        // reopening the page.
        QVERIFY(page->saveButton()->isEnabled());
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        drainFileQueue();
        QVERIFY(noticeText(page).startsWith(QStringLiteral("PDF Saved:\n")));
    }

    // The saved PDF at hand: the notice opens it and shows it in its folder; "Save As…" writes it
    // where the user chooses, starting in the folder reports go to, with the report's name.
    void theSavedPdfAtHand()
    {
        writeProject();
        PdfPreviewPage *page = open(QStringLiteral("Summer Internship"));
        QStringList opened, shown;
        setOpenFileHandler([&](const QString &path) { opened << path; });
        setShowInFolderHandler([&](const QString &path) { shown << path; });
        const auto restore = qScopeGuard([] {
            setOpenFileHandler({});
            setShowInFolderHandler({});
            PdfPreviewPage::setSaveAsChooser({});
        });

        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        drainFileQueue();
        const QString path = m_home->exports() + QStringLiteral("/Summer Internship_Report.pdf");
        NoticeBar *notice = NoticeBar::current(page);
        QVERIFY(notice);
        QCOMPARE(notice->actionButtons().size(), 2);
        QCOMPARE(notice->actionButtons().at(0)->text(), QStringLiteral("Open"));
        QCOMPARE(notice->actionButtons().at(1)->text(), QStringLiteral("Show in Folder"));
        QTest::mouseClick(notice->actionButtons().at(0), Qt::LeftButton);
        QCOMPARE(opened, QStringList{path});
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        drainFileQueue();
        QTest::mouseClick(NoticeBar::current(page)->actionButtons().at(1), Qt::LeftButton);
        QCOMPARE(shown, QStringList{path});

        QString proposed;
        const QString chosen = m_home->path() + QStringLiteral("/For the guide");
        PdfPreviewPage::setSaveAsChooser([&](const QString &offered) {
            proposed = offered;
            return chosen;
        });
        QVERIFY(page->saveAsButton()->isEnabled());
        QTest::mouseClick(page->saveAsButton(), Qt::LeftButton);
        drainFileQueue();
        QCOMPARE(proposed, path);
        QVERIFY(readBytes(chosen + QStringLiteral(".pdf")).startsWith("%PDF-"));
        QCOMPARE(noticeText(page),
                 QStringLiteral("PDF Saved:\n") + QDir::toNativeSeparators(chosen + ".pdf"));
        // Cancelled: nothing is written.
        PdfPreviewPage::setSaveAsChooser([](const QString &) { return QString(); });
        QSignalSpy saved(page, &PdfPreviewPage::pdfSaved);
        QTest::mouseClick(page->saveAsButton(), Qt::LeftButton);
        drainFileQueue();
        QCOMPARE(saved.size(), 0);
    }

    // A report held open by a viewer that locks it: said in those words, and "Try Again" saves
    // once it is closed there.
    void aPdfHeldByAViewer()
    {
        writeProject();
        PdfPreviewPage *page = open(QStringLiteral("Summer Internship"));
        const QString path = m_home->exports() + QStringLiteral("/Summer Internship_Report.pdf");
        std::atomic_bool held = true;
        setFileAccessHook([&](FileOperation operation, const QString &at) {
            if (held && operation == FileOperation::Rename && at == path)
                throw FileWriteError(WriteProblem::HeldElsewhere,
                                     QStringLiteral("Another program holds the file"));
        });
        const auto restore = qScopeGuard([] { setFileAccessHook({}); });
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        drainFileQueue();
        QCOMPARE(noticeText(page),
                 QStringLiteral("The PDF is open in another program. Close it there and try again."));
        QVERIFY(!QFileInfo::exists(path));
        NoticeBar *notice = NoticeBar::current(page);
        QVERIFY(notice && notice->actionButton());
        QCOMPARE(notice->actionButton()->text(), QStringLiteral("Try Again"));
        held = false;
        QTest::mouseClick(notice->actionButton(), Qt::LeftButton);
        drainFileQueue();
        QVERIFY(noticeText(page).startsWith(QStringLiteral("PDF Saved:\n")));
        QVERIFY(readBytes(path).startsWith("%PDF-"));
    }

    void withoutADocumentTheSpinnerStays_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("present");
        // With present false the contents are ignored and no file is written, which keeps a
        // missing document apart from an unusable one.
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("empty object") << QByteArray("{}") << true;
        QTest::newRow("not JSON") << QByteArray("{\"weeks\": [") << true;
        QTest::newRow("a list") << QByteArray("[{\"weeks\": []}]") << true;
        QTest::newRow("a text") << QByteArray("\"Summer Internship\"") << true;
    }

    void withoutADocumentTheSpinnerStays()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, present);
        if (present)
            QVERIFY(writeBytes(m_home->projects() + QStringLiteral("/Summer_Internship.json"), contents));
        PdfPreviewPage *page = open(QStringLiteral("Summer Internship"));
        // An object without content counts as no document, just like broken JSON or JSON whose top
        // level is a list or a text.
        QVERIFY(!page->hasProject());
        QVERIFY(!page->sheet());
        QVERIFY(page->spinner()->isVisible());
        // Opening the preview of a missing project must not create the projects folder either: it
        // exists just when this test wrote a file into it.
        QCOMPARE(QFileInfo::exists(m_home->projects()), present);

        // Saving still works and writes a report of empty data: labels without values, no weeks.
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        drainFileQueue();
        const QString path = m_home->exports() + QStringLiteral("/Summer Internship_Report.pdf");
        QCOMPARE(noticeText(page), QStringLiteral("PDF Saved:\n") + QDir::toNativeSeparators(path));
        const QList<QStringList> pages = pdfPages(path);
        QCOMPARE(pages.size(), 1);
        // The title has nothing after its dash here, and the space that would follow is not part
        // of the extracted line.
        QCOMPARE(pages.first().first(), QStringLiteral("Daily Work Report -"));
        // The two labels stand side by side on the page, so they come out as one line.
        QVERIFY(pages.first().contains(QStringLiteral("Student Name Company Name")));
        QVERIFY(!pages.first().join(QLatin1Char('\n')).contains(QStringLiteral("Week")));
        QVERIFY(page->spinner()->isVisible());
    }

    void projectPageOpensThePreview()
    {
        writeProject();
        auto *project = new ProjectDetailPage(QStringLiteral("Summer Internship"));
        m_window->pageStack()->push(project);
        drainFileQueue();
        // click() runs the connected slots before it returns, so the preview is on top of the
        // stack already, though its document is not loaded until the queue is drained.
        project->findChild<QAbstractButton *>(QStringLiteral("reportPreviewButton"))->click();
        auto *preview = qobject_cast<PdfPreviewPage *>(m_window->pageStack()->top());
        QVERIFY(preview);
        QCOMPARE(preview->displayName(), QStringLiteral("Summer Internship"));
        drainFileQueue();
        QVERIFY(preview->hasProject());
        Q_EMIT preview->backRequested();
        // Going back has to uncover the same project page object, not a newly made one.
        QCOMPARE(m_window->pageStack()->top(), project);
    }

    // The switch in Project Settings: left alone, the save writes no report options; turned on and
    // saved, the document holds them and the preview shows the week lines, a signature row per week
    // and the total; turned off again, it says so.
    void readyForSigningThroughTheSettingsDialog()
    {
        writeProject();
        const QString path = m_home->projects() + QStringLiteral("/Summer_Internship.json");
        auto *project = new ProjectDetailPage(QStringLiteral("Summer Internship"));
        m_window->pageStack()->push(project);
        drainFileQueue();
        const auto saveDialog = [&](std::optional<bool> moveTo) {
            QTest::mouseClick(project->settingsButton(), Qt::LeftButton);
            ProjectSettingsDialog *dialog = project->settingsDialog();
            QVERIFY(dialog);
            ToggleRow *row = dialog->readyForSigningRow();
            QVERIFY(row && row->isVisible());
            QCOMPARE(row->title(), QStringLiteral("Ready for Signing"));
            if (moveTo && row->value() != *moveTo)
                QTest::mouseClick(row->toggle(), Qt::LeftButton);
            QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
            drainFileQueue();
            QTRY_VERIFY(!project->settingsDialog());
        };
        const auto stored = [&] {
            return Json::parse(readBytes(path).toStdString());
        };

        saveDialog(std::nullopt);
        QVERIFY(!stored().contains("reportOptions"));

        saveDialog(true);
        QVERIFY(stored()["reportOptions"] == Json({{"readyForSigning", true}}));
        QVERIFY(stored().items().begin().key() == "projectName"); // the rest kept in place

        PdfPreviewPage *preview = open(QStringLiteral("Summer Internship"));
        QVERIFY(preview->sheet());
        QStringList lines;
        for (SheetText *text : preview->sheet()->findChildren<SheetText *>(QStringLiteral("weekLine")))
            lines << text->text();
        QCOMPARE(lines,
                 QStringList({QStringLiteral("02-03-2024 \u00b7 8 hours"), QStringLiteral("0 hours")}));
        QCOMPARE(preview->sheet()->findChildren<QWidget *>(QStringLiteral("signatureRow")).size(), 3);
        auto *total = preview->sheet()->findChild<SheetText *>(QStringLiteral("reportTotal"));
        QVERIFY(total);
        QCOMPARE(total->text(), QStringLiteral("Total: 8 hours on 3 days, 3 weeks"));
        QVERIFY(preview->sheet()
                    ->findChild<SheetText *>(QStringLiteral("reportTitle"))
                    ->text()
                    .startsWith(QStringLiteral("Daily Work Report - ")));
        Q_EMIT preview->backRequested();
        drainFileQueue();

        // The switch counts as an edit: moved and then dismissed, the dialog asks first.
        QTest::mouseClick(project->settingsButton(), Qt::LeftButton);
        QVERIFY(project->settingsDialog()->readyForSigning());
        QTest::mouseClick(project->settingsDialog()->readyForSigningRow()->toggle(), Qt::LeftButton);
        project->settingsDialog()->requestDismiss();
        ConfirmDialog *question = ConfirmDialog::current(project);
        QVERIFY(question);
        QTest::mouseClick(question->deleteButton(), Qt::LeftButton); // "Discard"
        QTRY_VERIFY(!project->settingsDialog());
        QVERIFY(stored()["reportOptions"] == Json({{"readyForSigning", true}}));
        saveDialog(false);
        QVERIFY(stored()["reportOptions"] == Json({{"readyForSigning", false}}));
    }

    // The output folder and the default format of the settings: "Save PDF" and "Export…" write into
    // that folder (made when missing), the default format is offered first; a folder that cannot be
    // made says so and nothing is written anywhere else.
    void exportsGoWhereTheSettingsSay()
    {
        writeProject();
        const QString folder = m_home->path() + QStringLiteral("/Reports");
        QVERIFY(writeBytes(
            m_home->system() + QStringLiteral("/settings.json"),
            QStringLiteral(R"({"defaultExportFormat": "CSV", "customExportPath": "%1"})")
                .arg(QDir::toNativeSeparators(folder).replace(QLatin1Char('\\'), QStringLiteral("\\\\")))
                .toUtf8()));
        PdfPreviewPage *page = open(QStringLiteral("Summer Internship"));
        QVERIFY(page->exportButton()->isEnabled());
        QStringList formats;
        for (QAction *action : page->exportButton()->menu()->actions())
            formats << action->text();
        QCOMPARE(formats, QStringList({"CSV", "JSON", "PDF"}));

        QSignalSpy exported(page, &PdfPreviewPage::exported);
        page->exportButton()->menu()->actions().first()->trigger();
        drainFileQueue();
        QCOMPARE(exported.size(), 1);
        QCOMPARE(exported.first().first().toString(),
                 folder + QStringLiteral("/Summer Internship_Export.csv"));
        QVERIFY(readBytes(folder + QStringLiteral("/Summer Internship_Export.csv"))
                    .startsWith("\xEF\xBB\xBFProject,"));
        QVERIFY(NoticeBar::current(page)->text().startsWith(QStringLiteral("Exported:")));
        QSignalSpy saved(page, &PdfPreviewPage::pdfSaved);
        page->generatePdf();
        drainFileQueue();
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first().first().toString(), folder + QStringLiteral("/Summer Internship_Report.pdf"));
        QVERIFY(!QFileInfo::exists(m_home->exports()));

        // A folder that cannot be made (a file stands in its place).
        QVERIFY(writeBytes(m_home->path() + QStringLiteral("/Blocked"), "x"));
        QVERIFY(writeBytes(m_home->system() + QStringLiteral("/settings.json"),
                           QStringLiteral(R"({"customExportPath": "%1"})")
                               .arg(QDir::toNativeSeparators(m_home->path() + QStringLiteral("/Blocked/Out"))
                                        .replace(QLatin1Char('\\'), QStringLiteral("\\\\")))
                               .toUtf8()));
        QSignalSpy failed(page, &PdfPreviewPage::pdfSaveFailed);
        page->generatePdf();
        drainFileQueue();
        QCOMPARE(failed.size(), 1);
        QVERIFY2(failed.first().first().toString().contains(QStringLiteral("cannot be made")),
                 qPrintable(failed.first().first().toString()));
        QVERIFY(NoticeBar::current(page)->text().startsWith(QStringLiteral("The PDF could not be saved")));
        QVERIFY(!QFileInfo::exists(m_home->exports()));
    }

private:
    void writeProject()
    {
        // The file name has an underscore where the display name has a space; the page is opened
        // by the display name. A failed check here leaves just this helper, and the calling test
        // goes on.
        QVERIFY(writeBytes(m_home->projects() + QStringLiteral("/Summer_Internship.json"), projectDocument));
    }

    // Pushes the preview of `name`, lets it load and lays its sheet (if any) out.
    PdfPreviewPage *open(const QString &name)
    {
        auto *page = new PdfPreviewPage(name);
        m_window->pageStack()->push(page);
        drainFileQueue();
        QCoreApplication::processEvents();
        return page;
    }

    // Members are destroyed in reverse order, so the window goes before the home here too, as in
    // cleanup().
    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<MainWindow> m_window;
};

QUILLMARK_WIDGET_TEST_MAIN(TestPdfPreviewPage)
#include "test_pdf_preview_page.moc"
