// The main window's navigation rules and the page stack, driven through the real widgets.

#include "support/temporary_home.h"
#include "support/test_main.h"
#include "ui/app/home_page.h"
#include "ui/app/main_window.h"
#include "ui/navigation/page_stack.h"
#include "ui/navigation/stacked_page.h"
#include "ui/theme/app_theme.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QToolButton>

using namespace quillmark;

namespace {

// Drives a real MainWindow with simulated clicks and keys, then checks which entry is selected,
// which page widgets are still alive and how deep the page stack is. Each test starts from a fresh
// temporary home and window, so no selection or pushed page carries over. Moving between the home
// page's entries destroys the page left behind, whereas pushing on the PageStack only hides the
// home page, which returns with the same entry and page once the stack is empty.
QString headingOf(QWidget *page)
{
    auto *heading = page ? page->findChild<QLabel *>(QStringLiteral("pageHeading")) : nullptr;
    return heading ? heading->text() : QString();
}

// Gathers every selected index instead of stopping at the first, so comparing with a one-element
// list fails both when two entries are selected at once and when none is. The loop covers entries
// 0 to 2.
QList<int> selectedEntries(HomePage *home)
{
    QList<int> selected;
    for (int i = 0; i < 3; ++i) {
        if (home->entry(i)->isSelected())
            selected.append(i);
    }
    return selected;
}

} // namespace

