// Walks every page and dialog of the real window over a sample workspace and checks what assistive
// tools and keyboard users get: every control a Tab can reach has an accessible name and a role,
// Tab from the first control reaches every control in reading order and comes back round, the
// figure cards and the ring's legend read as text, and notices are alerts.

#include "page_test_support.h"
#include "sample_window_fixture.h"
#include "support/temporary_home.h"
#include "support/test_main.h"
#include "ui/app/home_page.h"
#include "ui/app/main_window.h"
#include "ui/dashboard/figure_card.h"
#include "ui/dashboard/legend_line.h"
#include "ui/navigation/page_stack.h"
#include "ui/preview/pdf_preview_page.h"
#include "ui/preview/report_sheet.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/date_picker.h"
#include "ui/widgets/elided_label.h"
#include "ui/widgets/modal_overlay.h"
#include "ui/widgets/notice_bar.h"
#include "ui/worklog/day_entry_card.h"
#include "ui/worklog/project_detail_page.h"
#include "ui/worklog/projects_page.h"
#include "ui/worklog/week_detail_page.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QDirIterator>
#include <QToolButton>
#include <algorithm>

using namespace quillmark;
using namespace quillmark::testing;

namespace {

QAccessibleInterface *accessible(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

QString describe(QWidget *widget)
{
    return QStringLiteral("%1 \"%2\" (%3)")
        .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(),
             accessible(widget) ? accessible(widget)->text(QAccessible::Name) : QString());
}

// Every control under `root` that a Tab can reach, in reading order (top to bottom, then left
// to right).
QList<QWidget *> focusable(QWidget *root)
{
    QList<QWidget *> result;
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && widget->isEnabled() &&
            !widget->focusProxy())
            result.append(widget);
    }
    QWidget *window = root->window();
    std::stable_sort(result.begin(), result.end(), [window](QWidget *a, QWidget *b) {
        const QPoint pa = a->mapTo(window, QPoint());
        const QPoint pb = b->mapTo(window, QPoint());
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return result;
}

} // namespace

