#pragma once

// The one way every file of the workspace is written. The new bytes go to a file beside the old one
// ("<name>.XXXXXX", six letters or digits), are written, flushed and synced to the disk, and only
// then take the old file's place in one rename: a crash, a full disk or a killed process never
// leaves a half-written file.
//
// A save that read the file first passes the version it read, and the replace itself checks it:
// on Linux the new file and the old one swap places in one step (renameat2 RENAME_EXCHANGE) and
// what was swapped out is compared with the version read, then swapped back when another program
// wrote meanwhile; on Windows ReplaceFileW keeps the old file as a backup, compared likewise;
// elsewhere the file is compared right before the rename. So another program's change that lands
// while the new bytes are being written is never replaced unseen.
//
// Symbolic links are followed to the file they name: the link stays a link and its target gets the
// new bytes. Anything else than a regular file there (a folder, a FIFO, a device, a loop of links)
// is never written.

#include "core/errors.h"
#include "core/stored_version.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace quillmark {

// Why a write failed, as a user can act on it.
enum class WriteProblem {
    DiskFull,       // no room left (or the user's quota is used up)
    ReadOnly,       // the folder, the file or the disk refuses writes
    HeldElsewhere,  // another program holds the file open (Windows)
    NotRegularFile, // a folder, a FIFO, a device or a loop of links stands at the path
    Other,
};

// A write that failed; the message is "Cannot write <file>: <reason in plain words>".
class FileWriteError : public QuillmarkError
{
public:
    FileWriteError(WriteProblem problem, const QString &message);
    WriteProblem problem() const { return m_problem; }

    // The plain words for a problem ("The disk is full", "The folder is read-only", ...); empty
    // for Other, whose words come from the system.
    static QString words(WriteProblem problem);

private:
    WriteProblem m_problem;
};

// The file changed between the save's read and its replace, and was left as the other program
// wrote it: nothing was written. A save that reads, merges and writes runs again on the new copy.
class ChangedDuringSaveError : public ChangedElsewhereError
{
public:
    using ChangedElsewhereError::ChangedElsewhereError;
};

// Replaces the whole file at `path` with `bytes` as described above. With `expected` known, the
// file must still be that version at the moment it is replaced (absent: there must still be no
// file), or ChangedDuringSaveError is thrown and nothing is written. Throws FileWriteError with the
// reason for every other failure, leaving the old file as it was and nothing beside it. The folder
// must exist.
void replaceFile(const QString &path, const QByteArray &bytes, const FileVersion &expected = FileVersion());

// The path a write or read of `path` reaches: symbolic links followed one by one (a relative link
// is taken from its own folder). Nothing for a loop of links.
std::optional<QString> followLinks(const QString &path);

// Runs `save` (a read, a merge and a conditional replace) again while its replace finds that
// another program wrote meanwhile, at most a few times: each run reads the new copy and merges
// with it by the caller's own rules. Returns what `save` returns.
template <class Save> auto saveRetryingWhenChanged(Save save)
{
    constexpr int attempts = 4;
    for (int attempt = 1;; ++attempt) {
        try {
            return save();
        } catch (const ChangedDuringSaveError &) {
            if (attempt == attempts)
                throw;
        }
    }
}

// Keeps the file at `path`, which could not be read whole, beside it under a name that says so,
// "<name>.unreadable-<yyyy-MM-ddTHH-mm-ss>.<suffix>" ("settings.unreadable-2027-01-03T10-15-00.json";
// "-2", "-3", ... added when that name is taken), so that the user can start afresh without losing
// it. A rename: the file is never deleted nor copied. Returns the new path; throws FileWriteError.
QString setAsideUnreadableFile(const QString &path);

// Whether `fileName` has the form of a save's file beside its document ("<name>.XXXXXX").
bool isSaveLeftoverName(const QString &fileName);

// Removes, from `folder`, the files an interrupted save left beside its documents (only names of
// that form, only files no running program is writing: a save holds its file locked until it is
// renamed). Returns how many were removed; never throws.
int removeSaveLeftovers(const QString &folder);

} // namespace quillmark
