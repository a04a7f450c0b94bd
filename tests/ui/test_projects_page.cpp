// The projects list: listing, creating (with its refusals) and deleting projects through the real
// page and its dialogs.

#include "page_test_support.h"
#include "row_layout_check.h"
#include "support/diagnostic_lines.h"
#include "support/files.h"
#include "support/temporary_home.h"
#include "support/test_main.h"
#include "ui/app/home_page.h"
#include "ui/app/main_window.h"
#include "ui/navigation/page_stack.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/card_frame.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/floating_button.h"
#include "ui/widgets/modern_field.h"
#include "ui/widgets/notice_bar.h"
#include "ui/worklog/new_project_dialog.h"
#include "ui/worklog/project_detail_page.h"
#include "ui/worklog/projects_page.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolButton>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace quillmark;
using namespace quillmark::testing;

// Drives the projects list through the main window and checks the page, its dialogs and the files
// in the temporary projects folder against each other. A test first writes the files it needs,
// then calls openPage(), which builds the window and waits for the listing, and then clicks or
// calls the page. File work runs through a queue, so drainFileQueue() stands between an action and
// the check of its result. Dialogs may close a little later, which is why their absence is
// retried.
class TestProjectsPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }

    // No window is made here. The list is read when the page is shown, so a test has to put its
    // files in place first and then call openPage().
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        m_diagnostics.clear();
    }

    // Window first, then the queue, then the home: nothing may still be writing when the folder is
    // removed.
    void cleanup()
    {
        m_window.reset();
        drainFileQueue();
        m_home.reset();
    }

    void firstStartCreatesTheFolderAndShowsTheEmptyText()
    {
        // The temporary home starts without a projects folder, so the folder found after
        // openPage() was made by the application.
        QVERIFY(!QFileInfo::exists(m_home->projects()));
        ProjectsPage *page = openPage();
        QVERIFY(QFileInfo(m_home->projects()).isDir());
        QVERIFY(page->projects().isEmpty());
        QVERIFY(emptyText(page)->isVisible());
        QCOMPARE(emptyText(page)->text(), QStringLiteral("No Projects Found"));
    }

    void listsDocumentsOnly()
    {
        QVERIFY(writeBytes(m_home->projects() + "/Site_Visit.json", "{}"));
        // The ending is compared with its case: "notes.JSON" is not taken for a project.
        QVERIFY(writeBytes(m_home->projects() + "/notes.JSON", "{}"));
        QVERIFY(writeBytes(m_home->projects() + "/readme.txt", "x"));
        // A folder may carry the right ending too, but it is no document and must not be listed.
        QDir().mkpath(m_home->projects() + "/old.json");
        ProjectsPage *page = openPage();
        // One name out of four entries, shown with a blank where the file name has an underscore.
        QCOMPARE(page->projects(), QStringList{QStringLiteral("Site Visit")});
        QVERIFY(!emptyText(page)->isVisible());
        QVERIFY(findRow(page, "Site Visit"));
    }

    void createsATrimmedProject()
    {
        ProjectsPage *page = openPage();
        NewProjectDialog *dialog = openDialog(page);
        // The field must have the focus as soon as the dialog opens, so the user can type at once.
        // This needs an active window, which openPage() waits for.
        QVERIFY(dialog->nameField()->hasFocus());
        QTest::keyClicks(dialog->nameField(), QStringLiteral("  Site Visit  "));
        // Return in the field is not the create button. The queue is drained before the check, so
        // a file created by mistake would already be there.
        QTest::keyClick(dialog->nameField(), Qt::Key_Return);
        drainFileQueue();
        QVERIFY2(!QFileInfo::exists(m_home->projects() + "/Site_Visit.json"), "Enter must not create");

        QTest::mouseClick(dialog->createButton(), Qt::LeftButton);
        QTest::mouseClick(dialog->createButton(), Qt::LeftButton); // a second click while busy
        drainFileQueue();

        const QString path = m_home->projects() + "/Site_Visit.json";
        // The blanks around the typed name are gone, from the stored name and from the file name
        // alike, and the blank inside becomes an underscore in the file name.
        QCOMPARE(readBytes(path), QByteArray("{\n  \"projectName\": \"Site Visit\",\n  \"entries\": []\n}"));
        QCOMPARE(page->projects(), QStringList{QStringLiteral("Site Visit")});
        QTRY_VERIFY(!page->newProjectDialog());
        // Exactly one line, although the button was clicked twice: the second click must not start
        // another creation, nor report that the project exists already.
        QCOMPARE(m_diagnostics.lines(),
                 QStringList{QStringLiteral("Project Created: ") + QDir::toNativeSeparators(path)});
    }

    void refusesNames_data()
    {
        // "existing" is a file put there beforehand, or empty for none; "typed" goes into the
        // field. "notice" is the expected text of the notice bar, where an empty text means no
        // notice and "*" means a message at the field instead. The last row's 245 letters and the
        // 11 characters of "_Report.pdf" make 256, one more than the 255 that common file systems
        // allow.
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("notice");
        QTest::newRow("blanks only") << ""
                                     << "   "
                                     << "";
        QTest::newRow("listed") << "Site_Visit.json"
                                << "Site Visit"
                                << "Project already exists";
        // The list would show this file as "site visit", so the typed name differs from the shown
        // one. Both lead to the same file, and that is what has to be compared.
        QTest::newRow("same file, other spelling") << "site_visit.json"
                                                   << "site_visit"
                                                   << "Project already exists";
        // Windows and macOS take names that differ only in letter case for one file.
        const QTemporaryDir probe;
        // The file system is asked and not the platform, since either kind can occur on the same
        // system. Where case matters the two names are two files, and the row is left out.
        if (fileNamesIgnoreCase(probe.path()))
            QTest::newRow("same file, other case") << "Site_Visit.json"
                                                   << "site visit"
                                                   << "Project already exists";
        QTest::newRow("slash") << ""
                               << "a/b"
                               << "*";
        QTest::newRow("backslash") << ""
                                   << "a\\b"
                                   << "*";
        QTest::newRow("control character") << "" << QStringLiteral("a\u0007b") << "*";
        // The list would show "x.json" as "x", and never open it again.
        QTest::newRow("ends in .json") << ""
                                       << "x.json"
                                       << "*";
        // Its report's file name ("<name>_Report.pdf") would be longer than a file system takes.
        QTest::newRow("too long") << "" << QString(245, QLatin1Char('a')) << "*";
    }

    void refusesNames()
    {
        QFETCH(QString, existing);
        QFETCH(QString, typed);
        QFETCH(QString, notice);
        // The stored name "kept" matches none of the typed names, so an overwritten file would
        // show at once.
        const QByteArray existingBytes = "{\n  \"projectName\": \"kept\"\n}";
        if (!existing.isEmpty())
            QVERIFY(writeBytes(m_home->projects() + "/" + existing, existingBytes));
        ProjectsPage *page = openPage();
        // Taken after the page has opened, so that whatever the start itself creates is not
        // counted as the dialog's doing.
        const QStringList before =
            QDir(m_home->projects()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        NewProjectDialog *dialog = openDialog(page);
        dialog->nameField()->setText(typed);
        QTest::mouseClick(dialog->createButton(), Qt::LeftButton);
        drainFileQueue();

        // The full listing is compared, not just the expected file name, so a file created under
        // some other spelling is noticed as well.
        QCOMPARE(QDir(m_home->projects()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        if (!existing.isEmpty())
            QCOMPARE(readBytes(m_home->projects() + "/" + existing), existingBytes);
        QVERIFY2(page->newProjectDialog(), "the dialog stays open");
        // The refusals come in two kinds: a name that can never be used is explained at the field,
        // while a name already taken is told in the notice bar. Blanks alone get neither a file
        // nor a notice.
        if (notice == QLatin1String("*")) {
            // Said at the field, with the text kept to mend.
            QVERIFY(!dialog->nameField()->validationMessage().isEmpty());
            QCOMPARE(dialog->nameField()->text(), typed);
        } else {
            QCOMPARE(noticeText(page), notice);
        }
        // The "Project Created" line belongs to a stored file and must not appear for a refusal.
        QVERIFY(m_diagnostics.lines().isEmpty());
    }

    void cancelAndOutsideClickCreateNothing()
    {
        ProjectsPage *page = openPage();
        NewProjectDialog *dialog = openDialog(page);
        dialog->nameField()->setText(QStringLiteral("Alpha"));
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!page->newProjectDialog());

        dialog = openDialog(page);
        // The name typed before the cancel must not come back in the next dialog.
        QVERIFY2(dialog->nameField()->text().isEmpty(), "the field starts empty each time");
        dialog->nameField()->setText(QStringLiteral("Alpha"));
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5)); // on the barrier
        // The typed name is not thrown away without asking; the answer here is "Discard".
        ConfirmDialog *question = ConfirmDialog::current(page);
        QVERIFY(question && question->objectName() == QLatin1String("discardQuestion"));
        // The question stands on top of the dialog; until it is answered, the dialog and its typed
        // name are still there.
        QVERIFY(page->newProjectDialog());
        QTest::mouseClick(question->deleteButton(), Qt::LeftButton);
        QTRY_VERIFY(!page->newProjectDialog());
        drainFileQueue();
        // One check for both ways out: the folder is empty, so neither the cancel nor the
        // discarded name left a file.
        QVERIFY(QDir(m_home->projects()).isEmpty());
    }

    void deleteAsksFirst_data()
    {
        // Three ways to answer the question, of which one deletes. A click outside counts as a
        // refusal, the same as "cancel".
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("cancel") << "cancel" << false;
        QTest::newRow("outside") << "outside" << false;
        QTest::newRow("delete") << "delete" << true;
    }

    void deleteAsksFirst()
    {
        QFETCH(QString, answer);
        QFETCH(bool, deleted);
        const QString path = m_home->projects() + "/Site_Visit.json";
        QVERIFY(writeBytes(path, "{}"));
        // A second project as a bystander: it has to be there at the end, whatever the answer was.
        QVERIFY(writeBytes(m_home->projects() + "/Other.json", "{}"));
        ProjectsPage *page = openPage();
        QCOMPARE(page->projects().size(), 2);

        auto *remove = page->findChild<QToolButton *>();
        // The button is found by the project name in its accessible name, so the order of the rows
        // does not matter.
        for (auto *button : page->findChildren<QToolButton *>()) {
            if (button->accessibleName() == QLatin1String("Delete project Site Visit"))
                remove = button;
        }
        QTest::mouseClick(remove, Qt::LeftButton);
        ConfirmDialog *confirm = ConfirmDialog::current(page);
        QVERIFY(confirm);
        QCOMPARE(confirm->title(), QStringLiteral("Delete Project"));
        QCOMPARE(confirm->message(), QStringLiteral("Are you sure you want to delete \"Site Visit\"?"));
        // The outside click goes to the dialog widget itself near its corner, away from the
        // buttons.
        if (answer == QLatin1String("cancel"))
            QTest::mouseClick(confirm->cancelButton(), Qt::LeftButton);
        else if (answer == QLatin1String("delete"))
            QTest::mouseClick(confirm->deleteButton(), Qt::LeftButton);
        else
            QTest::mouseClick(confirm, Qt::LeftButton, {}, QPoint(5, 5));
        drainFileQueue();

        // The file, the page's list and the visible row have to agree: all three gone after
        // "delete", all three there otherwise.
        QCOMPARE(QFileInfo::exists(path), !deleted);
        QCOMPARE(page->projects().contains(QStringLiteral("Site Visit")), !deleted);
        QCOMPARE(bool(findRow(page, "Site Visit")), !deleted);
        QVERIFY(QFileInfo::exists(m_home->projects() + "/Other.json"));
    }

    // A deleted project whose earlier version is kept is listed below the projects, and comes back
    // byte for byte; one whose name a new project took meanwhile is not put over it.
    void deletedProjectsComeBack()
    {
        const QString path = m_home->projects() + "/Site_Visit.json";
        const QByteArray stored = "{\n  \"projectName\": \"Site Visit\",\n  \"weeks\": []\n}";
        QVERIFY(writeBytes(path, stored));
        ProjectsPage *page = openPage();
        // The section for deleted projects exists from the start but stays hidden while there is
        // nothing to restore.
        QVERIFY(!page->findChild<QWidget *>(QStringLiteral("deletedProjects"))->isVisible());
        // Called directly, this deletes without the question; the question is part of the button's
        // path.
        page->deleteProject(ProjectFile(QStringLiteral("Site Visit")));
        drainFileQueue();
        QVERIFY(!QFileInfo::exists(path));
        // Deleted projects are listed by file name, "Site_Visit.json", while projects() gives the
        // shown name, "Site Visit". The button's accessible name uses the shown one again.
        QCOMPARE(page->deletedProjects(), QStringList{QStringLiteral("Site_Visit.json")});
        QVERIFY(page->findChild<QWidget *>(QStringLiteral("deletedProjects"))->isVisible());
        auto *restore = page->findChild<QPushButton *>(QStringLiteral("restoreDeletedProject"));
        QVERIFY(restore);
        QCOMPARE(restore->accessibleName(), QStringLiteral("Restore the deleted project \"Site Visit\""));
        QTest::mouseClick(restore, Qt::LeftButton);
        drainFileQueue();
        // The same bytes as before the delete, so the file is put back as it was and not written
        // anew from its parsed contents.
        QCOMPARE(readBytes(path), stored);
        QVERIFY(page->projects().contains(QStringLiteral("Site Visit")));
        QVERIFY(page->deletedProjects().isEmpty());
        QVERIFY(NoticeBar::current(page)->text().contains(QStringLiteral("restored")));

        // Deleted again, and a new project of that name made before the restore: it stays.
        page->deleteProject(ProjectFile(QStringLiteral("Site Visit")));
        drainFileQueue();
        // Written straight to the disk, so the page has not been told that the name is taken
        // again. The restore has to look at the folder itself.
        QVERIFY(writeBytes(path, "{}"));
        page->restoreDeletedProject(QStringLiteral("Site_Visit.json"));
        drainFileQueue();
        // The newer file wins. Putting the old version over it would destroy a project the user
        // has made since.
        QCOMPARE(readBytes(path), QByteArray("{}"));
        QVERIFY(NoticeBar::current(page)->text().contains(QStringLiteral("is there now")));
    }

    void rowOpensTheProjectAndBackKeepsTheList()
    {
        // A lower-case file name: the shown name changes the underscore to a blank but keeps the
        // letters as they are.
        QVERIFY(writeBytes(m_home->projects() + "/site_visit.json", "{}"));
        ProjectsPage *page = openPage();
        CardFrame *row = findRow(page, "site visit");
        QVERIFY(row);
        QTest::mouseClick(row, Qt::LeftButton);
        PageStack *stack = m_window->pageStack();
        // The project page is on top of the stack right after the click; no queue is drained in
        // between, so opening does not wait for the file to be read.
        auto *project = qobject_cast<ProjectDetailPage *>(stack->top());
        QVERIFY(project);
        QCOMPARE(project->title(), QStringLiteral("site visit Project"));
        QVERIFY(!m_window->homePage()->isVisible());

        QVERIFY(writeBytes(m_home->projects() + "/Later.json", "{}")); // appears only on the next showing
        stack->pop();
        drainFileQueue();
        // Going back must show the same page object as before. A new page would read the folder
        // again and would already list "Later".
        QCOMPARE(m_window->homePage()->currentPage(), page);
        QCOMPARE(page->projects(), QStringList{QStringLiteral("site visit")});
    }

    // Two files that show the same name are both listed, told apart by their file names, and each
    // row opens, deletes and brings back its own file.
    void eachRowActsOnItsOwnFile()
    {
        // "a b.json" and "a_b.json" both show as "a b", because an underscore is shown as a blank.
        // The files hold one and two weeks, so the number of rows on the opened page tells which
        // file it read.
        const QString blank = m_home->projects() + "/a b.json";
        const QString underscore = m_home->projects() + "/a_b.json";
        const QByteArray oneWeek = R"({"projectName": "a b", "weeks": [{"week": 1, "entries": []}]})";
        const QByteArray twoWeeks = R"({"projectName": "a b", "weeks": [{"week": 1, "entries": []},)"
                                    R"( {"week": 2, "entries": []}]})";
        QVERIFY(writeBytes(blank, oneWeek));
        QVERIFY(writeBytes(underscore, twoWeeks));
        ProjectsPage *page = openPage();
        // The same name twice is right here: the list has one item for each file and does not
        // merge equal names.
        QCOMPARE(page->projects(), QStringList({QStringLiteral("a b"), QStringLiteral("a b")}));
        for (const auto &[file, weeks] :
             {std::pair{QStringLiteral("a b.json"), 1}, std::pair{QStringLiteral("a_b.json"), 2}}) {
            // With a shared name the file name is added to the row's accessible name, so "a b (a
            // b.json)" and "a b (a_b.json)" can be told apart by a screen reader too.
            CardFrame *row = findRow(page, QStringLiteral("a b (%1)").arg(file));
            QVERIFY2(row, qPrintable(file));
            // The file name stands under the shared name.
            bool shown = false;
            for (QLabel *label : row->findChildren<QLabel *>())
                shown = shown || (label->text() == file && label->isVisible());
            QVERIFY(shown);
            QTest::mouseClick(row, Qt::LeftButton);
            auto *project = qobject_cast<ProjectDetailPage *>(m_window->pageStack()->top());
            QVERIFY(project);
            // The project page has read its file only after this; counting its rows earlier could
            // find none.
            drainFileQueue();
            QCOMPARE(int(project->rows().size()), weeks);
            m_window->pageStack()->pop();
            // Returning to the list may start work of its own, which has to end before the next
            // row is looked up.
            drainFileQueue();
        }

        QToolButton *remove = nullptr;
        for (auto *button : page->findChildren<QToolButton *>()) {
            if (button->accessibleName() == QLatin1String("Delete project a b (a b.json)"))
                remove = button;
        }
        QVERIFY(remove);
        QTest::mouseClick(remove, Qt::LeftButton);
        ConfirmDialog *confirm = ConfirmDialog::current(page);
        QVERIFY(confirm);
        // The question names the file as well, since "a b" alone would not tell the user which of
        // the two is about to go.
        QCOMPARE(confirm->message(), QStringLiteral("Are you sure you want to delete \"a b\" (a b.json)?"));
        QTest::mouseClick(confirm->deleteButton(), Qt::LeftButton);
        drainFileQueue();
        QVERIFY(!QFileInfo::exists(blank));
        QCOMPARE(readBytes(underscore), twoWeeks);
        QVERIFY(findRow(page, "a b")); // alone now: no file name needed
        NoticeBar *notice = NoticeBar::current(page);
        // After a delete the notice carries a button that takes the delete back.
        QVERIFY(notice && notice->actionButton());
        QTest::mouseClick(notice->actionButton(), Qt::LeftButton);
        drainFileQueue();
        // The deleted file is back with its own single week, and the other still has two, so
        // nothing was mixed up between the two names.
        QCOMPARE(readBytes(blank), oneWeek);
        QCOMPARE(readBytes(underscore), twoWeeks);
        QCOMPARE(page->projects().size(), 2);
    }

