#pragma once

// The heading that each top-level page draws at its top: size 32, bold, in the primary colour.

#include <QLabel>

namespace quillmark {

QLabel *createPageHeading(const QString &text, QWidget *parent);

} // namespace quillmark
