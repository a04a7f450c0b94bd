/*
 * Keeps the pages in a stacked layout whose index order is the stacking order: index 0 is the root
 * and the last widget is the one on top. push() and pop() change the layout and m_savedFocus
 * together, so the list holds one entry for each pushed page. setRoot() has to come before the
 * first push, as it expects an empty layout.
 */
#include "ui/navigation/page_stack.h"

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

void PageStack::setRoot(QWidget *root)
{
    Q_ASSERT(!m_root && m_layout->count() == 0);
    m_root = root;
    m_layout->addWidget(root);
    m_layout->setCurrentWidget(root);
}

void PageStack::push(StackedPage *page)
{
    QWidget *focused = QApplication::focusWidget();
    // Read before the new page is added, while top() is still the page about to be covered. Focus
    // elsewhere is stored as null, so pop() still finds an entry to take.
    m_savedFocus.append(focused && top() && top()->isAncestorOf(focused) ? focused : nullptr);

    m_layout->addWidget(page);
    m_layout->setCurrentWidget(page);
    connect(page, &StackedPage::backRequested, this, [this, guard = QPointer<StackedPage>(page)] {
        // A request from a covered page, or a repeated one from a page already popped but not yet
        // deleted, is ignored.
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
    m_layout->removeWidget(page);
    page->hide();
    // pop() can run inside a signal of this very page, so deletion waits for the event loop.
    page->deleteLater();

    QWidget *beneath = top();
    m_layout->setCurrentWidget(beneath);
    const QPointer<QWidget> focus = m_savedFocus.takeLast();
    if (focus && focus->isVisible())
        focus->setFocus(Qt::OtherFocusReason);
    else
        beneath->setFocus(Qt::OtherFocusReason);
    // A double-click on the back control must not go on to act on the page beneath.
    GestureGuard::guard(beneath);
    Q_EMIT topChanged(beneath);
}

int PageStack::depth() const
{
    // The root and two pushed pages give 3 - 1 = 2; before setRoot() the -1 becomes 0.
    return std::max(0, m_layout->count() - 1);
}

QWidget *PageStack::top() const
{
    return m_layout->count() ? m_layout->widget(m_layout->count() - 1) : nullptr;
}

} // namespace quillmark
