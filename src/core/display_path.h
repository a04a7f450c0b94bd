#pragma once

#include <QString>

namespace quillmark {

// A path as the user reads it, in notices, on the settings page and in diagnostic lines: with the
// system's own separators ("C:\Users\Asha\Documents\Quillmark\exports" on Windows). Paths are
// formed and passed around with "/" everywhere, which every system accepts.
QString displayPath(const QString &path);

} // namespace quillmark
