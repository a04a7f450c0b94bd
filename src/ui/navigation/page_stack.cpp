/*
 * Keeps a root widget with the pages pushed over it in one stacked layout, and moves the keyboard
 * focus as they open and close. The last widget in the layout is the page on top. push notes which
 * control opened the page and pop takes that note back to return the focus, so m_openers grows and
 * shrinks in step with the pushed pages. Both guard the page that now shows before they emit
 * topChanged. setRoot comes before the first push, because depth leaves the first widget out of
 * its count.
 */
#include "ui/navigation/page_stack.h"

#include "ui/navigation/focus_chain.h"
#include "ui/navigation/gesture_guard.h"
#include "ui/navigation/stacked_page.h"

#include <QApplication>
#include <QStackedLayout>

namespace quillmark {

PageStack::PageStack(QWidget *parent) : QWidget(parent), m_layout(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("pageStack"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    GestureGuard::watchInput();
}

PageStack *PageStack::of(const QWidget *widget)
{
    for (QWidget *w = const_cast<QWidget *>(widget); w; w = w->parentWidget()) {
        if (auto *stack = qobject_cast<PageStack *>(w))
            return stack;
    }
    return nullptr;
}

void PageStack::setRoot(QWidget *root, std::function<void()> focusRoot)
{
    Q_ASSERT(!m_root && m_layout->count() == 0);
    m_root = root;
    m_focusRoot = std::move(focusRoot);
    m_layout->addWidget(root);
    m_layout->setCurrentWidget(root);
}

void PageStack::push(StackedPage *page)
{
    // The control that opened the page: the one clicked, or the one that had the focus for a key.
    QWidget *covered = top();
    QWidget *opener = QApplication::focusWidget();
    // A click need not give the clicked control the focus, so the search starts at the widget
    // under the pointer and climbs to the nearest parent on the covered page that takes it.
    if (const std::optional<QPointF> point = GestureGuard::latestPressPoint()) {
        for (QWidget *at = QApplication::widgetAt(point->toPoint()); at; at = at->parentWidget()) {
            if (covered && covered->isAncestorOf(at) && takesTabFocus(at)) {
                opener = at;
                break;
            }
        }
    }
    // An entry is appended even without an opener, because pop takes one off for each page it
    // closes.
    if (!opener || !covered || !covered->isAncestorOf(opener))
        opener = nullptr;
    m_openers.append({opener, opener ? opener->accessibleName() : QString()});

    m_layout->addWidget(page);
    m_layout->setCurrentWidget(page);
    // Once popped, a page is no longer top(), so a repeated request from it closes nothing more.
    connect(page, &StackedPage::backRequested, this, [this, guard = QPointer<StackedPage>(page)] {
        if (guard && guard == top())
            pop();
    });
    page->focusFirstControl();
    // The click or key that opened the page must not act on it as well.
    GestureGuard::guard(page);
    Q_EMIT topChanged(page);
}

void PageStack::pop()
{
    if (depth() == 0)
        return;
    QWidget *page = m_layout->widget(m_layout->count() - 1);
    // Taken out first so that top() gives the page beneath. Deletion is deferred because pop can
    // run inside a signal of this very page.
    m_layout->removeWidget(page);
    page->hide();
    page->deleteLater();

    QWidget *beneath = top();
    m_layout->setCurrentWidget(beneath);
    const Opener opener = m_openers.takeLast();
    QWidget *focus = opener.widget && takesTabFocus(opener.widget) ? opener.widget.data() : nullptr;
    if (!focus && !opener.name.isEmpty()) {
        for (QWidget *widget : beneath->findChildren<QWidget *>()) {
            if (widget->accessibleName() == opener.name && takesTabFocus(widget)) {
                focus = widget;
                break;
            }
        }
    }
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
    else if (auto *page = qobject_cast<StackedPage *>(beneath))
        page->focusFirstControl();
    else if (beneath == m_root && m_focusRoot)
        m_focusRoot();
    else
        focusFirstControlIn(beneath);
    // A double-click on the back control must not go on to act on the page beneath.
    GestureGuard::guard(beneath);
    Q_EMIT topChanged(beneath);
}

int PageStack::depth() const
{
    // The root and two pages make 3 - 1 = 2; an empty layout would give -1, hence the lower bound.
    return std::max(0, m_layout->count() - 1);
}

QWidget *PageStack::top() const
{
    return m_layout->count() ? m_layout->widget(m_layout->count() - 1) : nullptr;
}

} // namespace quillmark
