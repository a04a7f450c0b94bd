// What the window shows after each kind of delete is what a full repaint of it shows: no card, row
// or shadow of what was deleted stays behind. Meant for a real X server with a window manager
// (the offscreen platform repaints everything and cannot show such a ghost); it runs there in the
// desktop pass of the test command, and offscreen with the rest.

#include "core/json_file.h"
#include "page_test_support.h"
#include "support/test_main.h"
#include "ui/app/main_window.h"
#include "ui/app/window_placement.h"
#include "ui/navigation/page_stack.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/widgets/card_frame.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/floating_button.h"
#include "ui/worklog/day_entry_card.h"
#include "ui/worklog/project_detail_page.h"
#include "ui/worklog/week_detail_page.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWindow>

using namespace quillmark;
using namespace quillmark::testing;

namespace {

// A project of one week with `entries` day entries and a second week.
QByteArray document(int entries)
{
    QStringList list;
    for (int day = 1; day <= entries; ++day)
        list << QStringLiteral(R"({"day": %1, "date": "0%1-03-2024", "hours": 8, "title": "Task %1",)"
                               R"( "challenges": "", "description": "Worked on part %1."})")
                    .arg(day);
    return QStringLiteral(R"({"projectName": "Ghost", "weeks": [{"week": 1, "title": "", "weekSummary": "",)"
                          R"( "entries": [%1]}, {"week": 2, "entries": []}]})")
        .arg(list.join(QStringLiteral(", ")))
        .toUtf8();
}

// The window as the screen shows it, and as a full repaint of it draws it. Where the window system
// keeps no picture of the window (offscreen), both are repaints and agree.
std::pair<QImage, QImage> shownAndRepainted(QWidget *window)
{
    QTest::qWait(200); // the deferred deletes and the repaint they ask for
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QTest::qWait(100);
    const QImage shown =
        window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    window->repaint();
    const QImage repainted = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return {shown, repainted.scaled(shown.size())};
}

// Whether `layout` or one of the layouts in it holds `widget`.
bool holds(QLayout *layout, const QWidget *widget)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == widget || (item->layout() && holds(item->layout(), widget)))
            return true;
    }
    return false;
}

// Moves the pointer over the middle of `widget` and lets the window see it there.
void pointAt(QWidget *widget)
{
    QCursor::setPos(widget->mapToGlobal(widget->rect().center()));
    QTest::qWait(100);
}

// How many pixels differ clearly between the two pictures.
int differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *left = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *right = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int d = std::abs(qRed(left[x]) - qRed(right[x])) +
                          std::abs(qGreen(left[x]) - qGreen(right[x])) +
                          std::abs(qBlue(left[x]) - qBlue(right[x]));
            count += d > 48;
        }
    }
    return count;
}

} // namespace