#ifdef Q_OS_UNIX
    // A name that leads to something other than a file (here a link to a FIFO) is listed as a file
    // that cannot be read; its page says so, and nothing opens or writes it.
    void aLinkToAFifoIsListedAsUnreadable()
    {
        // The pipe lies beside the projects folder and not in it, so the link is the one entry the
        // list can find.
        const QString fifo = m_home->projects() + "/../pipe";
        // The folder has to exist first: the path to the pipe leads through it and back out by
        // "..", and mkfifo creates no folders.
        QVERIFY(QDir().mkpath(m_home->projects()));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString link = m_home->projects() + "/Pipe.json";
        QVERIFY(QFile::link(fifo, link));
        ProjectsPage *page = openPage();
        // Opening a FIFO for reading normally waits until somebody opens it for writing. The list
        // must therefore find out what the link leads to without opening it, or the read could
        // hang for good.
        CardFrame *row = findRow(page, "Pipe, cannot be read");
        QVERIFY2(row, qPrintable(page->projects().join(QLatin1Char('|'))));
        auto *problem = row->findChild<QLabel *>(QStringLiteral("projectFileProblem"));
        QVERIFY(problem && problem->isVisible());
        QCOMPARE(problem->text(), QStringLiteral("Cannot be read: not a regular file"));
        // The row can still be opened. The project page then finds the same fault by itself and
        // closes its add button.
        QTest::mouseClick(row, Qt::LeftButton);
        auto *project = qobject_cast<ProjectDetailPage *>(m_window->pageStack()->top());
        QVERIFY(project);
        drainFileQueue();
        QCOMPARE(project->readState(), ProjectDetailPage::ReadState::Failed);
        QVERIFY(!project->addButton()->isEnabled());
        // A save would typically leave a plain file in place of the link or the pipe, so both are
        // checked to be what they were.
        QVERIFY(QFileInfo(link).isSymLink());
        QVERIFY(!QFileInfo(fifo).isFile());
    }
