#pragma once

// Undo after a delete: a deleted project, week or day entry is put back exactly as it was. The
// delete keeps what it needs (the file's bytes before, and its version after); the undo writes the
// old bytes back, byte for byte, while the file is still as the delete left it. When another
// program changed it meanwhile, the deleted record is put back into the new copy by its key (the
// week's number, its place in the list) where that copy still has room for it, or the undo is
// refused (ChangedElsewhereError) and nothing is written.

#include "core/project_document.h"
#include "core/stored_version.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace quillmark {

struct DeleteUndo
{
    QString path;
    std::optional<QByteArray> before; // the file's bytes before the delete (nothing: there was none)
    FileVersion after;                // the file as the delete left it (absent for a deleted file)
};

enum class UndoKind { Exact, ByKey };

// Puts the deleted record into `now` (the document as stored now), taking it from `before` (the
// document before the delete); throws ChangedElsewhereError to refuse.
using RestoreByKey = std::function<void(nlohmann::ordered_json &now, const nlohmann::ordered_json &before)>;

// The undo (file work). `restoreByKey` is only called when the file changed since the delete.
// Throws ChangedElsewhereError, writing nothing, when the file changed and cannot be restored by
// key (for a deleted file: a file is there again).
UndoKind undoDelete(const DeleteUndo &undo, const RestoreByKey &restoreByKey);

// The projects page's delete of a project file (file work): the document of `project` removed,
// its bytes kept for the undo. Nothing happens (and nothing can be undone) when there is none.
DeleteUndo deleteProjectDocumentWithUndo(const ProjectFile &project);
// For a deleted file: refuses always, since it is only put back where no file took its place.
RestoreByKey refuseRestoreByKey();

// The week at `position` (0-based) of "weeks" before put back at that position (or at the end of a
// shorter list) and the weeks renumbered 1..n; refused when either document has no week list.
RestoreByKey restoreWeekByKey(std::size_t position);

// The day entry the user deleted (the one at `position` of `seen`, the week as the page showed it),
// found in week `weekNumber` before the delete as the delete found it, put back at its place of the
// week's entries now (or at the end) and the entries renumbered; refused when there is no such week
// now or it is full.
RestoreByKey restoreEntryByKey(qint64 weekNumber, const WeekData &seen, std::size_t position);

} // namespace quillmark
