// Long lists on the real pages: thousands of projects and weeks. Only the rows around the view are
// made, yet every row can be reached by scrolling, by a click and by the keyboard, and acts on its
// own project or week.

#include "core/json_file.h"
#include "page_test_support.h"
#include "row_layout_check.h"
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
#include "ui/widgets/load_status.h"
#include "ui/widgets/modern_field.h"
#include "ui/widgets/row_list.h"
#include "ui/worklog/day_entry_card.h"
#include "ui/worklog/day_entry_dialog.h"
#include "ui/worklog/project_detail_page.h"
#include "ui/worklog/projects_page.h"
#include "ui/worklog/week_detail_page.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace quillmark;
using namespace quillmark::testing;

class TestLongLists : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        QVERIFY(QDir().mkpath(m_home->projects()));
    }
    void cleanup()
    {
        m_window.reset();
        drainFileQueue();
        m_home.reset();
    }

    void everyRowCanBeReachedAndActsOnItsOwn_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("count");
        QTest::addColumn<QSize>("size");
        QTest::newRow("3000 projects") << "projects" << 3000 << QSize(1280, 800);
        QTest::newRow("3000 projects, small window") << "projects" << 3000 << QSize(960, 600);
        QTest::newRow("3000 weeks") << "project" << 3000 << QSize(1280, 800);
        QTest::newRow("300 weeks, small window") << "project" << 300 << QSize(960, 600);
    }
    void everyRowCanBeReachedAndActsOnItsOwn()
    {
        QFETCH(QString, page);
        QFETCH(int, count);
        QFETCH(QSize, size);
        RowList *list = openList(page, count, size);
        QVERIFY(list);
        QCOMPARE(list->count(), count);
        QVERIFY(list->madeRows().size() <= RowList::madeRowsLimit);
        checkRowsDoNotOverlap(list->madeRows());
        // The list is as tall as all its rows, one under the other.
        QWidget *first = list->madeRow(0);
        QVERIFY(first);
        QVERIFY(list->height() >= count * first->height());

        // Each of these rows, brought into view by the scroll bar, is there, whole, under the pointer
        // at its centre, and opens its own project or week.
        for (const int index : {count - 1, count / 2, 1}) {
            QScrollBar *bar = scrollArea(list)->verticalScrollBar();
            bar->setValue(int(qint64(bar->maximum()) * index / std::max(1, count - 1)));
            QApplication::processEvents();
            QVERIFY(list->madeRows().size() <= RowList::madeRowsLimit + 1);
            checkRowsDoNotOverlap(list->madeRows());
            QWidget *row = list->showRow(index);
            QVERIFY(row);
            QApplication::processEvents();
            QVERIFY2(list->madeRow(index) == row, "the row shown was made again");
            QCOMPARE(row->accessibleName(), rowName(page, index));
            QWidget *viewport = scrollArea(list)->viewport();
            const QRect inView(row->mapTo(viewport, QPoint(0, 0)), row->size());
            QVERIFY2(viewport->rect().contains(inView), qPrintable(rowName(page, index)));
            QWidget *hit = viewport->childAt(inView.center());
            while (hit && hit != row)
                hit = hit->parentWidget();
            QCOMPARE(hit, row);
        }
        QWidget *last = list->showRow(count - 1);
        QTest::mouseClick(last, Qt::LeftButton);
        if (page == QLatin1String("projects")) {
            auto *opened = qobject_cast<ProjectDetailPage *>(m_window->pageStack()->top());
            QVERIFY(opened);
            QCOMPARE(opened->displayName(), listedProject(count - 1));
        } else {
            auto *opened = qobject_cast<WeekDetailPage *>(m_window->pageStack()->top());
            QVERIFY(opened);
            QCOMPARE(opened->weekNumber(), count);
        }
    }

    void tabWalksPastTheMadeRowsAndBack()
    {
        const int count = 400;
        RowList *list = openList(QStringLiteral("projects"), count, QSize(960, 600));
        QVERIFY(list);
        QWidget *viewport = scrollArea(list)->viewport();
        list->madeRow(0)->setFocus(Qt::TabFocusReason);
        // Row, its bin, next row: every stop on the way is in view when it has the focus.
        for (int index = 0; index < 300; ++index) {
            for (const QString &name : {rowName(QStringLiteral("projects"), index),
                                        QStringLiteral("Delete project %1").arg(listedProject(index))}) {
                checkFocusInView(viewport, name);
                if (QTest::currentTestFailed())
                    return;
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
        }
        QVERIFY(list->madeRows().size() <= RowList::madeRowsLimit + 1);
        // Shift+Tab from the plus button goes to the last row's bin, however far down it is.
        auto *page = qobject_cast<ProjectsPage *>(m_window->homePage()->currentPage());
        QWidget *plus = page->findChild<FloatingButton *>();
        QVERIFY(plus);
        plus->setFocus(Qt::TabFocusReason);
        QTest::keyClick(plus, Qt::Key_Backtab);
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->accessibleName(),
                 QStringLiteral("Delete project %1").arg(listedProject(count - 1)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->accessibleName(),
                 rowName(QStringLiteral("projects"), count - 1));
        // And up again, past the rows made around the end: bin, row, the bin of the row above, ...
        for (int index = count - 2; index >= count - 300; --index) {
            for (const QString &name : {QStringLiteral("Delete project %1").arg(listedProject(index)),
                                        rowName(QStringLiteral("projects"), index)}) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
                checkFocusInView(viewport, name);
                if (QTest::currentTestFailed())
                    return;
            }
        }
    }

    void aFocusedRowStaysWhileTheViewMovesAway()
    {
        RowList *list = openList(QStringLiteral("projects"), 2000, QSize(1280, 800));
        QVERIFY(list);
        QWidget *first = list->madeRow(0);
        first->setFocus(Qt::TabFocusReason);
        QScrollBar *bar = scrollArea(list)->verticalScrollBar();
        bar->setValue(bar->maximum());
        QApplication::processEvents();
        QCOMPARE(list->madeRow(0), first);
        QCOMPARE(QApplication::focusWidget(), first);
        QVERIFY(list->madeRow(1999));
        // Tab from it goes to its bin and then to its own neighbour, made and shown for it.
        QTest::keyClick(first, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->accessibleName(), rowName(QStringLiteral("projects"), 1));
        QWidget *viewport = scrollArea(list)->viewport();
        QWidget *second = QApplication::focusWidget();
        QVERIFY(viewport->rect().intersects(QRect(second->mapTo(viewport, QPoint(0, 0)), second->size())));
        QTest::keyClick(second, Qt::Key_Backtab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), first);
        // Delete on it still asks about its own project.
        QTest::keyClick(first, Qt::Key_Delete);
        ConfirmDialog *confirm = ConfirmDialog::current(m_window->homePage()->currentPage());
        QVERIFY(confirm);
        QCOMPARE(confirm->message(),
                 QStringLiteral("Are you sure you want to delete \"%1\"?").arg(listedProject(0)));
        QTest::mouseClick(confirm->cancelButton(), Qt::LeftButton);
    }

    void aWeekFarDownIsDeletedByItsBin()
    {
        const int count = 1000;
        RowList *list = openList(QStringLiteral("project"), count, QSize(1280, 800));
        QVERIFY(list);
        auto *page = qobject_cast<ProjectDetailPage *>(m_window->pageStack()->top());
        QWidget *row = list->showRow(899);
        QVERIFY(row);
        auto *bin = row->findChild<QToolButton *>();
        QCOMPARE(bin->accessibleName(), QStringLiteral("Delete week 900"));
        QTest::mouseClick(bin, Qt::LeftButton);
        ConfirmDialog *confirm = ConfirmDialog::current(page);
        QVERIFY(confirm);
        QCOMPARE(confirm->message(), QStringLiteral("Are you sure you want to delete Week 900?"));
        QTest::mouseClick(confirm->deleteButton(), Qt::LeftButton);
        drainFileQueue();
        QTRY_COMPARE(list->count(), count - 1);
        QCOMPARE(page->rows().size(), std::size_t(count - 1));
        // The weeks after it are numbered one less, and the rows show it.
        QWidget *now = list->showRow(899);
        QCOMPARE(now->accessibleName(), QStringLiteral("Open week 900, 0 entries"));
        const QByteArray stored = readBytes(m_home->projects() + QStringLiteral("/Long.json"));
        QVERIFY(stored.contains("\"week\":999") || stored.contains("\"week\": 999"));
        QVERIFY(!stored.contains("\"week\":1000") && !stored.contains("\"week\": 1000"));
    }

    void aWeekOfThousandsOfEntriesMakesOnlyTheCardsInView()
    {
        // Only a hand-edited week holds more than seven entries; its cards differ in height: the
        // first half tall, the rest mostly short, so that the list shrinks as the rows near its end
        // are made.
        const int count = 2000;
        QByteArray entries;
        for (int i = 0; i < count; ++i) {
            const QByteArray number = QByteArray::number(i + 1);
            entries += (i > 0 ? "," : "") + QByteArray("{\"day\":") + number +
                       ",\"date\":\"07-12-2026\",\"hours\":1,\"title\":\"Entry " + number +
                       "\",\"challenges\":\"\",\"description\":\"" +
                       QByteArray("survey grid ").repeated((i < count / 2 ? 5 : i % 2) * 30) + "\"}";
        }
        QVERIFY(writeBytes(m_home->projects() + QStringLiteral("/Long.json"),
                           "{\"weeks\":[{\"week\":1,\"entries\":[" + entries + "]}]}"));
        m_window = std::make_unique<MainWindow>();
        m_window->resize(960, 600);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        auto *page = new WeekDetailPage(QStringLiteral("Long"), 1);
        m_window->pageStack()->push(page);
        drainFileQueue();
        QTest::qWait(50);
        settle();
        QCOMPARE(page->entryCount(), count);
        auto *list = page->findChild<RowList *>();
        QVERIFY(list);
        QCOMPARE(list->count(), count);
        QVERIFY(page->cards().size() <= RowList::madeRowsLimit);
        QWidget *viewport = scrollArea(list)->viewport();
        for (const int index : {count - 1, count / 2 + 1, 0}) {
            QWidget *card = list->showRow(index);
            QVERIFY(card);
            QApplication::processEvents();
            QCOMPARE(list->madeRow(index), card);
            QCOMPARE(card->accessibleName(), QStringLiteral("Day %1").arg(index + 1));
            // Each card as high as its texts need at its width, whole in view, none over another.
            QCOMPARE(card->height(), card->heightForWidth(card->width()));
            const QRect inView(card->mapTo(viewport, QPoint(0, 0)), card->size());
            QVERIFY2(viewport->rect().contains(inView) || inView.height() > viewport->height(),
                     qPrintable(card->accessibleName()));
            checkRowsDoNotOverlap(list->madeRows());
            QVERIFY(list->madeRows().size() <= RowList::madeRowsLimit + 1);
        }
        // Shift+Tab from the plus button goes to the last card's bin, from the top of the list.
        list->showRow(0);
        QApplication::processEvents();
        page->addButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(page->addButton(), Qt::Key_Backtab);
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->accessibleName(), QStringLiteral("Delete day %1").arg(count));
        // The pencil of the last card edits the last entry.
        auto *last = qobject_cast<DayEntryCard *>(list->showRow(count - 1));
        QVERIFY(last);
        QApplication::processEvents();
        QTest::mouseClick(last->editButton(), Qt::LeftButton);
        QVERIFY(page->entryDialog());
        QCOMPARE(page->entryDialog()->taskTitleField()->text(), QStringLiteral("Entry %1").arg(count));
    }

    void aDocumentPastTheSizeLimitIsRefusedAndLeftAlone()
    {
        const QString path = m_home->projects() + QStringLiteral("/Huge.json");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write(R"({"weeks":[)") > 0);
            QVERIFY(file.resize(documentSizeLimit + 1)); // sparse: no room taken on the disk
        }
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        auto *page = new ProjectDetailPage(QStringLiteral("Huge"));
        m_window->pageStack()->push(page);
        drainFileQueue();
        settle();
        QTRY_COMPARE(page->readState(), ProjectDetailPage::ReadState::Failed);
        QVERIFY2(page->loadStatus()->failureText().contains(QLatin1String("larger than 512 MB")),
                 qPrintable(page->loadStatus()->failureText()));
        // Nothing can be changed, so nothing is written.
        QVERIFY(!page->addButton()->isEnabled());
        page->addWeek();
        drainFileQueue();
        QCOMPARE(QFileInfo(path).size(), documentSizeLimit + 1);
    }

