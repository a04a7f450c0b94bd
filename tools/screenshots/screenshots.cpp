// Writes a PNG of every page and dialog into the folder given as the first argument. Run it with a
// HOME whose documents folder holds a sample workspace (scripts/screenshots prepares one).

#include "core/errors.h"
#include "core/file_access.h"
#include "core/file_replace.h"
#include "ui/app/home_page.h"
#include "ui/app/main_window.h"
#include "ui/app/quillmark_app.h"
#include "ui/navigation/page_stack.h"
#include "ui/navigation/stacked_page.h"
#include "ui/preview/pdf_preview_page.h"
#include "ui/preview/preview_day_card.h"
#include "ui/preview/report_sheet.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/date_picker.h"
#include "ui/widgets/modal_overlay.h"
#include "ui/widgets/modern_field.h"
#include "ui/widgets/modern_text_area.h"
#include "ui/widgets/notice_bar.h"
#include "ui/worklog/day_entry_dialog.h"
#include "ui/worklog/project_detail_page.h"
#include "ui/worklog/projects_page.h"
#include "ui/worklog/week_detail_page.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>

using namespace quillmark;

namespace {

// Lets queued work (file jobs, layouts, animations) settle before a picture is taken.
void settle(int milliseconds = 400)
{
    // The loop runs for the full time even when the queue is empty, because timers and file jobs
    // may post new events later. Each round handles events for up to about 20 ms and then sleeps
    // 10 ms, so that waiting does not keep the processor busy.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

// Writes `bytes` over the workspace file `relative` (under Documents/Quillmark) for as long as
// `show` runs, then puts back what was there, so that the pictures after it see the sample as it is.
void withFile(const QString &relative, const QByteArray &bytes, const std::function<void()> &show)
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                         QStringLiteral("/Quillmark/") + relative;
    QFile file(path);
    const bool existed = file.exists();
    QByteArray before;
    if (existed && file.open(QIODevice::ReadOnly)) {
        before = file.readAll();
        file.close();
    }
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(bytes);
        file.close();
    }
    show();
    if (!existed) {
        QFile::remove(path);
    } else if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(before);
        file.close();
    }
}

// Makes the next `count` saves fail as on a full disk.
void failNextWrites(int count)
{
    auto left = std::make_shared<std::atomic_int>(count);
    setFileAccessHook([left](FileOperation operation, const QString &path) {
        if (operation == FileOperation::Write && left->fetch_sub(1) > 0)
            throw FileWriteError(WriteProblem::DiskFull,
                                 QStringLiteral("Cannot write %1: The disk is full").arg(path));
    });
}

// One picture: the file name without its extension, and the step that brings the window into the
// wanted state. prepare leaves its pages and dialogs open; the loop in main takes the picture and
// then closes them.
struct Shot
{
    QString name;
    std::function<void(MainWindow &)> prepare;
};

} // namespace

