/*
 * Undoes a delete in two stages. undoDelete writes the kept bytes back while the file still
 * matches the version the delete left; otherwise it parses both copies and hands them to a
 * RestoreByKey function. The builders of those functions capture what identifies the record at
 * delete time, and the returned function runs later on the parsed documents. It edits memory only
 * and refuses by throwing, so a refusal comes before the write.
 */
#include "core/delete_undo.h"

#include "core/day_entry.h"
#include "core/display_path.h"
#include "core/file_replace.h"
#include "core/json_file.h"
#include "core/project_document.h"
#include "core/week_change.h"
#include "core/workspace.h"

#include <QFileInfo>
#include <nlohmann/json.hpp>

namespace quillmark {

namespace {

nlohmann::ordered_json parsedForUndo(const QString &path, const QByteArray &bytes)
{
    // A copy that does not parse is reported as a refused undo, with the path put before the
    // parser's message.
    try {
        return parseJsonText(bytes);
    } catch (const QuillmarkError &error) {
        throw ChangedElsewhereError(QStringLiteral("%1: %2").arg(displayPath(path), error.message()));
    }
}

} // namespace

UndoKind undoDelete(const DeleteUndo &undo, const RestoreByKey &restoreByKey)
{
    // No bytes were kept because there was no file, so nothing is written.
    if (!undo.before)
        return UndoKind::Exact;
    // Reading, comparing and writing share one lambda, so each run starts from a fresh read.
    return saveRetryingWhenChanged([&] {
        const FileBeforeWrite found = readBeforeWrite(undo.path, undo.after);
        if (!found.changedElsewhere) {
            ensureDirectory(QFileInfo(undo.path).absolutePath());
            writeFileAtomically(undo.path, *undo.before, found.version, found.bytes);
            return UndoKind::Exact;
        }
        if (!found.bytes)
            throw ChangedElsewhereError(QStringLiteral("the file was deleted by another program"));
        nlohmann::ordered_json now = parsedForUndo(undo.path, *found.bytes);
        restoreByKey(now, parsedForUndo(undo.path, *undo.before));
        // The merge is based on the version just read, since the file no longer matches
        // undo.after.
        writeJsonFile(undo.path, now, found.version);
        return UndoKind::ByKey;
    });
}

DeleteUndo deleteProjectDocumentWithUndo(const ProjectFile &project)
{
    DeleteUndo undo;
    undo.path = projectFilePath(project, CreateMode::CreateMissing);
    // Read before removing: if the read throws, the file stays in place.
    undo.before = readFileIfExists(undo.path);
    removeFileIfExists(undo.path);
    undo.after = FileVersion::of(std::nullopt);
    return undo;
}

RestoreByKey refuseRestoreByKey()
{
    return [](nlohmann::ordered_json &, const nlohmann::ordered_json &) {
        throw ChangedElsewhereError(QStringLiteral("another file of that name was made meanwhile"));
    };
}

namespace {

nlohmann::ordered_json &weekList(nlohmann::ordered_json &document)
{
    // The returned reference points into `document` and lives no longer than it does.
    const auto weeks = document.is_object() ? document.find("weeks") : document.end();
    if (!document.is_object() || weeks == document.end() || !weeks->is_array())
        throw ChangedElsewhereError(QStringLiteral("the project has no week list any more"));
    return *weeks;
}

} // namespace

RestoreByKey restoreWeekByKey(std::size_t position)
{
    return [position](nlohmann::ordered_json &now, const nlohmann::ordered_json &before) {
        // weekList needs a document it may modify, and `before` is const, hence the copy.
        nlohmann::ordered_json old = before;
        const nlohmann::ordered_json &oldWeeks = weekList(old);
        if (position >= oldWeeks.size())
            throw ChangedElsewhereError(QStringLiteral("the deleted week is not known"));
        nlohmann::ordered_json &weeks = weekList(now);
        weekRows(weeks); // a list this program can renumber
        // With position 3 and two weeks left, min gives 2 and the week goes to the end.
        weeks.insert(weeks.begin() + std::ptrdiff_t(std::min(position, weeks.size())), oldWeeks[position]);
        renumberWeeks(weeks);
    };
}

RestoreByKey restoreEntryByKey(qint64 weekNumber, const WeekData &seen, std::size_t seenPosition)
{
    // Copied out here, so the returned function does not depend on `seen` staying alive.
    const nlohmann::ordered_json entry = seen.entries->at(seenPosition);
    return
        [weekNumber, entry, seenPosition](nlohmann::ordered_json &now, const nlohmann::ordered_json &before) {
            const WeekData old = readWeekData(before, weekNumber);
            const std::optional<std::size_t> found = findSeenEntry(old, entry, seenPosition);
            if (!found)
                throw ChangedElsewhereError(QStringLiteral("the deleted day entry is not known"));
            // The place in the stored week counts from here on, which may differ from
            // seenPosition.
            const std::size_t position = *found;
            if (!findWeek(now, weekNumber))
                throw ChangedElsewhereError(
                    QStringLiteral("week %1 was deleted by another program").arg(weekNumber));
            WeekData week = readWeekData(now, weekNumber);
            if (weekIsFull(week))
                throw ChangedElsewhereError(QStringLiteral("the week is full"));
            nlohmann::ordered_json &entries = week.entries.get();
            entries.insert(entries.begin() + std::ptrdiff_t(std::min(position, entries.size())),
                           old.entries->at(position));
            // Renumbering follows the insert and precedes the store, so the stored entries include
            // the restored one in sequence.
            renumberDayEntries(entries);
            storeWeekData(now, weekNumber, week);
        };
}

} // namespace quillmark
