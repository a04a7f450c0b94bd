// Undo after each kind of delete, through the real pages over the sample workspace: the notice that
// says a day entry, a week or a project was deleted offers Undo as a button and as Ctrl+Z, for long
// enough to reach it; Undo gives the stored file back byte for byte and the page shows the record
// again. When another program changed the file meanwhile, the record is put back into its copy
// (their change stays), or the undo is refused with a notice and their file stays as it is.

#include "core/json_file.h"
#include "sample_window_fixture.h"
#include "support/test_main.h"
#include "ui/test_widgets_support.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/card_frame.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/modal_overlay.h"
#include "ui/widgets/notice_bar.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <nlohmann/json.hpp>

using namespace quillmark;
using namespace quillmark::testing;
using Json = nlohmann::ordered_json;

class TestUndoDelete : public QObject, public SampleWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }
    void init()
    {
        makeHome();
        QVERIFY(showWindow());
    }
    void cleanup() { closeWindowAndHome(); }

    void undoGivesTheFileBack_data();
    void undoGivesTheFileBack();
    void undoNoticeGoesWithItsPage();
    void noCardStaysAfterADelete_data();
    void noCardStaysAfterADelete();

private:
    QString siteVisit() const { return m_home->projects() + QStringLiteral("/Site_Visit.json"); }
    // Deletes one record of `kind` through its page and its confirmation; returns the page.
    QWidget *deleteThrough(const QString &kind);
    // How many records of `kind` the page shows.
    static int shown(QWidget *page, const QString &kind);
};

void TestUndoDelete::undoGivesTheFileBack_data()
{
    QTest::addColumn<QString>("kind");      // day, week, project
    QTest::addColumn<bool>("shortcut");     // Ctrl+Z instead of the button
    QTest::addColumn<QString>("meanwhile"); // what another program does before the undo
    QTest::addColumn<QString>("result");    // exact, by key, refused

    for (const char *kind : {"day", "week", "project"}) {
        QTest::addRow("%s, button", kind) << kind << false << "nothing"
                                          << "exact";
        QTest::addRow("%s, Ctrl+Z", kind) << kind << true << "nothing"
                                          << "exact";
    }
    QTest::newRow("day, project renamed meanwhile") << "day" << false << "rename"
                                                    << "by key";
    QTest::newRow("week, project renamed meanwhile") << "week" << true << "rename"
                                                     << "by key";
    QTest::newRow("project, made again meanwhile") << "project" << false << "make"
                                                   << "refused";
}

QWidget *TestUndoDelete::deleteThrough(const QString &kind)
{
    QWidget *page = nullptr;
    if (kind.startsWith(QLatin1String("day"))) {
        auto *week = openWeek(1);
        week->cards()
            .at(kind.endsWith(QLatin1String("final card")) ? week->cards().size() - 1 : 1)
            ->deleteButton()
            ->click();
        page = week;
    } else if (kind.startsWith(QLatin1String("week"))) {
        // Through the bin with the pointer, as a user deletes it; "week, last" empties the list.
        // "week, final row" the last of two, which no row moves up to replace.
        auto *project = kind.endsWith(QLatin1String("last")) ? openProject(QStringLiteral("Data Pipeline"))
                                                             : openProject();
        const QString name = kind.endsWith(QLatin1String("final row")) ? QStringLiteral("Delete week 2")
                                                                       : QStringLiteral("Delete week 1");
        QToolButton *bin = nullptr;
        for (QToolButton *button : project->findChildren<QToolButton *>()) {
            if (button->accessibleName() == name)
                bin = button;
        }
        if (!bin)
            return nullptr;
        QTest::mouseMove(bin);
        QTest::mouseClick(bin, Qt::LeftButton);
        page = project;
    } else {
        m_window->homePage()->setSelectedIndex(HomePage::Projects);
        settle();
        auto *projects = qobject_cast<ProjectsPage *>(m_window->homePage()->currentPage());
        projects->confirmDeleteProject(QStringLiteral("Site Visit"));
        page = projects;
    }
    ConfirmDialog *confirm = ConfirmDialog::current(page);
    if (!confirm)
        return nullptr;
    QTest::mouseMove(confirm->deleteButton());
    QTest::mouseClick(confirm->deleteButton(), Qt::LeftButton);
    settle();
    return page;
}

int TestUndoDelete::shown(QWidget *page, const QString &kind)
{
    if (kind.startsWith(QLatin1String("day")))
        return int(qobject_cast<WeekDetailPage *>(page)->cards().size());
    if (kind.startsWith(QLatin1String("week")))
        return int(qobject_cast<ProjectDetailPage *>(page)->rows().size());
    return int(qobject_cast<ProjectsPage *>(page)->projects().size());
}

