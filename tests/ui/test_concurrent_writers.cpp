// Three writers of one project document, in every order: the week page (a day entry), the project
// settings dialog (the report settings) and the project page (a week added or deleted). The week
// page and the settings dialog read the stored document afresh and change only their own keys; the
// project page writes the whole document from its copy, merged with the stored document first. All
// file work runs on the one serial queue, so whatever the order, and whether or not each change has
// been written before the next one starts, the final document holds every change and loses nothing.
//
// "Waiting" rows let each write end before the next step, as a slow user would. "Hurrying" rows go
// on at once wherever the window lets the user: back from the week page while its delete is still
// being written (the project page beneath reloads as soon as it is on top again), a week row opened
// or the settings dialog opened while the project page's save is still running. Only a dialog that
// is saving blocks the window, so the settings are always written before the next step, and the
// day entry is deleted (no dialog) rather than added when hurrying.

#include "core/json_file.h"
#include "core/project_document.h"
#include "page_test_support.h"
#include "support/temporary_home.h"
#include "support/test_main.h"
#include "ui/app/main_window.h"
#include "ui/navigation/page_stack.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/floating_button.h"
#include "ui/widgets/modern_field.h"
#include "ui/worklog/day_entry_dialog.h"
#include "ui/worklog/project_detail_page.h"
#include "ui/worklog/project_settings_dialog.h"
#include "ui/worklog/week_detail_page.h"

#include <QApplication>
#include <QPushButton>
#include <nlohmann/json.hpp>

using namespace quillmark;
using namespace quillmark::testing;
using Json = nlohmann::ordered_json;

namespace {

Json dayEntry(int day, const std::string &title)
{
    return Json{{"day", day},     {"date", "05-03-2024"}, {"hours", 8},
                {"title", title}, {"challenges", "None"}, {"description", "Work on " + title}};
}

Json week(int number, const std::string &title, Json entries)
{
    Json record = newWeekRecord(number);
    record["title"] = title;
    record["weekSummary"] = "Summary " + title;
    record["entries"] = std::move(entries);
    record["reviewed"] = number; // a key of its own, which every writer must keep
    return record;
}

// Weeks 1 to 3; week 1 holds the entries First and Second, week 2 holds Middle.
Json startDocument()
{
    Json document = Json::object();
    document["projectName"] = "Alpha";
    document["weeks"] =
        Json::array({week(1, "One", Json::array({dayEntry(1, "First"), dayEntry(2, "Second")})),
                     week(2, "Two", Json::array({dayEntry(1, "Middle")})), week(3, "Three", Json::array())});
    document["settings"] =
        Json{{"companyName", "Old Co"},    {"studentName", "Aarav"},    {"collegeName", "IIT"},
             {"internshipRole", "Intern"}, {"startDate", "04-03-2024"}, {"endDate", ""},
             {"guideName", "Dr. Nair"},    {"title", "Report"}};
    return document;
}

} // namespace

class TestConcurrentWriters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }
    void init() { m_home = std::make_unique<TemporaryHome>(); }
    void cleanup()
    {
        m_window.reset();
        settle();
        m_home.reset();
    }

    void everyOrderKeepsEveryChange_data();
    void everyOrderKeepsEveryChange();

private:
    // Brings the project page on top (back from the week page) or the week page of week 1.
    void showProjectPage();
    WeekDetailPage *showWeekPage();

    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<MainWindow> m_window;
    QPointer<ProjectDetailPage> m_project;
};

void TestConcurrentWriters::everyOrderKeepsEveryChange_data()
{
    QTest::addColumn<QString>("order"); // W week page, S settings dialog, P project page
    QTest::addColumn<bool>("deleteWeek");
    QTest::addColumn<bool>("hurry");

    QStringList orders{QStringLiteral("PSW")}; // sorted, so every permutation follows
    QString next = orders.first();
    while (std::next_permutation(next.begin(), next.end()))
        orders.append(next);
    for (const QString &order : std::as_const(orders)) {
        for (const bool deleteWeek : {false, true}) {
            for (const bool hurry : {false, true}) {
                const QByteArray tag = order.toLatin1() + (deleteWeek ? " delete week" : " add week") +
                                       (hurry ? ", hurrying" : ", waiting");
                QTest::newRow(tag.constData()) << order << deleteWeek << hurry;
            }
        }
    }
}