int main(int argc, char *argv[])
{
    QuillmarkApp app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: quillmark-screenshots OUTPUT_DIR [WIDTHxHEIGHT]\n");
        return 2;
    }
    const QDir out(args.at(1));
    QDir().mkpath(out.path());
    // The window's size, 1280x800 unless given.
    QSize size(1280, 800);
    if (args.size() > 2) {
        const QStringList parts = args.at(2).split(QLatin1Char('x'));
        if (parts.size() == 2 && parts.at(0).toInt() > 0 && parts.at(1).toInt() > 0)
            size = QSize(parts.at(0).toInt(), parts.at(1).toInt());
    }

    MainWindow &window = *app.mainWindow();
    // A size below the designed minimum is what a small screen gives (a laptop at a scale factor of
    // 1.5): the window then lets it, as it does on such a screen.
    window.setMinimumSize(window.minimumSize().boundedTo(size));
    window.resize(size);
    window.show();
    settle();

    const auto select = [](int index) {
        return [index](MainWindow &w) {
            w.homePage()->setSelectedIndex(index);
        };
    };
    const auto openProject = [](MainWindow &w, const QString &name = QStringLiteral("Site Visit")) {
        auto *page = new ProjectDetailPage(name);
        w.pageStack()->push(page);
        settle();
        return page;
    };
    const auto openWeek = [](MainWindow &w) {
        auto *page = new WeekDetailPage(QStringLiteral("Site Visit"), 1);
        w.pageStack()->push(page);
        settle();
        return page;
    };
    const auto openAddEntryDialog = [&openWeek](MainWindow &w) {
        WeekDetailPage *page = openWeek(w);
        page->showEntryDialog();
        settle();
        return page->entryDialog();
    };
    // Waits for the report to be read and laid out; a slow machine (or Wine) takes longer than a
    // settle. A project that cannot be read never gets a sheet: that wait ends after 5 s.
    const auto openPreview = [](MainWindow &w, const QString &name) {
        auto *page = new PdfPreviewPage(name);
        w.pageStack()->push(page);
        QElapsedTimer waited;
        waited.start();
        while (!page->sheet() && waited.elapsed() < 5000)
            settle(50);
        settle();
        return page;
    };
    // A copy of the sample project whose report is ready for signing, added only when a picture
    // needs it, so the pages before never list it.
    const auto addSignedProject = [] {
        const QString projects = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                                 QStringLiteral("/Quillmark/projects/");
        QFile source(projects + QStringLiteral("Site_Visit.json"));
        if (!source.open(QIODevice::ReadOnly))
            return;
        QByteArray text = source.readAll().trimmed();
        text.chop(1); // the document's closing brace
        text += ",\n  \"reportOptions\": {\"readyForSigning\": true}\n}\n";
        QFile signed_(projects + QStringLiteral("Signed_Visit.json"));
        if (signed_.open(QIODevice::WriteOnly | QIODevice::Truncate))
            signed_.write(text);
    };
    const QList<Shot> shots = {
        {QStringLiteral("01-dashboard"), select(HomePage::Dashboard)},
        {QStringLiteral("01b-dashboard-streak-unreadable"),
         [](MainWindow &w) {
             // "streak.json" is held by another program when the dashboard reads it.
             w.homePage()->setSelectedIndex(HomePage::Projects);
             settle(100);
             setFileAccessHook([](FileOperation operation, const QString &path) {
                 if (operation == FileOperation::Read && path.endsWith(QStringLiteral("streak.json")))
                     throw FileReadError(
                         QStringLiteral("Cannot read %1: The file is in use by another program").arg(path));
             });
             w.homePage()->setSelectedIndex(HomePage::Dashboard);
             settle();
             setFileAccessHook({});
         }},
        {QStringLiteral("01c-dashboard-streak-not-read-whole"),
         [](MainWindow &w) {
             // A hand-edited "streak.json" whose count is text: shown, never marked over.
             w.homePage()->setSelectedIndex(HomePage::Projects);
             withFile(QStringLiteral("system/streak.json"), "{\n  \"currentStreak\": \"25\"\n}", [&w] {
                 w.homePage()->setSelectedIndex(HomePage::Dashboard);
                 settle();
             });
         }},
        {QStringLiteral("01e-dashboard-goal-without-overtime"),
         [](MainWindow &w) {
             // A target of 30 hours without overtime tracking: the count stops at the goal.
             w.homePage()->setSelectedIndex(HomePage::Projects);
             withFile(QStringLiteral("system/settings.json"),
                      "{\n  \"weeklyHoursGoal\": 30,\n  \"enableOvertimeTracking\": false\n}", [&w] {
                          w.homePage()->setSelectedIndex(HomePage::Dashboard);
                          settle(500);
                      });
         }},
        {QStringLiteral("01d-dashboard-attendance-not-saved"),
         [](MainWindow &w) {
             // "Mark Attendance" on a full disk: nothing is shown as marked, and the notice says why.
             w.homePage()->setSelectedIndex(HomePage::Projects);
             withFile(QStringLiteral("system/streak.json"),
                      "{\n  \"currentStreak\": 2,\n  \"lastAttendanceDate\": null\n}", [&w] {
                          w.homePage()->setSelectedIndex(HomePage::Dashboard);
                          settle();
                          failNextWrites(1);
                          if (auto *button = w.homePage()->currentPage()->findChild<QPushButton *>(
                                  QStringLiteral("attendanceButton")))
                              button->click();
                          settle();
                          setFileAccessHook({});
                      });
         }},
        {QStringLiteral("02-projects"), select(HomePage::Projects)},
        {QStringLiteral("02b-projects-one-name-two-files"),
         [](MainWindow &w) {
             // "Site Visit.json" beside "Site_Visit.json": both listed, told apart by their files.
             w.homePage()->setSelectedIndex(HomePage::Dashboard);
             withFile(QStringLiteral("projects/Site Visit.json"), "{\n  \"projectName\": \"Site Visit\"\n}",
                      [&w] {
                          w.homePage()->setSelectedIndex(HomePage::Projects);
                          settle();
                      });
         }},
        {QStringLiteral("02c-projects-nineteen"),
         [](MainWindow &w) {
             // Nineteen projects: every row its full height, the list scrolls.
             w.homePage()->setSelectedIndex(HomePage::Dashboard);
             const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                                    QStringLiteral("/Quillmark/projects/");
             QStringList made;
             for (int i = 1; i <= 16; ++i) {
                 QFile file(folder + QStringLiteral("Project_%1.json").arg(i, 2, 10, QLatin1Char('0')));
                 if (file.open(QIODevice::WriteOnly))
                     made.append(file.fileName());
             }
             w.homePage()->setSelectedIndex(HomePage::Projects);
             settle();
             for (const QString &path : made)
                 QFile::remove(path);
         }},
        {QStringLiteral("03-settings"), select(HomePage::Settings)},
        {QStringLiteral("03b-settings-validation"),
         [](MainWindow &w) {
             // A fresh settings page with two fields emptied, then "Save Configuration".
             w.homePage()->setSelectedIndex(HomePage::Dashboard);
             w.homePage()->setSelectedIndex(HomePage::Settings);
             settle();
             QWidget *page = w.homePage()->currentPage();
             const QStringList emptied = {QStringLiteral("Display Username"),
                                          QStringLiteral("Compilation Output Root Target Directory")};
             for (QWidget *child : page->findChildren<QWidget *>()) {
                 if (child->inherits("QLineEdit") && emptied.contains(child->accessibleName()))
                     child->setProperty("text", QString());
             }
             QWidget *save = page->findChild<QWidget *>(QStringLiteral("saveConfigurationButton"));
             QMetaObject::invokeMethod(save, "click");
         }},
        {QStringLiteral("03d-settings-discard-question"),
         [](MainWindow &w) {
             // Leaving the settings page while it holds the unsaved edits of the picture before.
             w.homePage()->setSelectedIndex(HomePage::Dashboard);
         }},
        {QStringLiteral("03e-settings-not-read-whole"),
         [](MainWindow &w) {
             // A hand-edited "settings.json" whose goal is text: shown as far as it reads, closed
             // to saves, with the way to the file and to a fresh start.
             w.homePage()->setSelectedIndex(HomePage::Dashboard);
             withFile(QStringLiteral("system/settings.json"),
                      "{\n  \"username\": \"Asha\",\n  \"weeklyHoursGoal\": \"40\"\n}", [&w] {
                          w.homePage()->setSelectedIndex(HomePage::Settings);
                          settle();
                      });
         }},
        {QStringLiteral("03f-settings-save-failed"),
         [](MainWindow &w) {
             // "Save Configuration" on a full disk.
             w.homePage()->setSelectedIndex(HomePage::Dashboard);
             w.homePage()->setSelectedIndex(HomePage::Settings);
             settle();
             failNextWrites(1);
             QWidget *page = w.homePage()->currentPage();
             QMetaObject::invokeMethod(page->findChild<QWidget *>(QStringLiteral("saveConfigurationButton")),
                                       "click");
             settle();
             setFileAccessHook({});
         }},
        {QStringLiteral("03g-reset-analytics-question"),
         [](MainWindow &w) {
             w.homePage()->setSelectedIndex(HomePage::Dashboard);
             w.homePage()->setSelectedIndex(HomePage::Settings);
             settle();
             QWidget *page = w.homePage()->currentPage();
             QMetaObject::invokeMethod(page->findChild<QWidget *>(QStringLiteral("resetAnalyticsButton")),
                                       "click");
         }},
        {QStringLiteral("03c-settings-maintenance"),
         [](MainWindow &w) {
             // The settings page scrolled to its end, where the maintenance box is.
             w.homePage()->setSelectedIndex(HomePage::Dashboard);
             w.homePage()->setSelectedIndex(HomePage::Settings);
             settle();
             for (QWidget *child : w.homePage()->currentPage()->findChildren<QWidget *>()) {
                 if (child->inherits("QScrollBar") && child->property("orientation").toInt() == Qt::Vertical)
                     child->setProperty("value", child->property("maximum"));
             }
         }},
        {QStringLiteral("04-new-project-dialog"),
         [](MainWindow &w) {
             w.homePage()->setSelectedIndex(HomePage::Projects);
             settle();
             qobject_cast<ProjectsPage *>(w.homePage()->currentPage())->addProject();
         }},
        {QStringLiteral("05-delete-project-dialog"),
         [](MainWindow &w) {
             w.homePage()->setSelectedIndex(HomePage::Projects);
             settle();
             qobject_cast<ProjectsPage *>(w.homePage()->currentPage())
                 ->confirmDeleteProject(QStringLiteral("Site Visit"));
         }},
        {QStringLiteral("06-project-page"), openProject},
        {QStringLiteral("06b-project-not-read-whole"),
         [](MainWindow &w) {
             // A hand-edited document whose week number is text: said with its place, closed to
             // changes, with the way to the file.
             withFile(
                 QStringLiteral("projects/Edited.json"),
                 "{\n  \"projectName\": \"Edited\",\n  \"weeks\": [{\"week\": \"1\", \"entries\": []}]\n}",
                 [&w] {
                     w.pageStack()->push(new ProjectDetailPage(QStringLiteral("Edited")));
                     settle();
                 });
         }},
        {QStringLiteral("07-project-settings-dialog"),
         [&openProject](MainWindow &w) {
             openProject(w)->showSettingsDialog();
         }},
        {QStringLiteral("07b-project-settings-ready-for-signing"),
         [&openProject, &addSignedProject](MainWindow &w) {
             addSignedProject();
             openProject(w, QStringLiteral("Signed Visit"))->showSettingsDialog();
             // Scrolled to the switch under the dates.
             if (auto *dialog = ModalOverlay::topmost(&w))
                 for (QScrollArea *area : dialog->findChildren<QScrollArea *>())
                     area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
         }},
        {QStringLiteral("07c-earlier-versions"),
         [&openProject, &addSignedProject](MainWindow &w) {
             // A change to a copy of the sample project keeps its first version.
             addSignedProject();
             ProjectDetailPage *page = openProject(w, QStringLiteral("Signed Visit"));
             page->addWeek();
             settle(300);
             page->showEarlierVersions();
             settle(300);
         }},
        {QStringLiteral("08-delete-week-dialog"),
         [&openProject](MainWindow &w) {
             openProject(w)->confirmDeleteWeek(1);
         }},
        {QStringLiteral("09-date-picker"),
         [&openProject](MainWindow &w) {
             ProjectDetailPage *page = openProject(w);
             page->showSettingsDialog();
             settle();
             DatePicker::pickCalendarDate(page, [](std::optional<QDate>) {});
         }},
        {QStringLiteral("10-notice"),
         [](MainWindow &w) {
             w.homePage()->setSelectedIndex(HomePage::Projects);
             showNotice(&w,
                        QStringLiteral(
                            "PDF Saved:\n/home/student/Documents/Quillmark/exports/Site Visit_Report.pdf"));
         }},
        {QStringLiteral("11-week-page"), openWeek},
        {QStringLiteral("12-add-day-entry-dialog"),
         [&openWeek](MainWindow &w) {
             openWeek(w)->showEntryDialog();
         }},
        {QStringLiteral("12b-day-entry-discard-question"),
         [&openAddEntryDialog](MainWindow &w) {
             // Esc in a dialog that holds typed text.
             DayEntryDialog *dialog = openAddEntryDialog(w);
             dialog->descriptionField()->setPlainText(QStringLiteral("Met the site engineer."));
             dialog->requestDismiss();
         }},
        {QStringLiteral("12c-day-entry-hours-refused"),
         [&openAddEntryDialog](MainWindow &w) {
             DayEntryDialog *dialog = openAddEntryDialog(w);
             dialog->hoursField()->setText(QStringLiteral("7.5"));
             dialog->saveButton()->click();
         }},
        {QStringLiteral("13-edit-day-entry-dialog"),
         [&openWeek](MainWindow &w) {
             WeekDetailPage *page = openWeek(w);
             page->showEntryDialog(JsonValue(), 0);
         }},
        {QStringLiteral("14-week-details-dialog"),
         [&openWeek](MainWindow &w) {
             openWeek(w)->editWeekTitle();
         }},
        {QStringLiteral("15-delete-day-dialog"),
         [&openWeek](MainWindow &w) {
             openWeek(w)->confirmDeleteEntry(1);
         }},
        {QStringLiteral("16-week-page-read-failed"),
         [&openWeek](MainWindow &w) {
             // The document is there but held by another program when the week is read.
             setFileAccessHook([](FileOperation operation, const QString &path) {
                 if (operation == FileOperation::Read)
                     throw FileReadError(
                         QStringLiteral("Cannot read %1: The file is in use by another program").arg(path));
             });
             openWeek(w);
             setFileAccessHook({});
         }},
        {QStringLiteral("17-week-page-reading"),
         [](MainWindow &w) {
             // A slow folder: the read takes longer than a moment, and a spinner says so.
             setFileAccessHook([](FileOperation operation, const QString &) {
                 if (operation == FileOperation::Read)
                     QThread::msleep(1500);
             });
             w.pageStack()->push(new WeekDetailPage(QStringLiteral("Site Visit"), 1));
             settle(100);
             setFileAccessHook({});
             settle(500);
         }},
        {QStringLiteral("20-pdf-preview"),
         [&openPreview](MainWindow &w) {
             openPreview(w, QStringLiteral("Site Visit"));
         }},
        {QStringLiteral("21-pdf-preview-weeks"),
         [&openPreview](MainWindow &w) {
             // Scrolled down to the first week: its heading and day cards.
             PdfPreviewPage *page = openPreview(w, QStringLiteral("Site Visit"));
             if (ReportSheet *sheet = page->sheet()) {
                 sheet->showBlock(ReportSheet::weekBlock(0));
                 // A little of the header above it, as a reader scrolls.
                 sheet->verticalScrollBar()->setValue(sheet->verticalScrollBar()->value() - 40);
             }
         }},
        {QStringLiteral("22-pdf-preview-end"),
         [&openPreview](MainWindow &w) {
             // Scrolled to the end: the last week's summary and rule.
             PdfPreviewPage *page = openPreview(w, QStringLiteral("Site Visit"));
             if (ReportSheet *sheet = page->sheet()) {
                 // The weeks made on the way are measured: the end is looked for again.
                 for (int pass = 0; pass < 3; ++pass) {
                     sheet->verticalScrollBar()->setValue(sheet->verticalScrollBar()->maximum());
                     settle(50);
                 }
             }
         }},
        {QStringLiteral("23-pdf-preview-loading"),
         [&openPreview](MainWindow &w) {
             openPreview(w, QStringLiteral("No Such Project"));
         }},
        {QStringLiteral("21b-pdf-preview-ready-for-signing"),
         [&openPreview, &addSignedProject](MainWindow &w) {
             // The end of the first week: its summary and the row the guide and the college sign in.
             addSignedProject();
             PdfPreviewPage *page = openPreview(w, QStringLiteral("Signed Visit"));
             ReportSheet *sheet = page->sheet();
             QWidget *week = sheet ? sheet->showBlock(ReportSheet::weekBlock(0)) : nullptr;
             if (QWidget *row = week ? week->findChild<QWidget *>(QStringLiteral("signatureRow")) : nullptr) {
                 QScrollBar *bar = sheet->verticalScrollBar();
                 bar->setValue(bar->value() + row->mapTo(week, QPoint()).y() - 300);
             }
             // Its saved report is turned into PNG pages by scripts/screenshots.
             page->generatePdf();
             settle(1500);
         }},
        {QStringLiteral("24-pdf-saved"),
         [&openPreview](MainWindow &w) {
             openPreview(w, QStringLiteral("Site Visit"))->generatePdf();
             settle(1500);
         }},
        {QStringLiteral("25-pdf-preview-scripts"),
         [&openPreview](MainWindow &w) {
             // A project in many scripts, added only now so the pages before never list it. Its
             // saved report is turned into PNG pages by scripts/screenshots.
             const QString projects = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                                      QStringLiteral("/Quillmark/projects/Scripts_Sample.json");
             QFile::remove(projects);
             QFile::copy(QStringLiteral(QUILLMARK_SCRIPTS_PROJECT), projects);
             openPreview(w, QStringLiteral("Scripts Sample"))->generatePdf();
             settle(1500);
         }},
        {QStringLiteral("26-week-deleted-undo"),
         [](MainWindow &w) {
             // A copy of the sample project, so that no other picture loses its week.
             const QString projects = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                                      QStringLiteral("/Quillmark/projects/");
             QFile::remove(projects +
                           QStringLiteral("Undo_Sample.json")); // left by the pass at another scale
             QFile::copy(projects + QStringLiteral("Site_Visit.json"),
                         projects + QStringLiteral("Undo_Sample.json"));
             auto *page = new ProjectDetailPage(QStringLiteral("Undo Sample"));
             w.pageStack()->push(page);
             settle();
             page->deleteWeek(0);
         }},
        {QStringLiteral("27-day-deleted-undo"),
         [](MainWindow &w) {
             auto *page = new WeekDetailPage(QStringLiteral("Undo Sample"), 1);
             w.pageStack()->push(page);
             settle();
             page->deleteEntry(0);
         }},
    };

    int failures = 0;
    for (const Shot &shot : shots) {
        shot.prepare(window);
        settle();
        const QString file = out.filePath(shot.name + QStringLiteral(".png"));
        if (!window.grab().save(file)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(file));
            ++failures;
        }
        // Close what the shot opened: dialogs first, then stacked pages. A question about unsaved
        // edits is answered "Discard", so that the next shot starts from what is stored.
        while (ModalOverlay *overlay = ModalOverlay::topmost(&window)) {
            if (overlay->objectName() == QLatin1String("discardQuestion"))
                qobject_cast<ConfirmDialog *>(overlay)->deleteButton()->click();
            else
                overlay->dismiss();
            settle(50);
        }
        while (window.pageStack()->depth() > 0)
            window.pageStack()->pop();
        if (NoticeBar *notice = NoticeBar::current(&window))
            delete notice;
        settle(50);
    }
    return failures == 0 ? 0 : 1;
}
