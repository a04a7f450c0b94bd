#pragma once

// Buttons in the application's shared looks. Every button gets an accessible name: text buttons
// their text, icon-only buttons the name given (what the button does).

#include "ui/theme/icons.h"

#include <QColor>
#include <optional>

class QAbstractButton;
class QBoxLayout;
class QPushButton;
class QToolButton;
class QWidget;

namespace quillmark {

// Filled with the accent colour, white semi-bold text (dialog actions such as "Create Project").
QPushButton *accentButton(const QString &text, std::optional<Glyph> icon = {}, QWidget *parent = nullptr);
// Filled with the primary dark blue, white text (page actions such as "Save Configuration").
QPushButton *primaryButton(const QString &text, std::optional<Glyph> icon = {}, QWidget *parent = nullptr);
// White with a thin grey outline ("Cancel").
QPushButton *outlinedButton(const QString &text, QWidget *parent = nullptr);
// Filled red with white text and icon ("Delete").
QPushButton *destructiveButton(const QString &text, std::optional<Glyph> icon = {},
                               QWidget *parent = nullptr);

// A round icon-only button; `accessibleName` says what it does and is also its tooltip.
QToolButton *iconButton(Glyph glyph, const QColor &color, const QString &accessibleName,
                        QWidget *parent = nullptr, int iconSize = 24);
// The red bin button of list rows ("Delete project Site Visit").
QToolButton *deleteIconButton(const QString &accessibleName, QWidget *parent = nullptr);
// The bin of a list row, added at the end of the row's `layout`. Delete on the focused row (or its
// bin) clicks it, so the key asks to delete the row as the bin does; `toolTip` names the key
// ("Delete project Site Visit (Delete)").
QToolButton *addRowDeleteButton(QWidget *row, QBoxLayout *layout, const QString &accessibleName,
                                const QString &toolTip);

// Makes Ctrl+S anywhere inside `scope` click `button` (nothing while it is disabled) and names the
// key in its tooltip: "<what> (Ctrl+S)".
void bindSaveShortcut(QAbstractButton *button, QWidget *scope, const QString &what);

} // namespace quillmark