private:
    // The keyboard focus is on the control named `name`, and it is in view.
    static void checkFocusInView(QWidget *viewport, const QString &name)
    {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        QCOMPARE(focus->accessibleName(), name);
        const QRect inView(focus->mapTo(viewport, QPoint(0, 0)), focus->size());
        QVERIFY2(viewport->rect().intersects(inView), qPrintable(name + QStringLiteral(" is out of view")));
    }

    static QString projectName(int index)
    {
        return QStringLiteral("Project_%1").arg(index, 4, 10, QLatin1Char('0'));
    }

    // The project the projects page lists at `index` (its own order, not the files' names).
    QString listedProject(int index) const
    {
        auto *page = qobject_cast<ProjectsPage *>(m_window->homePage()->currentPage());
        return page ? page->projects().value(index) : QString();
    }

    QString rowName(const QString &page, int index) const
    {
        return page == QLatin1String("projects") ? QStringLiteral("Open project %1").arg(listedProject(index))
                                                 : QStringLiteral("Open week %1, 0 entries").arg(index + 1);
    }

    static QScrollArea *scrollArea(QWidget *list)
    {
        for (QWidget *parent = list->parentWidget(); parent; parent = parent->parentWidget()) {
            if (auto *scroll = qobject_cast<QScrollArea *>(parent))
                return scroll;
        }
        return nullptr;
    }

    // Shows the projects page over `count` projects, or the page of a project of `count` weeks, in
    // a window of `size`, and returns its list.
    RowList *openList(const QString &page, int count, QSize size)
    {
        if (page == QLatin1String("projects")) {
            for (int i = 0; i < count; ++i) {
                if (!writeBytes(m_home->projects() + QLatin1Char('/') + projectName(i) +
                                    QStringLiteral(".json"),
                                "{}"))
                    return nullptr;
            }
        } else {
            QByteArray weeks;
            for (int i = 1; i <= count; ++i) {
                weeks += (i > 1 ? "," : "") + QByteArray(R"({"week":)") + QByteArray::number(i) +
                         R"(,"title":"","weekSummary":"","entries":[]})";
            }
            if (!writeBytes(m_home->projects() + QStringLiteral("/Long.json"),
                            R"({"weeks":[)" + weeks + "]}"))
                return nullptr;
        }
        m_window = std::make_unique<MainWindow>();
        m_window->resize(size);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            return nullptr;
        QWidget *root = nullptr;
        if (page == QLatin1String("projects")) {
            m_window->homePage()->setSelectedIndex(HomePage::Projects);
            drainFileQueue();
            root = m_window->homePage()->currentPage();
        } else {
            auto *detail = new ProjectDetailPage(QStringLiteral("Long"));
            m_window->pageStack()->push(detail);
            root = detail;
            drainFileQueue();
        }
        QTest::qWait(50);
        settle();
        return root->findChild<RowList *>();
    }

    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<MainWindow> m_window;
};

QUILLMARK_WIDGET_TEST_MAIN(TestLongLists)
#include "test_long_lists.moc"
