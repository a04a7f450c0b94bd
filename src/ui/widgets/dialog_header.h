#pragma once

// The centred header of the editing dialogs: an icon and the dialog's title, both in the accent
// colour.

#include "ui/theme/icons.h"

class QBoxLayout;
class QLabel;
class QString;
class QWidget;

namespace quillmark {

// Adds the header to `layout` and returns its title label.
QLabel *addDialogHeader(QBoxLayout *layout, Glyph glyph, const QString &title, QWidget *parent);

} // namespace quillmark