#endif

    // Every row its full height and every click on the row it lands on, at any count and size.
    void rowsNeverOverlap_data()
    {
        // Eight cases: four lengths of the list, each in a large and in a small window.
        QTest::addColumn<int>("count");
        QTest::addColumn<QSize>("size");
        for (const QSize size : {QSize(1280, 800), QSize(960, 600)}) {
            for (int count : {1, 10, 19, 200})
                QTest::addRow("%d projects, %dx%d", count, size.width(), size.height()) << count << size;
        }
    }
    void rowsNeverOverlap()
    {
        QFETCH(int, count);
        QFETCH(QSize, size);
        QVERIFY(QDir().mkpath(m_home->projects()));
        // The numbers are padded to four digits, so the files run from "Project_0000.json" upwards
        // and no name is the beginning of another.
        for (int i = 0; i < count; ++i)
            QVERIFY(writeBytes(m_home->projects() +
                                   QStringLiteral("/Project_%1.json").arg(i, 4, 10, QLatin1Char('0')),
                               "{}"));
        ProjectsPage *page = openPage();
        // The window is resized after the list has been filled, so the rows have to be laid out
        // again. The wait and settle() let that finish before anything is measured.
        m_window->resize(size);
        QTest::qWait(50);
        settle();
        QCOMPARE(page->projects().size(), count);
        QList<CardFrame *> rows;
        for (CardFrame *row : page->findChildren<CardFrame *>()) {
            if (row->accessibleName().startsWith(QLatin1String("Open project ")))
                rows.append(row);
        }
        QCOMPARE(rows.size(), count);
        // The check takes plain widgets, and a list of CardFrame pointers does not convert to one
        // of QWidget pointers by itself, so it is copied item by item.
        checkRowsDoNotOverlap(QList<QWidget *>(rows.begin(), rows.end()));
        // findChildren() gives no promise about positions on screen, so the rows are sorted from
        // top to bottom before the middle one is taken; for 10 rows that is index 5.
        std::sort(rows.begin(), rows.end(), [](CardFrame *a, CardFrame *b) { return a->y() < b->y(); });
        // A click on the middle of a row in the middle opens that row's project.
        CardFrame *middle = rows[rows.size() / 2];
        // What remains after the prefix is the shown project name, compared below with the page
        // that opens.
        const QString name = middle->accessibleName().mid(QStringLiteral("Open project ").size());
        auto *scroll = page->findChild<QScrollArea *>();
        // In a long list the middle row starts out of view. It is scrolled into sight first, since
        // a point hidden by the scroll area would not lead to the row.
        scroll->ensureWidgetVisible(middle);
        QTest::qWait(20);
        // childAt() gives the innermost widget at the point, perhaps a label, so the loop climbs
        // to the card around it. If a neighbouring row lay over this one, the climb would end at
        // the neighbour and the comparison would fail.
        QWidget *hit = page->childAt(page->mapFromGlobal(middle->mapToGlobal(middle->rect().center())));
        while (hit && !qobject_cast<CardFrame *>(hit))
            hit = hit->parentWidget();
        QCOMPARE(hit, middle);
        QTest::mouseClick(middle, Qt::LeftButton);
        auto *opened = qobject_cast<ProjectDetailPage *>(m_window->pageStack()->top());
        QVERIFY(opened);
        QCOMPARE(opened->displayName(), name);
    }

