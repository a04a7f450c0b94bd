#pragma once

// The main window over a copy of the sample workspace in a temporary home, for tests that walk
// the real pages. A QtTest class derives from it after QObject and calls the steps from its
// init() and cleanup() slots.

#include "ui/app/home_page.h"
#include "ui/app/main_window.h"
#include "ui/navigation/page_stack.h"
#include "ui/preview/pdf_preview_page.h"
#include "ui/preview/report_sheet.h"
#include "ui/widgets/date_picker.h"
#include "ui/worklog/day_entry_card.h"
#include "ui/worklog/project_detail_page.h"
#include "ui/worklog/projects_page.h"
#include "ui/worklog/week_detail_page.h"

#include "page_test_support.h"

#include <QSize>
#include <QToolButton>
#include <memory>
#include <optional>

namespace quillmark::testing {

class SampleWindowFixture
{
protected:
    // A fresh temporary home, holding the sample workspace unless `withSample` is false.
    void makeHome(bool withSample = true)
    {
        m_home = std::make_unique<TemporaryHome>();
        if (withSample)
            copySampleWorkspace(*m_home);
    }

    // The main window at `size`, shown and active; false when it never became active.
    [[nodiscard]] bool showWindow(QSize size = {1280, 800})
    {
        m_window = std::make_unique<MainWindow>();
        m_window->resize(size);
        m_window->show();
        m_window->activateWindow();
        if (!QTest::qWaitForWindowActive(m_window.get()))
            return false;
        settle();
        return true;
    }

    void closeWindowAndHome()
    {
        m_window.reset();
        settle();
        m_home.reset();
    }

    ProjectDetailPage *openProject(const QString &name = QStringLiteral("Site Visit"))
    {
        auto *page = new ProjectDetailPage(name);
        m_window->pageStack()->push(page);
        settle();
        return page;
    }

    WeekDetailPage *openWeek(int week = 1, const QString &project = QStringLiteral("Site Visit"))
    {
        auto *page = new WeekDetailPage(project, week);
        m_window->pageStack()->push(page);
        settle();
        return page;
    }

    // Opens a scene over the sample workspace: a page, or a dialog over it. Fails the test for a name
    // it does not know.
    void openScene(const QString &scene)
    {
        HomePage *home = m_window->homePage();
        if (scene == QLatin1String("dashboard")) {
            home->setSelectedIndex(HomePage::Dashboard);
        } else if (scene == QLatin1String("projects")) {
            home->setSelectedIndex(HomePage::Projects);
        } else if (scene == QLatin1String("settings")) {
            home->setSelectedIndex(HomePage::Settings);
        } else if (scene == QLatin1String("new project dialog")) {
            home->setSelectedIndex(HomePage::Projects);
            settle();
            qobject_cast<ProjectsPage *>(home->currentPage())->addProject();
        } else if (scene == QLatin1String("delete project dialog")) {
            home->setSelectedIndex(HomePage::Projects);
            settle();
            qobject_cast<ProjectsPage *>(home->currentPage())
                ->confirmDeleteProject(QStringLiteral("Site Visit"));
        } else if (scene == QLatin1String("project page")) {
            openProject();
        } else if (scene == QLatin1String("delete week dialog")) {
            openProject()->confirmDeleteWeek(0);
        } else if (scene == QLatin1String("project settings dialog")) {
            openProject()->showSettingsDialog();
        } else if (scene == QLatin1String("date picker")) {
            openProject()->showSettingsDialog();
            settle();
            DatePicker::pickCalendarDate(m_window.get(), [](std::optional<QDate>) {});
        } else if (scene == QLatin1String("report preview")) {
            auto *page = new PdfPreviewPage(QStringLiteral("Site Visit"));
            m_window->pageStack()->push(page);
            QTRY_VERIFY(page->sheet());
        } else if (scene == QLatin1String("week page")) {
            openWeek();
        } else if (scene == QLatin1String("add day entry dialog")) {
            openWeek()->showEntryDialog();
        } else if (scene == QLatin1String("edit day entry dialog")) {
            WeekDetailPage *week = openWeek();
            QVERIFY(!week->cards().isEmpty());
            auto *edit = week->cards().first()->findChild<QToolButton *>(QStringLiteral("editEntryButton"));
            QVERIFY(edit);
            QTest::mouseClick(edit, Qt::LeftButton);
        } else if (scene == QLatin1String("week details dialog")) {
            openWeek()->editWeekTitle();
        } else if (scene == QLatin1String("delete day dialog")) {
            openWeek()->confirmDeleteEntry(0);
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown scene ") + scene));
        }
    }

    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<MainWindow> m_window;
};

} // namespace quillmark::testing
