#pragma once

// A seam in the file work of the workspace: every read, write and deletion of a document or report
// calls the hook in force (if any) on the thread that does the work, just before it touches the
// file. The hook may block, as a slow cloud-synced or network folder would, or throw, as a file held
// by another program would (a FileReadError for a read). The application never sets a hook; tests
// use it to drive the pages through a slow or failing Documents folder.

#include <QString>
#include <functional>

namespace quillmark {

// Write is the start of a save, before anything is touched; WriteBytes, Flush, Sync and Rename are
// its steps, in that order (the new bytes written beside the file, pushed out of the program, synced
// to the disk, and put in the file's place), so a test can fail a save at each step. Every step's
// hook is given the path of the file being saved.
enum class FileOperation { Read, Write, Remove, WriteBytes, Flush, Sync, Rename };

using FileAccessHook = std::function<void(FileOperation operation, const QString &path)>;

// Sets the hook (an empty function removes it). Safe to call from any thread; a call that is
// running keeps the hook it started with.
void setFileAccessHook(FileAccessHook hook);

// Calls the hook in force, if any. A read of a file that is absent calls no hook: it stays absent.
void checkFileAccess(FileOperation operation, const QString &path);

} // namespace quillmark