class TestRepaintAfterDelete : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }

    void aWidgetWithAShadowDeletedLeavesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("row card") << "card";
        QTest::newRow("floating button") << "button";
    }

    void aWidgetWithAShadowDeletedLeavesNothing()
    {
        // Deleted straight away, with nothing else asking for a repaint: a widget deletes its
        // children, its shadow among them, before it has its parent repaint what it covered, and
        // the shadow's reach beyond the widget must be repainted too.
        QFETCH(QString, kind);
        QWidget window;
        window.setAutoFillBackground(true);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, Qt::white);
        window.setPalette(palette);
        window.resize(400, 300);
        QWidget *shadowed = nullptr;
        if (kind == QLatin1String("card"))
            shadowed = new CardFrame(&window, CardFrame::Style::Row);
        else
            shadowed = new FloatingButton(Glyph::Add, QStringLiteral("Add"), &window);
        shadowed->setGeometry(50, 50, 250, 120);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage before = shownAndRepainted(&window).first;
        delete shadowed;
        const auto [shown, repainted] = shownAndRepainted(&window);
        QVERIFY2(differingPixels(before, repainted) > 0, "the screen showed no change at all");
        const int differing = differingPixels(shown, repainted);
        if (differing > 0)
            shown.save(QDir::tempPath() + QStringLiteral("/ghost-shadow-shown.png"));
        QVERIFY2(differing == 0,
                 qPrintable(QStringLiteral("%1 pixels differ from a full repaint").arg(differing)));
    }

    void nothingOfADeletedRowStays_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("entries");
        QTest::newRow("last card of a short week") << "day" << 2;
        QTest::newRow("only card") << "day" << 1;
        QTest::newRow("last card of a full week, scrolled to it") << "day" << 7;
        QTest::newRow("week row") << "week" << 2;
    }

    void nothingOfADeletedRowStays()
    {
        QFETCH(QString, kind);
        QFETCH(int, entries);
        TemporaryHome home;
        QVERIFY(writeBytes(home.projects() + QStringLiteral("/Ghost.json"), document(entries)));
        MainWindow window;
        QTemporaryDir config; // placed as the program places it, without the user's kept place
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
        applyWindowPlacement(&window);
        // Not maximised, where the ghost was seen, and within the screen at every scale factor.
        window.resize(
            QSize(1100, 700).boundedTo(window.screen()->availableGeometry().size() - QSize(60, 80)));
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *project = new ProjectDetailPage(QStringLiteral("Ghost"));
        window.pageStack()->push(project);
        settle();
        // What the screen shows before the delete: it must differ from the picture after it, or the
        // comparison below would prove nothing.
        QImage before;
        if (kind == QLatin1String("day")) {
            auto *week = new WeekDetailPage(QStringLiteral("Ghost"), 1);
            window.pageStack()->push(week);
            settle();
            QCOMPARE(week->cards().size(), entries);
            // Scrolled to the last card, as a user reaches its bin.
            if (auto *list = week->findChild<QScrollArea *>(QStringLiteral("entryList")))
                list->ensureWidgetVisible(week->cards().last());
            QTest::qWait(50);
            before = shownAndRepainted(&window).first;
            // The pointer itself goes to the bin and then to the question's button, as a user's
            // does: on a real desktop the cards under it get their hover from the window system.
            QToolButton *bin = week->cards().last()->deleteButton();
            pointAt(bin);
            QTest::mouseClick(bin, Qt::LeftButton);
            QTest::qWait(100);
            pointAt(ConfirmDialog::current(week)->deleteButton());
            QTest::mouseClick(ConfirmDialog::current(week)->deleteButton(), Qt::LeftButton);
            settle();
            QCOMPARE(week->cards().size(), entries - 1);
        } else {
            before = shownAndRepainted(&window).first;
            project->confirmDeleteWeek(1);
            QTest::mouseClick(ConfirmDialog::current(project)->deleteButton(), Qt::LeftButton);
            settle();
            QCOMPARE(int(project->rows().size()), 1);
        }
        // A card or row left behind as a widget of its own would be in both pictures below: none
        // stays shown that its list's layout does not hold.
        for (CardFrame *card : window.pageStack()->top()->findChildren<CardFrame *>()) {
            QWidget *holder = card->parentWidget();
            if (card->isVisible() && holder && holder->layout() && !qobject_cast<QScrollArea *>(holder))
                QVERIFY2(holds(holder->layout(), card),
                         qPrintable(QStringLiteral("a %1 stays shown outside its list")
                                        .arg(QString::fromLatin1(card->metaObject()->className()))));
        }
        // The notice of the delete is the same in both pictures; what matters is the list.
        const auto [shown, repainted] = shownAndRepainted(&window);
        QVERIFY2(differingPixels(before, repainted) > 0, "the screen showed no change at all");
        const int differing = differingPixels(shown, repainted);
        if (differing > 0) {
            shown.save(QDir::tempPath() + QStringLiteral("/ghost-shown.png"));
            repainted.save(QDir::tempPath() + QStringLiteral("/ghost-repainted.png"));
        }
        QVERIFY2(differing == 0,
                 qPrintable(QStringLiteral("%1 pixels differ from a full repaint").arg(differing)));
    }
};

QUILLMARK_WIDGET_TEST_MAIN(TestRepaintAfterDelete)
#include "test_repaint_after_delete.moc"
