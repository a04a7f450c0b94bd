#pragma once

// Lets a plain container widget tell assistive tools what it is (a dialog, an alert, a button).

#include <QAccessible>

class QWidget;

namespace quillmark {

// Exposes `widget` with `role` to assistive tools.
void setAccessibleRole(QWidget *widget, QAccessible::Role role);

} // namespace quillmark
