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
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/notice_bar.h"

#include <QApplication>
#include <QPushButton>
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
    if (kind == QLatin1String("day")) {
        auto *week = openWeek(1);
        week->cards().at(1)->deleteButton()->click();
        page = week;
    } else if (kind == QLatin1String("week")) {
        auto *project = openProject();
        project->confirmDeleteWeek(0);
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
    confirm->deleteButton()->click();
    settle();
    return page;
}

int TestUndoDelete::shown(QWidget *page, const QString &kind)
{
    if (kind == QLatin1String("day"))
        return int(qobject_cast<WeekDetailPage *>(page)->cards().size());
    if (kind == QLatin1String("week"))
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

QUILLMARK_WIDGET_TEST_MAIN(TestUndoDelete)
#include "test_undo_delete.moc"
