#pragma once

// Pieces that the pages and dialogs build their layout from: the scroll area that holds their
// content, and emptying a layout whose rows are built again.

class QLayout;
class QScrollArea;
class QString;
class QWidget;

namespace quillmark {

// A frameless scroll area that resizes the widget it holds to its width. It takes the focus, as
// scroll areas do, so the keyboard can scroll it; `accessibleName` says what it holds ("Projects").
QScrollArea *makeScrollArea(const QString &accessibleName, QWidget *parent);

// Takes every item out of `layout` and deletes it with the widget it holds.
void deleteLayoutItems(QLayout *layout);

} // namespace quillmark
