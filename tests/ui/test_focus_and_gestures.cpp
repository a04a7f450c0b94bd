// Where the keyboard focus goes when a page opens, closes or a dialog opens, over the sample
// workspace; and the guard that keeps the second click of a double-click off a page that has just
// opened, by time and by place.

#include "page_test_support.h"
#include "sample_window_fixture.h"
#include "support/test_main.h"
#include "ui/navigation/gesture_guard.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/modal_overlay.h"
#include "ui/worklog/new_project_dialog.h"

#include <QApplication>
#include <QPushButton>
#include <QStyleHints>
#include <QVBoxLayout>
#include <QWindow>

using namespace quillmark;
using namespace quillmark::testing;

namespace {

QString describe(const QWidget *widget)
{
    return widget ? widget->objectName() + QLatin1Char('/') + widget->accessibleName()
                  : QStringLiteral("none");
}

QWidget *visibleNamed(QWidget *root, const QString &accessibleName)
{
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        if (widget->accessibleName() == accessibleName && widget->isVisible())
            return widget;
    }
    return nullptr;
}

} // namespace

class TestFocusAndGestures : public QObject, private SampleWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }
    void cleanup() { closeWindowAndHome(); }

    // Back returns the focus to the row that opened the page, by click or by key, so the page's
    // keys (Ctrl+N, Alt+Left) work at once.
    void backReturnsTheFocusToTheOpener_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("opened by a click") << false;
        QTest::newRow("opened by Enter") << true;
    }

    void backReturnsTheFocusToTheOpener()
    {
        QFETCH(bool, byKey);
        makeHome();
        QVERIFY(showWindow());
        openScene(QStringLiteral("projects"));
        settle();
        QWidget *row = visibleNamed(m_window.get(), QStringLiteral("Open project Site Visit"));
        QVERIFY(row);
        if (byKey) {
            row->setFocus(Qt::TabFocusReason);
            QTest::keyClick(row, Qt::Key_Return);
        } else {
            QTest::mouseClick(row, Qt::LeftButton);
        }
        settle();
        PageStack *stack = m_window->pageStack();
        QCOMPARE(stack->depth(), 1);

        // Into a week and back: the week row that opened it has the focus.
        QWidget *weekRow = nullptr;
        for (QWidget *widget : stack->top()->findChildren<QWidget *>()) {
            if (widget->accessibleName().startsWith(QLatin1String("Open week")) && widget->isVisible()) {
                weekRow = widget;
                break;
            }
        }
        QVERIFY(weekRow);
        const QString weekName = weekRow->accessibleName();
        QTest::mouseClick(weekRow, Qt::LeftButton);
        settle();
        QCOMPARE(stack->depth(), 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::AltModifier);
        settle();
        QCOMPARE(stack->depth(), 1);
        QVERIFY2(QApplication::focusWidget() && QApplication::focusWidget()->accessibleName() == weekName,
                 qPrintable(describe(QApplication::focusWidget())));

        // Alt+Left again goes back to the projects page, onto the project's row.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::AltModifier);
        settle();
        QCOMPARE(stack->depth(), 0);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(focus && focus->accessibleName() == QStringLiteral("Open project Site Visit"),
                 qPrintable(describe(focus)));

        // Ctrl+N works at once.
        QTest::keyClick(focus, Qt::Key_N, Qt::ControlModifier);
        settle();
        QVERIFY(qobject_cast<NewProjectDialog *>(ModalOverlay::topmost(m_window.get())));
    }

    // A page shown from the navigation panel with the mouse takes the focus itself.
    void aShownPageHasTheFocus()
    {
        makeHome();
        QVERIFY(showWindow());
        HomePage *home = m_window->homePage();
        QTest::mouseClick(home->entry(HomePage::Projects), Qt::LeftButton);
        settle();
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(focus && home->currentPage()->isAncestorOf(focus), qPrintable(describe(focus)));
        QTest::keyClick(focus, Qt::Key_N, Qt::ControlModifier);
        settle();
        QVERIFY(qobject_cast<NewProjectDialog *>(ModalOverlay::topmost(m_window.get())));
    }

    void aDialogOpensOnItsFirstField_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QString>("field");
        QTest::newRow("new project") << "new project dialog"
                                     << "projectNameField";
        QTest::newRow("project settings") << "project settings dialog"
                                          << "companyNameField";
        QTest::newRow("add day entry") << "add day entry dialog"
                                       << "dateField";
        QTest::newRow("edit day entry") << "edit day entry dialog"
                                        << "dateField";
        QTest::newRow("week details") << "week details dialog"
                                      << "weekTitleField";
        QTest::newRow("date picker") << "date picker"
                                     << "datePickerCalendar";
        QTest::newRow("delete week") << "delete week dialog"
                                     << "confirmCancel";
    }

    void aDialogOpensOnItsFirstField()
    {
        QFETCH(QString, scene);
        QFETCH(QString, field);
        makeHome();
        QVERIFY(showWindow());
        openScene(scene);
        settle();
        QWidget *focus = QApplication::focusWidget();
        // The calendar passes its focus on to its grid of days.
        for (QWidget *w = focus; w && w->objectName() != field; w = w->parentWidget())
            focus = w->parentWidget();
        QVERIFY2(focus && focus->objectName() == field, qPrintable(describe(QApplication::focusWidget())));
    }

    // A press on a page that has just opened is ignored only when it can be the second half of
    // the opening double-click: near the opening click and within the interval.
    void guardIgnoresOnlyTheSecondClick_data()
    {
        QTest::addColumn<int>("offset"); // from the opening click, in pixels to the right
        QTest::addColumn<int>("delay");  // after the opening click's release, in ms
        QTest::addColumn<bool>("acts");
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        const int near = QGuiApplication::styleHints()->mouseDoubleClickDistance();
        QTest::newRow("same place within the interval") << 0 << 50 << false;
        QTest::newRow("within the distance, within the interval") << near << 50 << false;
        QTest::newRow("elsewhere at once") << near + 60 << 10 << true;
        QTest::newRow("same place after the interval") << 0 << interval + 50 << true;
    }

    void guardIgnoresOnlyTheSecondClick()
    {
        QFETCH(int, offset);
        QFETCH(int, delay);
        QFETCH(bool, acts);
        // An opener filling a window; its click shows, over it, a page filling it too.
        QWidget window;
        window.resize(400, 300);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *opener = new QPushButton(QStringLiteral("Open"), &window);
        opener->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(opener);
        auto *page = new QPushButton(QStringLiteral("Target"), &window);
        page->hide();
        connect(opener, &QPushButton::clicked, page, [&] {
            page->setGeometry(window.rect());
            page->show();
            page->raise();
            GestureGuard::guard(page);
        });
        int targetClicks = 0;
        connect(page, &QPushButton::clicked, this, [&] { ++targetClicks; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        GestureGuard::watchInput();
        QWindow *handle = window.windowHandle();
        const auto send = [&](QPoint point, QEvent::Type type, Qt::MouseButtons state, int time) {
            qt_handleMouseEvent(handle, point, handle->mapToGlobal(QPointF(point)), state, Qt::LeftButton,
                                type, Qt::NoModifier, time);
            QCoreApplication::processEvents();
        };
        const QPoint first(100, 100);
        const int start = QTest::lastMouseTimestamp + 1000;
        send(first, QEvent::MouseButtonPress, Qt::LeftButton, start);
        send(first, QEvent::MouseButtonRelease, Qt::NoButton, start + 40);
        QVERIFY(page->isVisible());

        const QPoint second = first + QPoint(offset, 0);
        send(second, QEvent::MouseButtonPress, Qt::LeftButton, start + 40 + delay);
        send(second, QEvent::MouseButtonRelease, Qt::NoButton, start + 80 + delay);
        QTest::lastMouseTimestamp = start + 5000;
        QCOMPARE(targetClicks, acts ? 1 : 0);
    }
};

QUILLMARK_WIDGET_TEST_MAIN(TestFocusAndGestures)
#include "test_focus_and_gestures.moc"
