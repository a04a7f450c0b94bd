#pragma once

// The main window over a copy of the sample workspace in a temporary home, for tests that walk
// the real pages. A QtTest class derives from it after QObject and calls the steps from its
// init() and cleanup() slots.

#include "ui/pages/project_detail_page.h"
#include "ui/pages/week_detail_page.h"
#include "ui/shell/main_window.h"
#include "ui/shell/page_stack.h"

#include "page_test_support.h"

#include <QSize>
#include <memory>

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

    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<MainWindow> m_window;
};

} // namespace quillmark::testing
