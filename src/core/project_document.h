#pragma once

// The project document: one JSON object per project, {"projectName", "weeks", "settings"} as the
// project page writes it ({"projectName", "entries": []} when just created). Kept as ordered_json
// throughout, so that a read-modify-write keeps unknown keys and the file's key order.
//
// Readers take an absent or null member as its default. A member of another type than this
// program writes (for instance "weeks" an object, "week" a string, "entries" a number) throws
// QuillmarkError with a readable message.

#include "core/day_entry.h"
#include "core/day_entry_texts.h"
#include "core/json_value.h"
#include "core/project_settings.h"
#include "core/stored_version.h"

#include "core/project_names.h"

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

namespace quillmark {

struct DeleteUndo;

// A new project: exactly {"projectName": name, "entries": []}, the name as given (the caller trims).
nlohmann::ordered_json newProjectDocument(const QString &name);

// A new week: exactly {"week": number, "title": "", "weekSummary": "", "entries": []}.
nlohmann::ordered_json newWeekRecord(qint64 number);

// ---- The projects page

// Creates the document of a new project `name` (file work): newProjectDocument(name), written
// atomically, creating the projects folder when missing. Returns the path written, or nothing,
// writing nothing, when a document of that name exists already (also one whose name differs only in
// letter case on a file system that ignores case): an existing document is never replaced.
std::optional<QString> createProjectDocument(const QString &name);

// Deletes the document of `project` (file work); nothing happens when there is none.
void deleteProjectDocument(const ProjectFile &project);

// ---- The project page

// The project page's copies of the weeks (an array) and the settings record (an object).
// Initially no weeks and the default settings record.
struct ProjectCopy
{
    ProjectCopy();
    JsonValue weeks;
    JsonValue settings;
    bool readyForSigning = false; // as reportReadyForSigning() reads the stored document
};

// Whether the report of `document` is to be ready for signing: its top-level "reportOptions" is an
// object whose "readyForSigning" is true. Anything else (absent, null, another type) is the report
// as it always was.
bool reportReadyForSigning(const nlohmann::ordered_json &document);
// Sets "readyForSigning" in the document's "reportOptions" (appended at the end of the document
// when absent, its other members kept when present). Turning it off where it was never on writes
// nothing, so a document that never had the member keeps its text.
void setReportReadyForSigning(nlohmann::ordered_json &document, bool ready);

// Takes "weeks" and "settings" from a stored document into `copy`; a member that is absent or null
// leaves its copy as it was. Throws (changing nothing) when the document is not an object, "weeks"
// is not a valid week list (see weekRows) or "settings" is not an object.
struct WeekRow;
// Returns the rows of the weeks taken (nothing when the document has no "weeks").
std::optional<std::vector<WeekRow>> loadProjectCopy(const nlohmann::ordered_json &document,
                                                    ProjectCopy &copy);
// The same, moving the weeks and settings out of `document` when it takes them.
std::optional<std::vector<WeekRow>> loadProjectCopy(nlohmann::ordered_json &&document, ProjectCopy &copy);

// One row of the project page's week list.
struct WeekRow
{
    qint64 number = 0;  // the week's "week"
    int entryCount = 0; // the length of its "entries" (0 when absent or null)
    bool operator==(const WeekRow &) const = default;
};

// The rows of a week list. Throws when `weeks` is not an array, a week is not an object, its
// "week" is absent or not an integer, or its "entries" is not an array.
std::vector<WeekRow> weekRows(const nlohmann::ordered_json &weeks);
// The same, or no rows when `weeks` is not such a list.
std::vector<WeekRow> weekRowsOrNone(const nlohmann::ordered_json &weeks);

// Appends newWeekRecord(number of weeks before + 1).
void appendWeek(nlohmann::ordered_json &weeks);

// Removes the week at `position` (from 0) and renumbers the rest; titles, summaries and entries
// are untouched. Throws when there is no such position.
void removeWeek(nlohmann::ordered_json &weeks, int position);

// Removes the week at `position` of the list as the user saw it, `seen` (the rows shown when the
// delete was asked for), so that it never removes a neighbour: throws QuillmarkError, changing
// nothing, when `weeks` no longer holds those rows in that order (the document was changed by
// another program meanwhile). Otherwise as removeWeek.
void removeSeenWeek(nlohmann::ordered_json &weeks, int position, const std::vector<WeekRow> &seen);

// Sets every week's "week" to its 1-based position; nothing else changes and the key keeps its
// place in the record.
void renumberWeeks(nlohmann::ordered_json &weeks);

// The document the project page writes: the stored document (when given and an object) with
// "projectName" (the display name), "weeks" and "settings" set, each in its place or appended in
// this order. Every other member is kept in its place, except an empty top-level "entries" (that of
// a new project), which the weeks replace. Without a stored document: exactly those three members.
nlohmann::ordered_json projectPageDocument(const QString &displayName, const nlohmann::ordered_json &weeks,
                                           const nlohmann::ordered_json &settings,
                                           const nlohmann::ordered_json *stored = nullptr);
nlohmann::ordered_json projectPageDocument(const QString &displayName, const ProjectCopy &copy,
                                           const nlohmann::ordered_json *stored = nullptr);

// Sets the stored document's "settings" to `settings`: in its place when present, else appended
// at the end. Every other member is kept as read. Throws when the document is not an object.
void replaceSettings(nlohmann::ordered_json &document, const nlohmann::ordered_json &settings);

// A change the project page makes to its week list (appendWeek, removeWeek at a position).
using WeeksChange = std::function<void(nlohmann::ordered_json &weeks)>;

// The project page's two changes: a week appended (appendWeek), and the week at `position` of the
// rows the user saw deleted (removeSeenWeek).
WeeksChange appendWeekChange();
WeeksChange removeSeenWeekChange(int position, std::vector<WeekRow> seen);

// The project page's read-merge step: the page's copy brought up to date with `stored` (the
// document as stored now, or null when there is none: the copy is then taken as it is), with
// `change` applied to its weeks. The week page and the settings dialog write the stored document
// while the project page stays open, so its copy is never written without this step. Throws when
// the stored document cannot be taken (see loadProjectCopy) or the change fails.
ProjectCopy mergeProjectChange(const nlohmann::ordered_json *stored, ProjectCopy copy,
                               const WeeksChange &change);

// The project page's save of a week added or deleted (file work: run it on the file queue). Reads
// the document of `project` (creating the projects folder when missing), merges as above and
// writes projectPageDocument of the result, creating the document when there was none. Returns the
// copy written. A document that exists but cannot be read or taken is never overwritten: the error
// is thrown and nothing is written.
// When `undo` is given, it is filled with what undoing the change needs (core/delete_undo.h).
ProjectCopy saveProjectChange(const ProjectFile &project, const ProjectCopy &copy, const WeeksChange &change,
                              DeleteUndo *undo = nullptr);

// The project page's read of its document (file work). Nothing when there is no document; otherwise
// `start` with the stored members taken as loadProjectCopy takes them. When they cannot be taken but
// "settings" is an object, only the settings are taken: the weeks are not shown, but the settings
// dialog, which writes only "settings", must start from the stored record (with empty fields its
// save would wipe it). Throws otherwise.
std::optional<ProjectCopy> readProjectCopy(const ProjectFile &project, ProjectCopy start);

// The project page's read with the file's version (file work), for reading again when the file
// may have changed: when it is still `seen`, nothing is decoded and `unchanged` is set. Otherwise as
// readProjectCopy (nothing in `copy` when there is no document).
struct ProjectRead
{
    std::optional<ProjectCopy> copy;
    FileVersion version;
    bool unchanged = false;
    // The document was read but cannot be taken whole (not JSON, weeks or settings of another
    // type): why, and where. `copy` then holds what could be taken (the settings, when only the
    // weeks failed), and the document must never be written over.
    QString invalid;
    QString path; // the document, once its bytes were read
    // The rows of `copy`'s weeks when it took weeks from the document, worked out where it was read.
    std::optional<std::vector<WeekRow>> rows;
};
ProjectRead readProjectCopyVersion(const ProjectFile &project, ProjectCopy start, const FileVersion &seen);

// The settings dialog's save (file work): replaces "settings" in the stored document of
// `project` with settingsRecord(settings). False, writing nothing, when there is no document.
// Throws, writing nothing, when the document is not an object or its "settings" is present but not
// a record (the dialog could not show it).
bool saveProjectSettings(const ProjectFile &project, const ProjectSettings &settings);

// The settings dialog's save when the dialog opened on the record `seen` (the page's copy): as
// saveProjectSettings while the stored record is still `seen`. When another program changed it
// meanwhile, only the values the user changed are set in the stored record (applyChangedKeys), so
// the other program's changes stay; throws ChangedElsewhereError, writing nothing, when it changed
// one of those values too. Returns the stored record as written, or nothing when there is no
// document.
// `readyForSigning`, when given (the user moved the dialog's switch), is stored along with the
// record as setReportReadyForSigning() does.
std::optional<JsonValue> saveProjectSettingsChange(const ProjectFile &project,
                                                   const nlohmann::ordered_json &seen,
                                                   const ProjectSettings &settings,
                                                   std::optional<bool> readyForSigning = std::nullopt);

// Sets the copy's settings record to settingsRecord(settings), as the save above stores it.
void setCopySettings(ProjectCopy &copy, const ProjectSettings &settings);

// ---- The week page

// The part of one week the week page holds. Initially an empty title, summary and entry list.
struct WeekData
{
    WeekData();
    QString title;
    QString summary;
    JsonValue entries; // an array of day entry records as read
};

// The first week in "weeks" whose "week" equals `number`, or nullptr when there is none (also when
// "weeks" is absent or null). A week whose "week" is absent or null matches no number; a "week"
// of another type than an integer throws.
const nlohmann::ordered_json *findWeek(const nlohmann::ordered_json &document, qint64 number);

// The title, summary and entries of week `number`: "" and no entries for whatever is absent or
// null, and an empty week when the document has no such week.
WeekData readWeekData(const nlohmann::ordered_json &document, qint64 number);

// Sets "title", "weekSummary" and "entries" (in this order; a present key stays in its place, a
// missing one is appended) of the first week whose "week" equals `number` in a freshly read
// document. Everything else is kept as read. Throws, changing nothing, when there is no such week.
void storeWeekData(nlohmann::ordered_json &document, qint64 number, const WeekData &week);

// The week page's read (file work): week `number` of the stored document of `project` as
// readWeekData reads it, or nothing when there is no document. Throws FileReadError when the file is
// there but cannot be read, and QuillmarkError when it is not a document whose week can be read.
std::optional<WeekData> readStoredWeek(const ProjectFile &project, qint64 number);

// The week page's save (file work): reads the stored document of `project` afresh, stores `week`
// into week `number` (storeWeekData) and writes it. The stored week must be one readWeekData can
// read: replacing a title or an entry list of another type would throw away what the page never
// showed. Throws, writing nothing, when there is no document, it cannot be read or taken, or it has
// no such week.
void saveStoredWeek(const ProjectFile &project, qint64 number, const WeekData &week);

// The week's entry list, by position from 0, with the rules of core/day_entry.h. Each throws
// QuillmarkError, changing nothing, where its rule refuses (a full week, a position not in the list).
std::size_t entryCount(const WeekData &week);
DayEntryTexts entryTexts(const WeekData &week, std::size_t position);
bool weekIsFull(const WeekData &week);
// The latest date among the week's entries, as the stored dates read (readStatisticsDate); an
// invalid date when none reads as one.
QDate latestEntryDate(const WeekData &week);
void addDayEntry(WeekData &week, const DayEntryInput &input);
void replaceDayEntry(WeekData &week, std::size_t position, const DayEntryInput &input);
void removeDayEntry(WeekData &week, std::size_t position);

} // namespace quillmark