class TestShell : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }

    // Qt Test runs this before each test function and each data row. The home must exist before
    // the window is built over it, and the wait matters because the visibility and focus checks
    // need a window that is really on screen.
    void init()
    {
        m_home = std::make_unique<testing::TemporaryHome>();
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        // Reverse order of init(): the window goes while its home still exists.
        m_window.reset();
        m_home.reset();
    }

    void startsOnDashboard()
    {
        HomePage *home = m_window->homePage();
        QCOMPARE(home->selectedIndex(), 0);
        QCOMPARE(selectedEntries(home), QList<int>{0});
        QCOMPARE(headingOf(home->currentPage()), QStringLiteral("Dashboard Overview"));
        // The search covers the whole window, hidden widgets included, so a count of 1 also shows
        // that no second page is kept alive out of sight.
        QCOMPARE(m_window->findChildren<QLabel *>(QStringLiteral("pageHeading")).size(), 1);

        auto *panel = home->findChild<QWidget *>(QStringLiteral("navigationPanel"));
        QVERIFY(panel);
        QCOMPARE(panel->width(), 250);
        QCOMPARE(home->findChild<QLabel *>(QStringLiteral("appTitle"))->text(), QStringLiteral("Quillmark"));
        QCOMPARE(home->findChild<QLabel *>(QStringLiteral("versionLabel"))->text(),
                 QStringLiteral(" Version 1.0"));
        QCOMPARE(home->entry(0)->text(), QStringLiteral("Dashboard"));
        QCOMPARE(home->entry(1)->text(), QStringLiteral("Projects"));
        QCOMPARE(home->entry(2)->text(), QStringLiteral("Settings"));
    }

    // Entry 0 has no row: it is selected at the start, so clicking it would replace nothing and
    // the check for a destroyed page could not hold.
    void selectingAnEntryShowsItsPage_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("objectName");
        QTest::newRow("projects") << 1 << "Projects"
                                  << "projectsPage";
        QTest::newRow("settings") << 2 << "System Settings"
                                  << "settingsPage";
    }

    void selectingAnEntryShowsItsPage()
    {
        QFETCH(int, index);
        QFETCH(QString, heading);
        QFETCH(QString, objectName);
        HomePage *home = m_window->homePage();
        // QPointer becomes null when its widget is destroyed; a plain pointer would dangle and
        // could not be tested after the click.
        QPointer<QWidget> dashboard = home->currentPage();

        QTest::mouseClick(home->entry(index), Qt::LeftButton);

        QCOMPARE(home->selectedIndex(), index);
        QCOMPARE(selectedEntries(home), QList<int>{index});
        QCOMPARE(home->currentPage()->objectName(), objectName);
        QCOMPARE(headingOf(home->currentPage()), heading);
        QVERIFY2(dashboard.isNull(), "the page shown before must be destroyed");
        QCOMPARE(m_window->findChildren<QLabel *>(QStringLiteral("pageHeading")).size(), 1);
    }

    void selectingTheShownEntryChangesNothing()
    {
        HomePage *home = m_window->homePage();
        QTest::mouseClick(home->entry(1), Qt::LeftButton);
        QPointer<QWidget> projects = home->currentPage();
        int changes = 0;
        // Connected after the first click, so that the change from 0 to 1 is not counted.
        connect(home, &HomePage::pageChanged, this, [&changes] { ++changes; });

        QTest::mouseClick(home->entry(1), Qt::LeftButton);
        home->setSelectedIndex(1);

        QCOMPARE(changes, 0);
        QVERIFY(projects);
        QCOMPARE(home->currentPage(), projects.data());
    }

    void returningToAPageCreatesItAnew()
    {
        HomePage *home = m_window->homePage();
        QPointer<QWidget> firstDashboard = home->currentPage();
        QTest::mouseClick(home->entry(1), Qt::LeftButton);
        QTest::mouseClick(home->entry(0), Qt::LeftButton);
        // A null QPointer proves the first dashboard is gone. Comparing addresses would not, since
        // a new page could be allocated at the old one.
        QVERIFY(firstDashboard.isNull());
        QCOMPARE(home->currentPage()->objectName(), QStringLiteral("dashboardPage"));
        QCOMPARE(selectedEntries(home), QList<int>{0});
    }

    void keyboardSelectsEntries()
    {
        HomePage *home = m_window->homePage();
        home->entry(2)->setFocus();
        QTest::keyClick(home->entry(2), Qt::Key_Space);
        QCOMPARE(home->selectedIndex(), 2);
        QCOMPARE(headingOf(home->currentPage()), QStringLiteral("System Settings"));
    }

    void stackedPageCoversWindowAndBackRestoresIt_data()
    {
        QTest::addColumn<bool>("useKeyboard");
        QTest::newRow("back button") << false;
        QTest::newRow("alt+left") << true;
    }

    void stackedPageCoversWindowAndBackRestoresIt()
    {
        QFETCH(bool, useKeyboard);
        HomePage *home = m_window->homePage();
        QTest::mouseClick(home->entry(1), Qt::LeftButton);
        QPointer<QWidget> projects = home->currentPage();
        PageStack *stack = PageStack::of(projects);
        QVERIFY(stack);

        // The test never deletes this page: once pushed it belongs to the stack, and the guarded
        // pointer lets the end of the test see it destroyed.
        QPointer<StackedPage> page = new StackedPage(QStringLiteral("Site Visit Project"));
        stack->push(page);
        // Depth counts pushed pages only; the home page beneath is depth 0.
        QCOMPARE(stack->depth(), 1);
        QVERIFY(page->isVisible());
        QVERIFY2(!home->isVisible(), "a stacked page hides the navigation panel");
        QCOMPARE(page->title(), QStringLiteral("Site Visit Project"));
        QCOMPARE(page->backButton()->accessibleName(), QStringLiteral("Back"));

        if (useKeyboard) {
            // Focus can arrive after the push returns, so the test waits for it if needed before
            // sending Alt+Left to the button.
            QVERIFY(page->backButton()->hasFocus() ||
                    QTest::qWaitFor([&] { return page->backButton()->hasFocus(); }));
            QTest::keyClick(page->backButton(), Qt::Key_Left, Qt::AltModifier);
        } else {
            QTest::mouseClick(page->backButton(), Qt::LeftButton);
        }

        QCOMPARE(stack->depth(), 0);
        QVERIFY(home->isVisible());
        QCOMPARE(home->selectedIndex(), 1);
        QCOMPARE(home->currentPage(), projects.data());
        // The depth drops at once, but the page may outlive the click on its own button, so this
        // keeps running the event loop until the page is destroyed.
        QTRY_VERIFY(page.isNull());
    }

    void pagesStackAndPopInOrder()
    {
        PageStack *stack = m_window->pageStack();
        auto *first = new StackedPage(QStringLiteral("first"));
        auto *second = new StackedPage(QStringLiteral("second"));
        stack->push(first);
        stack->push(second);
        QCOMPARE(stack->top(), second);
        QVERIFY(!first->isVisible());
        QTest::mouseClick(second->backButton(), Qt::LeftButton);
        QCOMPARE(stack->top(), first);
        QVERIFY(first->isVisible());
        // The back click has already taken the depth from 2 to 1; this pop removes the first page
        // and leaves 0.
        stack->pop();
        stack->pop(); // popping with nothing pushed leaves the home page
        QCOMPARE(stack->top(), m_window->homePage());
        QVERIFY(m_window->homePage()->isVisible());
    }

private:
    // Declared before the window because members are destroyed in reverse order, so the window
    // would still go first without cleanup().
    std::unique_ptr<testing::TemporaryHome> m_home;
    std::unique_ptr<MainWindow> m_window;
};

QUILLMARK_WIDGET_TEST_MAIN(TestShell)
#include "test_shell.moc"
