/*
 * Turns a user's edit of a week into a closure that can be run on whatever copy of the week the
 * project file holds at the save. Edits of existing content carry what the user saw: an entry is
 * found again by its value, a text is compared with its old wording, and ChangedElsewhereError is
 * thrown where the stored copy no longer fits. saveWeekChange runs the closure only when the
 * file's version differs from the seen one, and otherwise stores the proposed week as it is. The
 * reading and matching functions load a changed file's week and pair its entries with those of
 * another copy.
 */
#include "core/week_change.h"

#include "core/display_path.h"

#include "core/file_replace.h"
#include "core/json_file.h"
#include "core/workspace.h"

#include <nlohmann/json.hpp>

namespace quillmark {

namespace {

std::size_t requireSeenEntry(const WeekData &week, const nlohmann::ordered_json &seen, std::size_t position)
{
    const std::optional<std::size_t> found = findSeenEntry(week, seen, position);
    if (!found) {
        throw ChangedElsewhereError(
            QStringLiteral("the day entry was changed or deleted by another program"));
    }
    return *found;
}

// The text the user set, applied to the stored one: kept when the user left it as seen.
QString changedText(const QString &seen, const QString &mine, const QString &stored, const QString &what)
{
    // With seen "A" and mine "B", a stored "A" or "B" gives "B" and a stored "C" throws; with mine
    // still "A", whatever is stored stays.
    if (mine == seen || stored == seen || stored == mine)
        return mine == seen ? stored : mine;
    throw ChangedElsewhereError(QStringLiteral("the %1 was changed by another program").arg(what));
}

} // namespace

WeekChange addEntryChange(DayEntryInput input)
{
    return [input = std::move(input)](WeekData &week) {
        addDayEntry(week, input);
    };
}

WeekChange replaceEntryChange(const WeekData &seenWeek, std::size_t position, DayEntryInput input)
{
    // Copied out now, because the closure may run after `seenWeek` has changed or gone; at()
    // throws here already if the position is out of range.
    nlohmann::ordered_json seen = seenWeek.entries->at(position);
    return [seen = std::move(seen), position, input = std::move(input)](WeekData &week) {
        replaceDayEntry(week, requireSeenEntry(week, seen, position), input);
    };
}

WeekChange removeEntryChange(const WeekData &seenWeek, std::size_t position)
{
    nlohmann::ordered_json seen = seenWeek.entries->at(position);
    return [seen = std::move(seen), position](WeekData &week) {
        removeDayEntry(week, requireSeenEntry(week, seen, position));
    };
}

WeekChange detailsChange(QString seenTitle, QString seenSummary, QString title, QString summary)
{
    return [=](WeekData &week) {
        const QString newTitle = changedText(seenTitle, title, week.title, QStringLiteral("week title"));
        const QString newSummary =
            changedText(seenSummary, summary, week.summary, QStringLiteral("week summary"));
        // Assigned only once both texts are settled, so a conflict over the summary leaves the
        // title untouched too.
        week.title = newTitle;
        week.summary = newSummary;
    };
}

std::optional<std::size_t> findSeenEntry(const WeekData &week, const nlohmann::ordered_json &seen,
                                         std::size_t position)
{
    const nlohmann::ordered_json &entries = *week.entries;
    if (!entries.is_array())
        return std::nullopt;
    // The old position goes first, so that among identical entries the one the user picked is
    // taken; the search below serves entries that have moved.
    if (position < entries.size() && entries[position] == seen)
        return position;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i] == seen)
            return i;
    }
    return std::nullopt;
}

std::vector<std::optional<std::size_t>> matchRecords(const nlohmann::ordered_json &before,
                                                     const nlohmann::ordered_json &after)
{
    // A record of `before` is used up by its first match, so duplicates pair off in order: [A, A,
    // B] against [A, B, A, A] gives 0, 2, 1 and nothing.
    std::vector<bool> taken(before.size(), false);
    std::vector<std::optional<std::size_t>> match;
    match.reserve(after.size());
    for (const nlohmann::ordered_json &record : after) {
        std::optional<std::size_t> found;
        for (std::size_t i = 0; i < before.size() && !found; ++i) {
            if (!taken[i] && before[i] == record) {
                taken[i] = true;
                found = i;
            }
        }
        match.push_back(found);
    }
    return match;
}

std::vector<std::optional<std::size_t>> matchEntries(const WeekData &before, const WeekData &after)
{
    if (!before.entries->is_array() || !after.entries->is_array())
        return std::vector<std::optional<std::size_t>>(entryCount(after));
    return matchRecords(*before.entries, *after.entries);
}

StoredWeek readStoredWeekVersion(const ProjectFile &project, qint64 number,
                                 const std::optional<FileVersion> &seen)
{
    const QString path = projectFilePath(project, CreateMode::DontCreate);
    const std::optional<QByteArray> bytes = readFileIfExists(path);
    StoredWeek stored;
    stored.version = FileVersion::of(bytes);
    // For an absent file or one still at the seen version, only `version` is filled in.
    if (!bytes || (seen && stored.version == *seen))
        return stored;
    stored.path = path; // said with a fault
    nlohmann::ordered_json document;
    try {
        document = parseJsonFileBytes(path, *bytes); // its errors name the file
    } catch (const QuillmarkError &error) {
        stored.invalid = error.message();
        return stored;
    }
    try {
        stored.week = readWeekData(document, number);
    } catch (const QuillmarkError &error) {
        // The path is put in front here, as readWeekData is given only the document and the
        // number.
        stored.invalid = QStringLiteral("%1: %2").arg(displayPath(path), error.message());
    }
    return stored;
}

WeekSave saveWeekChange(const ProjectFile &project, qint64 number, const FileVersion &seen,
                        const WeekData &proposed, const WeekChange &change)
{
    const QString path = projectFilePath(project, CreateMode::DontCreate);
    // Another program's write that lands while this one is on its way is found at the replace; the
    // save then runs again on that copy, where it counts as changed elsewhere.
    return saveRetryingWhenChanged([&] {
        const FileBeforeWrite found = readBeforeWrite(path, seen);
        if (!found.bytes)
            throw FileMissingError(path);
        nlohmann::ordered_json document = parseJsonFileBytes(path, *found.bytes);
        // The stored week must be one the page can read: what it never showed is not replaced.
        WeekData stored = readWeekData(document, number);
        WeekSave save;
        save.changedElsewhere = found.changedElsewhere;
        if (found.changedElsewhere) {
            // A conflict throws out of here, before anything is written.
            change(stored);
            save.week = stored;
        } else {
            save.week = proposed;
        }
        storeWeekData(document, number, save.week);
        const QByteArray text = documentText(document);
        // Checked against the version just read, not `seen`: a file that had already changed can
        // then still take the merged week.
        writeFileAtomically(path, text, found.version, found.bytes);
        save.version = FileVersion::of(text);
        save.undo = DeleteUndo{path, found.bytes, save.version};
        return save;
    });
}

} // namespace quillmark
