#pragma once

// The week page's changes as steps that can be applied to any copy of the week: the copy the page
// holds, or the copy another program wrote meanwhile. Each step finds the entry it changes by the
// record the user saw (at the position seen, else the first entry equal to it), so that a change
// never lands on a neighbour; when that record is no longer there unchanged, it throws
// ChangedElsewhereError and nothing is written.

#include "core/day_entry.h"
#include "core/delete_undo.h"
#include "core/project_document.h"
#include "core/stored_version.h"

#include <functional>
#include <optional>
#include <vector>

namespace quillmark {

using WeekChange = std::function<void(WeekData &week)>;

// A new entry appended (refused when the week is full).
WeekChange addEntryChange(DayEntryInput input);
// The entry at `position` of the week as the user saw it (`seen`) replaced with `input`.
WeekChange replaceEntryChange(const WeekData &seen, std::size_t position, DayEntryInput input);
// The entry at `position` of the week as the user saw it (`seen`) removed, the rest renumbered.
WeekChange removeEntryChange(const WeekData &seen, std::size_t position);
// The title and summary: each one the user changed (differs from the seen one) is set; refused
// when another program changed that same text to something else.
WeekChange detailsChange(QString seenTitle, QString seenSummary, QString title, QString summary);

// The position of the entry the user saw as `seen` at `position`: that position when the entry
// there is still equal to it, else the first equal entry, else nothing.
std::optional<std::size_t> findSeenEntry(const WeekData &week, const nlohmann::ordered_json &seen,
                                         std::size_t position);

// For each record of `after`, the position in `before` of the record it is (equal records matched
// in order, each once), or nothing for a record `before` does not hold. Both are arrays.
std::vector<std::optional<std::size_t>> matchRecords(const nlohmann::ordered_json &before,
                                                     const nlohmann::ordered_json &after);
// The same for the entries of two copies of a week (nothing matched where either list is not an
// array).
std::vector<std::optional<std::size_t>> matchEntries(const WeekData &before, const WeekData &after);

// The week page's read with the file's version (file work). When the file is still `seen`, its
// week is not read again: `week` is then nothing, as for a missing document.
struct StoredWeek
{
    std::optional<WeekData> week; // nothing when there is no document, or it is still `seen`
    FileVersion version;
    // The document was read but its week cannot be taken (not JSON, a value of another type): why,
    // and where. The week must then never be written over.
    QString invalid;
    QString path; // the document, once its bytes were read
};
StoredWeek readStoredWeekVersion(const ProjectFile &project, qint64 number,
                                 const std::optional<FileVersion> &seen = std::nullopt);

// What a week save wrote.
struct WeekSave
{
    WeekData week;       // the week as written
    FileVersion version; // the file as written
    DeleteUndo undo;     // what undoing the write needs (the page offers it after a delete)
    bool changedElsewhere = false;
};

// The week page's save (file work). Reads the document; when it is still `seen`, stores `proposed`
// (the page's copy with the change made); when another program changed it, reads the week from the
// new copy and applies `change` to that instead, so their change is kept. Throws as saveStoredWeek
// does, and ChangedElsewhereError when the change cannot be applied to the new copy.
WeekSave saveWeekChange(const ProjectFile &project, qint64 number, const FileVersion &seen,
                        const WeekData &proposed, const WeekChange &change);

} // namespace quillmark
