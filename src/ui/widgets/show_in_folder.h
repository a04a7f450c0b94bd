#pragma once

// Shows a file in the system's file manager: on Windows an Explorer window with the file selected,
// on macOS the Finder likewise, on Linux the file manager asked over D-Bus
// (org.freedesktop.FileManager1) to select it, and where none answers the folder that holds it.
// Opens a file in the program the system keeps for its kind (a PDF viewer). The path is passed as
// an argument or a file URL, never through a shell. Tests replace both with handlers of their own.

#include <QString>
#include <functional>

namespace quillmark {

void showFileInFolder(const QString &path);

// For tests: while set, showFileInFolder calls `handler` instead of starting the file manager.
void setShowInFolderHandler(std::function<void(const QString &path)> handler);

void openFileInItsProgram(const QString &path);
// For tests: while set, openFileInItsProgram calls `handler` instead.
void setOpenFileHandler(std::function<void(const QString &path)> handler);

} // namespace quillmark