class TestAccessibility : public QObject, private SampleWindowFixture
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

    void everyControlIsNamedAndReachable_data()
    {
        QTest::addColumn<QString>("scene");
        for (const char *scene :
             {"dashboard", "projects", "settings", "project page", "week page", "new project dialog",
              "delete project dialog", "delete week dialog", "project settings dialog", "date picker",
              "add day entry dialog", "edit day entry dialog", "week details dialog", "delete day dialog",
              "report preview"})
            QTest::newRow(scene) << QString::fromLatin1(scene);
    }

    void everyControlIsNamedAndReachable()
    {
        QFETCH(QString, scene);
        openScene(scene);
        settle();
        ModalOverlay *overlay = ModalOverlay::topmost(m_window.get());
        QWidget *scope = overlay ? static_cast<QWidget *>(overlay) : m_window.get();
        const QList<QWidget *> controls = focusable(scope);
        QVERIFY(!controls.isEmpty());

        for (QWidget *control : controls) {
            QAccessibleInterface *interface = accessible(control);
            QVERIFY2(interface, qPrintable(describe(control)));
            QVERIFY2(!interface->text(QAccessible::Name).trimmed().isEmpty(),
                     qPrintable(QStringLiteral("no accessible name: ") + describe(control)));
            const QAccessible::Role role = interface->role();
            // A scroll area is a client area to assistive tools; any other control says what it is.
            const bool scrollArea = qobject_cast<QAbstractScrollArea *>(control);
            QVERIFY2(role != QAccessible::NoRole && (role != QAccessible::Client || scrollArea),
                     qPrintable(QStringLiteral("no role: ") + describe(control)));
        }

        // Tab from the first control goes round every control and back to the first. In reading
        // order it jumps back up and to the left only once: from the last control to the first.
        QWidget *first = controls.first();
        first->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), first);
        QList<QWidget *> visited{first};
        QStringList jumpsBack;
        QWidget *previous = first;
        for (int press = 0; press < 3 * controls.size() + 3; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *now = QApplication::focusWidget();
            QVERIFY2(now, "Tab left no widget with the focus");
            const QPoint was = previous->mapTo(m_window.get(), QPoint());
            const QPoint is = now->mapTo(m_window.get(), QPoint());
            if (is.y() < was.y() - 8 && is.x() < was.x() - 8)
                jumpsBack.append(describe(previous) + QStringLiteral(" -> ") + describe(now));
            if (now == first)
                break;
            QVERIFY2(!visited.contains(now), qPrintable(QStringLiteral("Tab came back to ") + describe(now)));
            visited.append(now);
            previous = now;
        }
        QVERIFY2(jumpsBack.size() <= 1, qPrintable(QStringLiteral("Tab goes back: ") + jumpsBack.join(u'|')));
        QVERIFY2(QApplication::focusWidget() == first, "Tab does not cycle back to the first control");
        for (QWidget *control : controls)
            QVERIFY2(visited.contains(control),
                     qPrintable(QStringLiteral("Tab never reaches ") + describe(control)));
    }

    void figuresAndLegendReadAsText()
    {
        m_window->homePage()->setSelectedIndex(HomePage::Dashboard);
        settle();
        QWidget *page = m_window->homePage()->currentPage();
        const auto cards = page->findChildren<FigureCard *>();
        QVERIFY(cards.size() >= 3);
        QStringList names;
        for (FigureCard *card : cards) {
            const QString name = accessible(card)->text(QAccessible::Name);
            QCOMPARE(name, card->label() + QStringLiteral(": ") + card->value());
            QVERIFY(!card->value().isEmpty());
            names.append(name);
        }
        QVERIFY2(names.contains(QStringLiteral("Current Streak: 0 Days")), qPrintable(names.join(u'|')));

        const auto legend = page->findChildren<LegendLine *>();
        QVERIFY(!legend.isEmpty());
        for (LegendLine *line : legend) {
            const QString name = accessible(line)->text(QAccessible::Name);
            QVERIFY2(name.endsWith(QStringLiteral(": ") + line->valueText()), qPrintable(name));
            QVERIFY2(name.size() > line->valueText().size() + 2, qPrintable(name));
        }
    }

    // A 200-character project name at 1280x720: the name is cut short, every control stays whole
    // inside the window.
    void longNamesKeepControlsOnScreen_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::newRow("projects") << "projects";
        QTest::newRow("project page") << "project page";
        QTest::newRow("week page") << "week page";
    }

    void longNamesKeepControlsOnScreen()
    {
        QFETCH(QString, scene);
        QString name = QStringLiteral("Long Name ").repeated(20).trimmed();
        name.append(QString(200 - name.size(), u'x'));
        QCOMPARE(name.size(), 200);
        QString fileName = name;
        fileName.replace(u' ', u'_');
        QVERIFY(writeBytes(m_home->projects() + u'/' + fileName + QStringLiteral(".json"),
                           readBytes(m_home->projects() + QStringLiteral("/Site_Visit.json"))));
        m_window->resize(1280, 720);
        settle();
        if (scene == QLatin1String("projects")) {
            m_window->homePage()->setSelectedIndex(HomePage::Projects);
        } else if (scene == QLatin1String("project page")) {
            m_window->pageStack()->push(new ProjectDetailPage(name));
        } else {
            m_window->pageStack()->push(new WeekDetailPage(name, 1));
        }
        settle();
        QCOMPARE(m_window->size(), QSize(1280, 720));
        if (scene == QLatin1String("projects")) {
            ElidedLabel *shown = nullptr;
            for (ElidedLabel *label : m_window->findChildren<ElidedLabel *>()) {
                if (label->text() == name)
                    shown = label;
            }
            QVERIFY(shown);
            QVERIFY2(shown->displayedText().endsWith(QChar(0x2026)), qPrintable(shown->displayedText()));
        }
        const QRect inside = m_window->rect();
        for (QWidget *control : focusable(m_window.get())) {
            if (qobject_cast<QAbstractScrollArea *>(control))
                continue;
            // Rows of a long list may lie below the fold; across, everything must fit.
            const QRect box(control->mapTo(m_window.get(), QPoint()), control->size());
            QVERIFY2(box.left() >= inside.left() && box.right() <= inside.right(),
                     qPrintable(QStringLiteral("off screen: ") + describe(control)));
        }
    }

    // At 1280x720 every dialog's card fits in the window and shows each of its controls whole.
    void dialogsFitASmallWindow_data()
    {
        QTest::addColumn<QString>("scene");
        for (const char *scene : {"new project dialog", "delete project dialog", "delete week dialog",
                                  "project settings dialog", "date picker", "add day entry dialog",
                                  "edit day entry dialog", "week details dialog", "delete day dialog"})
            QTest::newRow(scene) << QString::fromLatin1(scene);
    }

    void dialogsFitASmallWindow()
    {
        QFETCH(QString, scene);
        m_window->resize(1280, 720);
        settle();
        openScene(scene);
        settle();
        ModalOverlay *overlay = ModalOverlay::topmost(m_window.get());
        QVERIFY(overlay);
        const QRect window = m_window->rect();
        const QRect card(overlay->card()->mapTo(m_window.get(), QPoint()), overlay->card()->size());
        QVERIFY2(window.contains(card), qPrintable(QStringLiteral("card %1,%2 %3x%4")
                                                       .arg(card.x())
                                                       .arg(card.y())
                                                       .arg(card.width())
                                                       .arg(card.height())));
        for (QWidget *control : focusable(overlay)) {
            if (qobject_cast<QAbstractScrollArea *>(control))
                continue;
            const QRect box(control->mapTo(m_window.get(), QPoint()), control->size());
            QVERIFY2(card.contains(box), qPrintable(QStringLiteral("cut off: ") + describe(control)));
        }
    }

    // A notice is an alert message named by its text (it also sends an alert event when shown,
    // which the offscreen platform does not deliver to a test).
    void noticesAreAlerts()
    {
        showNotice(m_window.get(), QStringLiteral("Project already exists"));
        NoticeBar *notice = NoticeBar::current(m_window.get());
        QVERIFY(notice);
        QAccessibleInterface *interface = accessible(notice);
        QCOMPARE(interface->role(), QAccessible::AlertMessage);
        QCOMPARE(interface->text(QAccessible::Name), QStringLiteral("Project already exists"));
    }
};

QUILLMARK_WIDGET_TEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