void TestConcurrentWriters::showProjectPage()
{
    PageStack *stack = m_window->pageStack();
    if (stack->top() != m_project)
        stack->pop(); // the week page: the project page reads the document again
}

WeekDetailPage *TestConcurrentWriters::showWeekPage()
{
    PageStack *stack = m_window->pageStack();
    if (stack->top() == m_project)
        m_project->openWeek(1);
    return qobject_cast<WeekDetailPage *>(stack->top());
}

void TestConcurrentWriters::everyOrderKeepsEveryChange()
{
    QFETCH(QString, order);
    QFETCH(bool, deleteWeek);
    QFETCH(bool, hurry);

    const QString path = m_home->projects() + QStringLiteral("/Alpha.json");
    QVERIFY(writeBytes(path, documentText(startDocument())));
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    m_project = new ProjectDetailPage(QStringLiteral("Alpha"));
    m_window->pageStack()->push(m_project);
    settle();
    QCOMPARE(m_project->rows().size(), size_t(3));

    for (const QChar step : order) {
        if (step == QLatin1Char('W')) {
            WeekDetailPage *page = showWeekPage();
            QVERIFY(page);
            // The page reads the week once it is open; a user sees the cards before acting.
            QTRY_VERIFY(page->isLoaded());
            QCOMPARE(page->entryCount(), 2);
            if (hurry) {
                // Deleting asks first, then writes with no dialog in the way: back at once.
                page->confirmDeleteEntry(0);
                QTest::mouseClick(ConfirmDialog::current(page)->deleteButton(), Qt::LeftButton);
            } else {
                page->showEntryDialog();
                page->entryDialog()->taskTitleField()->setText(QStringLiteral("Added"));
                QTest::mouseClick(page->entryDialog()->saveButton(), Qt::LeftButton);
                settle();
                QVERIFY(!page->entryDialog());
            }
        } else if (step == QLatin1Char('S')) {
            showProjectPage();
            if (!hurry)
                settle();
            m_project->showSettingsDialog();
            m_project->settingsDialog()
                ->field(QStringLiteral("companyName"))
                ->setText(QStringLiteral("New Co"));
            QTest::mouseClick(m_project->settingsDialog()->saveButton(), Qt::LeftButton);
            // The dialog covers the window until its save has ended.
            settle();
            QVERIFY(!m_project->settingsDialog());
        } else {
            showProjectPage();
            if (!hurry)
                settle();
            if (deleteWeek) {
                m_project->confirmDeleteWeek(2);
                QTest::mouseClick(ConfirmDialog::current(m_project)->deleteButton(), Qt::LeftButton);
            } else {
                QTest::mouseClick(m_project->findChild<FloatingButton *>(), Qt::LeftButton);
            }
        }
        if (!hurry)
            settle();
    }
    showProjectPage();
    settle();

    // The stored document holds every change, and everything no writer meant to touch.
    const Json stored = readJsonFile(path);
    Json expected = startDocument();
    if (hurry)
        expected["weeks"][0]["entries"] = Json::array({dayEntry(1, "Second")});
    else
        expected["weeks"][0]["entries"].push_back(Json{{"day", 3},
                                                       {"date", ""},
                                                       {"hours", 0},
                                                       {"title", "Added"},
                                                       {"challenges", ""},
                                                       {"description", ""}});
    if (deleteWeek)
        expected["weeks"].erase(2);
    else
        expected["weeks"].push_back(newWeekRecord(4));
    expected["settings"]["companyName"] = "New Co";
    QCOMPARE(documentText(stored), documentText(expected));

    // The project page shows what is stored, and its settings dialog the saved values.
    const std::vector<WeekRow> rows = m_project->rows();
    QCOMPARE(rows, weekRows(expected["weeks"]));
    m_project->showSettingsDialog();
    QCOMPARE(m_project->settingsDialog()->field(QStringLiteral("companyName"))->text(),
             QStringLiteral("New Co"));
    m_project->settingsDialog()->dismiss();
}

QUILLMARK_WIDGET_TEST_MAIN(TestConcurrentWriters)
#include "test_concurrent_writers.moc"