void TestUndoDelete::undoGivesTheFileBack()
{
    QFETCH(QString, kind);
    QFETCH(bool, shortcut);
    QFETCH(QString, meanwhile);
    QFETCH(QString, result);

    const QByteArray original = readBytes(siteVisit());
    QWidget *page = deleteThrough(kind);
    QVERIFY(page);
    const int left = shown(page, kind);
    QVERIFY(readBytes(siteVisit()) != original);

    NoticeBar *notice = NoticeBar::current(page);
    QVERIFY(notice);
    QVERIFY2(notice->text().contains(QStringLiteral("deleted")), qPrintable(notice->text()));
    QVERIFY(notice->duration() >= 8000);
    QPushButton *undo = notice->actionButton();
    QVERIFY(undo);
    QCOMPARE(undo->text(), QStringLiteral("Undo"));

    QByteArray theirs;
    if (meanwhile == QLatin1String("rename")) {
        Json document = readJsonFile(siteVisit());
        document["projectName"] = "Site Visit (synced)";
        writeJsonFile(siteVisit(), document);
        theirs = readBytes(siteVisit());
    } else if (meanwhile == QLatin1String("make")) {
        theirs = QByteArrayLiteral("{\n  \"projectName\": \"Site Visit\",\n  \"entries\": []\n}");
        QVERIFY(writeBytes(siteVisit(), theirs));
    }

    if (shortcut)
        pressKey(Qt::Key_Z, Qt::ControlModifier);
    else
        QTest::mouseClick(undo, Qt::LeftButton);
    settle();
    settle();

    if (result == QLatin1String("refused")) {
        QCOMPARE(readBytes(siteVisit()), theirs);
        QVERIFY(noticeText(page).contains(QStringLiteral("could not be restored")));
        return;
    }
    QCOMPARE(shown(page, kind), left + 1);
    if (result == QLatin1String("exact")) {
        QCOMPARE(readBytes(siteVisit()), original);
        QVERIFY(!NoticeBar::current(page));
        return;
    }
    // Put back into their copy: their change stays, and the record is where it was.
    Json expected = Json::parse(original.toStdString());
    expected["projectName"] = "Site Visit (synced)";
    const Json stored = readJsonFile(siteVisit());
    QCOMPARE(QByteArray::fromStdString(stored["projectName"].get<std::string>()),
             QByteArray("Site Visit (synced)"));
    QCOMPARE(documentText(stored["weeks"]), documentText(expected["weeks"]));
}

// Back from the week page, its Undo could restore nothing the user sees: the notice goes with it.
void TestUndoDelete::undoNoticeGoesWithItsPage()
{
    QWidget *page = deleteThrough(QStringLiteral("day"));
    QVERIFY(page && NoticeBar::current(page));
    m_window->pageStack()->pop();
    settle();
    QVERIFY(!NoticeBar::current(m_window.get()));
}

void TestUndoDelete::noCardStaysAfterADelete_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"day", "day, final card", "week", "week, final row", "week, last", "project"})
        QTest::newRow(kind) << kind;
}

// After each kind of delete, every card on view is a record the page holds, and what the window
// shows (painted bit by bit as the page changed) is what a paint of the whole window shows: a
// deleted card leaves nothing behind, not even its shadow.
void TestUndoDelete::noCardStaysAfterADelete()
{
    QFETCH(QString, kind);
    QWidget *page = deleteThrough(kind);
    QVERIFY(page);

    // Every card on view is a record the page holds; no dialog lingers.
    QTest::qWait(100);
    settle();
    int cards = 0;
    for (const CardFrame *card : m_window->findChildren<CardFrame *>()) {
        if (card->isVisibleTo(m_window.get()) && card->style() != CardFrame::Style::Area)
            ++cards;
    }
    QCOMPARE(cards, shown(page, kind));
    QVERIFY(!ModalOverlay::topmost(page));
    if (NoticeBar *notice = NoticeBar::current(page))
        delete notice;
    // The window's pixels as the offscreen platform keeps them, painted bit by bit as the page
    // changed; another platform's screen grab also holds what other windows show.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        QSKIP("the window's own pixels are read from the offscreen platform only");
    QTest::qWait(100);
    QCoreApplication::processEvents();
    QScreen *screen = m_window->screen();
    const QImage onScreen =
        screen->grabWindow(m_window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    // The whole window painted afresh.
    m_window->update();
    for (QWidget *child : m_window->findChildren<QWidget *>())
        child->update();
    QTest::qWait(50);
    QCoreApplication::processEvents();
    const QImage fresh =
        screen->grabWindow(m_window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(onScreen.size(), fresh.size());
    int differing = 0;
    QRect where;
    for (int y = 0; y < onScreen.height(); ++y) {
        for (int x = 0; x < onScreen.width(); ++x) {
            if (onScreen.pixel(x, y) != fresh.pixel(x, y)) {
                ++differing;
                where |= QRect(x, y, 1, 1);
            }
        }
    }
    QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1 pixels differ in %2,%3 %4x%5")
                                            .arg(differing)
                                            .arg(where.x())
                                            .arg(where.y())
                                            .arg(where.width())
                                            .arg(where.height())));
}

QUILLMARK_WIDGET_TEST_MAIN(TestUndoDelete)
#include "test_undo_delete.moc"
