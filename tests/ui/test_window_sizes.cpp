// Every page and dialog over the sample workspace at the default window size and at the smallest
// one, at the scale factor the program was started with (ctest runs it once per factor): the main
// button of each is reached with Tab and then lies inside the window, and no control is cut off at
// the right by the window or by a scroll area.

#include "page_test_support.h"
#include "sample_window_fixture.h"
#include "support/test_main.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/floating_button.h"
#include "ui/widgets/modal_overlay.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

using namespace quillmark;
using namespace quillmark::testing;

namespace {

// The main button of a scene: found by object name or, for the floating buttons, accessible name.
QWidget *findMainButton(QWidget *window, const QString &name)
{
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if ((widget->objectName() == name || widget->accessibleName() == name) && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// The part of `widget` that its ancestors let show, in window coordinates.
QRect shownRect(const QWidget *widget)
{
    const QWidget *window = widget->window();
    QRect shown(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget *up = widget->parentWidget(); up && up != window; up = up->parentWidget())
        shown &= QRect(up->mapTo(window, QPoint(0, 0)), up->size());
    return shown & window->rect();
}

// A control, text or card of the open page (or of the dialog on top) whose right part is cut off,
// by name.
QString controlCutOffAtTheRight(QWidget *window)
{
    QWidget *root = ModalOverlay::topmost(window);
    if (root)
        root = static_cast<ModalOverlay *>(root)->card();
    else
        root = window;
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        // Controls, and the texts and cards that show the page's figures.
        const bool shows = (widget->focusPolicy() & Qt::TabFocus) || qobject_cast<QLabel *>(widget) ||
                           qobject_cast<QFrame *>(widget);
        if (!widget->isVisibleTo(window) || !shows || qobject_cast<QScrollBar *>(widget) ||
            qobject_cast<QAbstractScrollArea *>(widget))
            continue;
        const QRect whole(widget->mapTo(window, QPoint(0, 0)), widget->size());
        const QRect shown = shownRect(widget);
        // Only the controls scrolled into view count; a control below the fold is reached by
        // scrolling.
        if (shown.isEmpty())
            continue;
        if (shown.right() < whole.right())
            return widget->objectName() + QLatin1Char('/') + widget->accessibleName() +
                   QStringLiteral(" ends at x=%1, shown to x=%2").arg(whole.right()).arg(shown.right());
    }
    return {};
}

} // namespace

class TestWindowSizes : public QObject, private SampleWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }
    void cleanup() { closeWindowAndHome(); }

    void mainButtonReachedWithTabInsideTheWindow_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QSize>("size");
        const QList<std::pair<const char *, const char *>> scenes = {
            {"dashboard", "attendanceButton"},
            {"projects", "Add project"},
            {"settings", "saveConfigurationButton"},
            {"new project dialog", "createProjectButton"},
            {"delete project dialog", "confirmDelete"},
            {"project page", "Add week"},
            {"delete week dialog", "confirmDelete"},
            {"project settings dialog", "saveSettingsButton"},
            {"date picker", "datePickerOk"},
            {"report preview", "savePdfButton"},
            {"week page", "addEntryButton"},
            {"add day entry dialog", "saveEntryButton"},
            {"edit day entry dialog", "saveEntryButton"},
            {"week details dialog", "saveDetailsButton"},
            {"delete day dialog", "confirmDelete"},
        };
        for (const QSize size : {QSize(1280, 800), QSize(960, 600)}) {
            for (const auto &[scene, button] : scenes) {
                QTest::addRow("%s %dx%d", scene, size.width(), size.height())
                    << QString::fromLatin1(scene) << QString::fromLatin1(button) << size;
            }
        }
    }

    void mainButtonReachedWithTabInsideTheWindow()
    {
        QFETCH(QString, scene);
        QFETCH(QString, button);
        QFETCH(QSize, size);
        makeHome();
        QVERIFY(showWindow(size));
        QCOMPARE(m_window->size(), size);
        openScene(scene);
        settle();

        QWidget *target = findMainButton(m_window.get(), button);
        QVERIFY2(target, qPrintable(button));
        const QString cut = controlCutOffAtTheRight(m_window.get());
        QVERIFY2(cut.isEmpty(), qPrintable(cut));

        // Tab until the button holds the focus, as a keyboard user would.
        bool reached = false;
        for (int step = 0; step < 80 && !reached; ++step) {
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : m_window.get(), Qt::Key_Tab);
            reached = QApplication::focusWidget() == target;
        }
        QVERIFY2(reached, "Tab never reached the main button");
        settle();
        const QRect shown = shownRect(target);
        QCOMPARE(shown.size(), target->size());
    }

    // Scrolled to the end, the list pages leave room below their last card for the plus button.
    void plusButtonCoversNoControl_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QSize>("size");
        for (const QSize size : {QSize(1280, 800), QSize(960, 600)}) {
            for (const char *scene : {"projects", "project page", "week page"})
                QTest::addRow("%s %dx%d", scene, size.width(), size.height())
                    << QString::fromLatin1(scene) << size;
        }
    }

    void plusButtonCoversNoControl()
    {
        QFETCH(QString, scene);
        QFETCH(QSize, size);
        makeHome();
        QVERIFY(showWindow(size));
        openScene(scene);
        settle();

        FloatingButton *plus = nullptr;
        for (FloatingButton *button : m_window->findChildren<FloatingButton *>()) {
            if (button->isVisible() && button->accessibleName().startsWith(QLatin1String("Add")))
                plus = button;
        }
        QVERIFY(plus);
        for (QScrollArea *scroll : m_window->findChildren<QScrollArea *>()) {
            if (scroll->isVisible())
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        }
        settle();
        const QRect covered(plus->mapTo(m_window.get(), QPoint(0, 0)), plus->size());
        for (QWidget *widget : m_window->findChildren<QWidget *>()) {
            if (widget == plus || !widget->isVisible() || !(widget->focusPolicy() & Qt::TabFocus) ||
                qobject_cast<QAbstractScrollArea *>(widget) || qobject_cast<QScrollBar *>(widget))
                continue;
            QVERIFY2(!shownRect(widget).intersects(covered),
                     qPrintable(widget->objectName() + QLatin1Char('/') + widget->accessibleName()));
        }
    }
};

QUILLMARK_WIDGET_TEST_MAIN(TestWindowSizes)
#include "test_window_sizes.moc"
