// The program, with a Documents folder whose writes take a second: it adds a day entry titled
// "Saved while closing" to week 1 of "Site Visit" and closes its window while that save is on its
// way. With "--until-terminated" it keeps its window open and says "saving" once the save is on its
// way, so that the test can end it as the system ends a session (SIGTERM). test_close_during_save
// runs it and looks at what reached the file.

#include "core/file_access.h"
#include "ui/app/main_window.h"
#include "ui/app/quillmark_app.h"
#include "ui/navigation/page_stack.h"
#include "ui/widgets/modern_field.h"
#include "ui/worklog/day_entry_dialog.h"
#include "ui/worklog/week_detail_page.h"

#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <cstdio>

using namespace quillmark;

int main(int argc, char *argv[])
{
    QuillmarkApp app(argc, argv);
    const bool untilTerminated = QCoreApplication::arguments().contains(QStringLiteral("--until-terminated"));
    MainWindow *window = app.mainWindow();
    setFileAccessHook([](FileOperation operation, const QString &) {
        if (operation == FileOperation::Write)
            QThread::msleep(1000);
    });
    auto *week = new WeekDetailPage(QStringLiteral("Site Visit"), 1);
    window->pageStack()->push(week);
    // Once the week has been read: save an entry, and close the window at once.
    auto *poll = new QTimer(window);
    QObject::connect(poll, &QTimer::timeout, window, [week, window, poll, untilTerminated] {
        if (week->cards().isEmpty())
            return;
        poll->stop();
        week->showEntryDialog();
        DayEntryDialog *dialog = week->entryDialog();
        dialog->taskTitleField()->setText(QStringLiteral("Saved while closing"));
        dialog->saveButton()->click();
        if (untilTerminated) {
            std::fputs("saving\n", stdout);
            std::fflush(stdout);
            return;
        }
        // The dialog stays open until its save has landed; its texts count as kept meanwhile, so
        // the window closes without asking.
        if (!window->close())
            QCoreApplication::exit(3);
    });
    poll->start(20);
    return app.run();
}
