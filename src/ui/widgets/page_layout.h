#pragma once

// Pieces that the pages and dialogs build their layout from: the scroll area that holds their
// content, and emptying a layout whose rows are built again.

class QAbstractScrollArea;
class QBoxLayout;
class QGridLayout;
class QLayout;
class QScrollArea;
class QString;
class QWidget;
template <typename T> class QList;

namespace quillmark {

// A frameless scroll area that resizes the widget it holds to its width. It takes the focus, as
// scroll areas do, so the keyboard can scroll it; `accessibleName` says what it holds ("Projects").
QScrollArea *makeScrollArea(const QString &accessibleName, QWidget *parent);

// Draws an accent ring inside the edge of `area`'s viewport while it holds the keyboard focus that
// the keyboard gave it (Tab, Shift+Tab, a shortcut); its arrow keys then scroll or move in it.
// makeScrollArea's areas have one.
void showFocusRing(QAbstractScrollArea *area);

// Lays the items of `row` side by side while their minimum widths, with the row's spacing, fit in
// `room`'s width less `margins`; below that width, one above the other. `room` is normally the
// viewport of the page's scroll area, so a narrow window gives one column rather than cut controls.
void stackWhenNarrow(QBoxLayout *row, QWidget *room, int margins);

// Puts `items` into `grid` in as many equal columns as their minimum widths, with the grid's
// spacing, fit in `room`'s width less `margins`: all side by side, else half as many columns, and
// so on down to one. Grows and shrinks with `room`.
void flowIntoColumns(QGridLayout *grid, const QList<QWidget *> &items, QWidget *room, int margins);

// Takes every item out of `layout` and deletes it with the widget it holds.
void deleteLayoutItems(QLayout *layout);

} // namespace quillmark