private:
    // Builds the window, selects the projects tab and waits for the listing. Files written before
    // this call are in the list; the result is null if the tab shows some other kind of page.
    ProjectsPage *openPage()
    {
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        // As the user finds it: the window active (on a desktop the window manager makes it so).
        m_window->activateWindow();
        // A window that does not become active gives a warning, not a failure, as many of the
        // tests can do without it. Those that check the focus cannot.
        if (!QTest::qWaitForWindowActive(m_window.get()))
            qWarning("the window did not become active");
        m_window->homePage()->setSelectedIndex(HomePage::Projects);
        drainFileQueue();
        return qobject_cast<ProjectsPage *>(m_window->homePage()->currentPage());
    }

    // Opens the dialog the way a user does, by the "Add project" button, and returns what the page
    // then reports. Without such a button nothing is clicked and the result is whatever dialog is
    // open, if any.
    NewProjectDialog *openDialog(ProjectsPage *page)
    {
        const auto add = page->findChildren<QAbstractButton *>();
        for (QAbstractButton *button : add) {
            if (button->accessibleName() == QLatin1String("Add project")) {
                QTest::mouseClick(button, Qt::LeftButton);
                break;
            }
        }
        return page->newProjectDialog();
    }

    static QLabel *emptyText(QWidget *page)
    {
        return page->findChild<QLabel *>(QStringLiteral("emptyText"));
    }

    // The name must match in full, with any addition the page makes to it, such as "Pipe, cannot
    // be read" or "a b (a_b.json)". Null means there is no such row, which tests also use to show
    // that a row is gone.
    static CardFrame *findRow(QWidget *page, const QString &name)
    {
        for (CardFrame *row : page->findChildren<CardFrame *>()) {
            if (row->accessibleName() == QStringLiteral("Open project ") + name)
                return row;
        }
        return nullptr;
    }

    // Declared before the window and so destroyed after it, which keeps the folder in place for as
    // long as a window could use it.
    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<MainWindow> m_window;
    DiagnosticLines m_diagnostics;
};

QUILLMARK_WIDGET_TEST_MAIN(TestProjectsPage)
#include "test_projects_page.moc"
