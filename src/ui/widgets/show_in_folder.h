#pragma once

// Shows a file in the system's file manager: on Windows an Explorer window with the file selected,
// on macOS the Finder likewise, elsewhere the folder that holds it. The path is passed as an
// argument, never through a shell. Tests replace the file manager with a handler of their own.

#include <QString>
#include <functional>

namespace quillmark {

void showFileInFolder(const QString &path);

// For tests: while set, showFileInFolder calls `handler` instead of starting the file manager.
void setShowInFolderHandler(std::function<void(const QString &path)> handler);

} // namespace quillmark
