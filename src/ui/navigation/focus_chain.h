#pragma once

// Finding where the keyboard focus goes when a page is shown or returned to.

class QWidget;

namespace quillmark {

// Whether Tab can stop at `widget`: it takes the focus by Tab, is enabled and shown, and passes
// the focus to no proxy.
bool takesTabFocus(const QWidget *widget);

// The first control inside `area` in tab order, or null.
QWidget *firstControlIn(const QWidget *area);

// Gives the focus to the first control inside `area`, or to `area` itself when it holds none, so
// that the keys and shortcuts of the page work at once.
void focusFirstControlIn(QWidget *area);

} // namespace quillmark
