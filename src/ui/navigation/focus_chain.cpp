/*
 * Walks Qt's focus chain to pick the control that gets the keyboard focus.
 */
#include "ui/navigation/focus_chain.h"

#include <QWidget>

namespace quillmark {

bool takesTabFocus(const QWidget *widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && widget->isVisible() &&
           !widget->focusProxy();
}

QWidget *firstControlIn(const QWidget *area)
{
    if (!area)
        return nullptr;
    // The window's focus chain is the tab order.
    const QWidget *start = area;
    // The chain is a ring through the whole window, so the walk ends on returning to `area`;
    // widgets outside it are passed over without stopping the search.
    for (QWidget *widget = area->nextInFocusChain(); widget && widget != start;
         widget = widget->nextInFocusChain()) {
        if (area->isAncestorOf(widget) && takesTabFocus(widget))
            return widget;
    }
    return nullptr;
}

void focusFirstControlIn(QWidget *area)
{
    if (!area)
        return;
    QWidget *first = firstControlIn(area);
    (first ? first : area)->setFocus(Qt::OtherFocusReason);
}

} // namespace quillmark
