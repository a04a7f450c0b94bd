/*
 * Turns a path's "/" separators into the system's own for display.
 */
#include "core/display_path.h"

#include <QDir>

namespace quillmark {

QString displayPath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace quillmark
