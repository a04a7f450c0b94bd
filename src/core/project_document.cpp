/*
 * Turns a project's JSON document into the copies the pages edit, and merges their changes back
 * into it. One layer checks and alters JSON in memory; the file layer above it resolves a path,
 * reads, calls that layer and writes. Week list and settings saves read inside a lambda given to
 * saveRetryingWhenChanged and write with the version of the bytes they read, so a change lands on
 * what is stored and not on a page's older copy. In-memory changes finish their type checks before
 * the first assignment, or work on a separate copy, so an error leaves the input as it was.
 */
#include "core/project_document.h"

#include "core/display_path.h"

#include "core/calendar_date.h"
#include "core/delete_undo.h"
#include "core/errors.h"
#include "core/file_replace.h"
#include "core/json_file.h"
#include "core/json_read.h"
#include "core/project_settings.h"
#include "core/stored_version.h"
#include "core/workspace.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

namespace quillmark {

namespace {

const QString documentName = QStringLiteral("The project document");

QString weekName(std::size_t position)
{
    // Names a record by its place, not by its "week" value: position 0 gives "Week record 1".
    // Errors can thus point at a record whose number is missing or unreadable.
    return QStringLiteral("Week record %1").arg(position + 1);
}

// The position of the first week whose "week" equals `number`, if any.
std::optional<std::size_t> findWeekPosition(const nlohmann::ordered_json &document, qint64 number)
{
    const nlohmann::ordered_json *weeks = arrayMember(document, "weeks", documentName);
    if (!weeks)
        return std::nullopt;
    for (std::size_t i = 0; i < weeks->size(); ++i) {
        const nlohmann::ordered_json &week = (*weeks)[i];
        requireObject(week, weekName(i));
        // A record without a number is passed over here, whereas weekRows refuses the whole list
        // for it.
        if (!findMember(week, "week"))
            continue;
        // The search ends at the first match, so with duplicate numbers the earlier record wins,
        // and records after it are not checked.
        if (integerMember(week, "week", 0, weekName(i)) == number)
            return i;
    }
    return std::nullopt;
}

void requireWeekPosition(const nlohmann::ordered_json &weeks, int position)
{
    requireArray(weeks, QStringLiteral("The week list"));
    if (position < 0 || std::size_t(position) >= weeks.size())
        throw QuillmarkError(QStringLiteral("There is no week at position %1").arg(position));
}

} // namespace

nlohmann::ordered_json newProjectDocument(const QString &name)
{
    // ordered_json keeps insertion order, so the order of these assignments is the key order in
    // the file.
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    document["projectName"] = toJsonString(name);
    document["entries"] = nlohmann::ordered_json::array();
    return document;
}

std::optional<QString> createProjectDocument(const QString &name)
{
    const QString path = projectFilePath(name, CreateMode::CreateMissing);
    // Answers the common case early. The version passed to the write below is what covers a
    // document that appears after this check.
    if (fileExists(path))
        return std::nullopt;
    try {
        // Only where nothing stands at the moment of the rename: a document made meanwhile stays.
        writeJsonFile(path, newProjectDocument(name), FileVersion::of(std::nullopt));
    } catch (const ChangedDuringSaveError &) {
        // Losing that race gives the caller the same answer as a document that was there from the
        // start.
        return std::nullopt;
    }
    return path;
}

void deleteProjectDocument(const ProjectFile &project)
{
    removeFileIfExists(projectFilePath(project, CreateMode::CreateMissing));
}

nlohmann::ordered_json newWeekRecord(qint64 number)
{
    nlohmann::ordered_json week = nlohmann::ordered_json::object();
    week["week"] = number;
    week["title"] = "";
    week["weekSummary"] = "";
    week["entries"] = nlohmann::ordered_json::array();
    return week;
}

// loadProjectCopy leaves a member alone when the document lacks it, so these defaults are what a
// page shows for a document without weeks or settings.
ProjectCopy::ProjectCopy() : weeks(nlohmann::ordered_json::array()), settings(defaultSettingsRecord()) {}

std::optional<std::vector<WeekRow>> loadProjectCopy(const nlohmann::ordered_json &document, ProjectCopy &copy)
{
    // The temporary copy selects the moving overload, which may empty it; the caller's document
    // stays whole.
    return loadProjectCopy(nlohmann::ordered_json(document), copy);
}

std::optional<std::vector<WeekRow>> loadProjectCopy(nlohmann::ordered_json &&document, ProjectCopy &copy)
{
    // arrayMember returns a const pointer into `document`, which is itself not const here, so
    // casting the const away to move from it is allowed.
    auto *weeks = const_cast<nlohmann::ordered_json *>(arrayMember(document, "weeks", documentName));
    std::optional<std::vector<WeekRow>> rows;
    if (weeks)
        rows = weekRows(*weeks); // checks every week before anything is taken
    // This is the last check that can throw for a wrong type. It has to stay above the first
    // assignment to `copy`, or a bad "settings" would leave the copy half updated.
    auto *settings = const_cast<nlohmann::ordered_json *>(objectMember(document, "settings", documentName));
    copy.readyForSigning = reportReadyForSigning(document);
    // Moved, not copied: a large document is never held twice.
    if (weeks)
        copy.weeks = JsonValue(std::move(*weeks));
    if (settings)
        copy.settings = JsonValue(std::move(*settings));
    // No value means the document had no "weeks"; an empty vector means it had an empty list.
    return rows;
}

bool reportReadyForSigning(const nlohmann::ordered_json &document)
{
    if (!document.is_object())
        return false;
    const auto options = document.find("reportOptions");
    if (options == document.end() || !options->is_object())
        return false;
    const auto ready = options->find("readyForSigning");
    // The type test must come before get<bool>(), which throws for a value that is not a boolean.
    return ready != options->end() && ready->is_boolean() && ready->get<bool>();
}

void setReportReadyForSigning(nlohmann::ordered_json &document, bool ready)
{
    requireObject(document, documentName);
    auto options = document.find("reportOptions");
    // An existing record takes either value, including false. Without one, only true is written: a
    // "reportOptions" of 5 stays 5 when `ready` is false and becomes a new record when it is true.
    if (options != document.end() && options->is_object()) {
        (*options)["readyForSigning"] = ready;
        return;
    }
    // Absent, or of another type that no version of this program wrote.
    if (ready)
        document["reportOptions"] = nlohmann::ordered_json{{"readyForSigning", true}};
}

std::vector<WeekRow> weekRowsOrNone(const nlohmann::ordered_json &weeks)
{
    try {
        return weekRows(weeks);
    } catch (const std::exception &) {
        // The caller cannot tell this result from that of a valid but empty list.
        return {};
    }
}

std::vector<WeekRow> weekRows(const nlohmann::ordered_json &weeks)
{
    requireArray(weeks, QStringLiteral("The week list"));
    std::vector<WeekRow> rows;
    rows.reserve(weeks.size());
    for (std::size_t i = 0; i < weeks.size(); ++i) {
        const nlohmann::ordered_json &week = weeks[i];
        const QString where = weekName(i);
        if (!findMember(week, "week", where))
            throw QuillmarkError(QStringLiteral("%1 has no \"week\" number").arg(where));
        WeekRow row;
        row.number = integerMember(week, "week", 0, where);
        if (const nlohmann::ordered_json *entries = arrayMember(week, "entries", where))
            row.entryCount = int(entries->size());
        rows.push_back(row);
    }
    return rows;
}

void appendWeek(nlohmann::ordered_json &weeks)
{
    requireArray(weeks, QStringLiteral("The week list"));
    // The number comes from the length before the append, not from the last record: weeks numbered
    // 1, 2, 7 get a week 4.
    weeks.push_back(newWeekRecord(qint64(weeks.size()) + 1));
}

void removeWeek(nlohmann::ordered_json &weeks, int position)
{
    requireWeekPosition(weeks, position);
    // Erasing and renumbering are done on a copy because renumberWeeks throws when a record is not
    // an object; `weeks` is replaced only once both have worked. Removing position 1 from weeks 1,
    // 2, 3 leaves 1, 3, which become 1, 2.
    nlohmann::ordered_json rest = weeks;
    rest.erase(std::size_t(position));
    renumberWeeks(rest);
    weeks = std::move(rest);
}

void removeSeenWeek(nlohmann::ordered_json &weeks, int position, const std::vector<WeekRow> &seen)
{
    const std::vector<WeekRow> now = weekRows(weeks);
    // Only the numbers are compared, so a week whose entry count has changed since the rows were
    // shown still matches.
    const auto sameNumbers = [](const WeekRow &a, const WeekRow &b) {
        return a.number == b.number;
    };
    // With both ends given, std::equal also fails on different lengths: rows 1, 2, 3 seen against
    // 1, 2 now throws.
    if (!std::equal(now.begin(), now.end(), seen.begin(), seen.end(), sameNumbers)) {
        throw QuillmarkError(
            QStringLiteral("The weeks were changed by another program meanwhile: nothing was deleted"));
    }
    removeWeek(weeks, position);
}

void renumberWeeks(nlohmann::ordered_json &weeks)
{
    requireArray(weeks, QStringLiteral("The week list"));
    // Checks every record before the second loop writes any, so a bad record at the end cannot
    // leave the list partly renumbered.
    for (std::size_t i = 0; i < weeks.size(); ++i)
        requireObject(weeks[i], weekName(i));
    for (std::size_t i = 0; i < weeks.size(); ++i)
        weeks[i]["week"] = qint64(i) + 1;
}

nlohmann::ordered_json projectPageDocument(const QString &displayName, const nlohmann::ordered_json &weeks,
                                           const nlohmann::ordered_json &settings,
                                           const nlohmann::ordered_json *stored)
{
    nlohmann::ordered_json document =
        stored && stored->is_object() ? *stored : nlohmann::ordered_json::object();
    // A new project's empty entry list gives way to the weeks; one that holds anything is kept.
    if (const auto entries = document.find("entries");
        entries != document.end() && entries->is_array() && entries->empty())
        document.erase(entries);
    // Assigning through a key keeps a present member in its place and appends a missing one, so
    // the order of these three lines decides the layout of a document built from nothing.
    document["projectName"] = toJsonString(displayName);
    document["weeks"] = weeks;
    document["settings"] = settings;
    return document;
}

nlohmann::ordered_json projectPageDocument(const QString &displayName, const ProjectCopy &copy,
                                           const nlohmann::ordered_json *stored)
{
    return projectPageDocument(displayName, *copy.weeks, *copy.settings, stored);
}

void replaceSettings(nlohmann::ordered_json &document, const nlohmann::ordered_json &settings)
{
    // Needed because indexing a null value by key would silently turn it into an object.
    requireObject(document, documentName);
    document["settings"] = settings;
}

ProjectCopy mergeProjectChange(const nlohmann::ordered_json *stored, ProjectCopy copy,
                               const WeeksChange &change)
{
    // Stored members override the page's copy, which counts only for what the document lacks.
    // `stored` is const, so this takes the copying overload and leaves the document whole for
    // projectPageDocument afterwards.
    if (stored)
        loadProjectCopy(*stored, copy);
    change(copy.weeks.get());
    return copy;
}

WeeksChange appendWeekChange()
{
    return [](nlohmann::ordered_json &weeks) {
        appendWeek(weeks);
    };
}

WeeksChange removeSeenWeekChange(int position, std::vector<WeekRow> seen)
{
    // The position and rows are captured by value because the change runs after this function has
    // returned. removeSeenWeek only reads them, so the same change can be applied again.
    return [position, seen = std::move(seen)](nlohmann::ordered_json &weeks) {
        removeSeenWeek(weeks, position, seen);
    };
}

ProjectCopy saveProjectChange(const ProjectFile &project, const ProjectCopy &copy, const WeeksChange &change,
                              DeleteUndo *undo)
{
    const QString path = projectFilePath(project, CreateMode::CreateMissing);
    return saveRetryingWhenChanged([&] {
        const std::optional<QByteArray> bytes = readFileIfExists(path);
        std::optional<nlohmann::ordered_json> stored;
        // A document that cannot be parsed throws here, before anything is written.
        if (bytes)
            stored = parseJsonFileBytes(path, *bytes);
        ProjectCopy merged = mergeProjectChange(stored ? &*stored : nullptr, copy, change);
        const QByteArray text =
            documentText(projectPageDocument(project.displayName, merged, stored ? &*stored : nullptr));
        // The version is that of the bytes the merge was based on; when there was no file, it
        // stands for no file.
        writeFileAtomically(path, text, FileVersion::of(bytes), bytes);
        // Filled only after the write has succeeded. `bytes` is the content from before the
        // change, with no value when this save created the document, and the version is that of
        // the text just written.
        if (undo)
            *undo = DeleteUndo{path, bytes, FileVersion::of(text)};
        return merged;
    });
}

namespace {

// The document's settings record, when it holds one: what can be taken of a document whose weeks
// cannot.
const nlohmann::ordered_json *settingsRecordOf(const nlohmann::ordered_json &document)
{
    if (!document.is_object())
        return nullptr;
    const auto settings = document.find("settings");
    // Points into `document`, so it is valid only while that lives unchanged. Unlike objectMember,
    // a "settings" of another type gives null and no error, which suits the error handlers that
    // call this.
    return settings != document.end() && settings->is_object() ? &*settings : nullptr;
}

ProjectCopy takeProjectCopy(const nlohmann::ordered_json &document, ProjectCopy start)
{
    try {
        // On an error `start` is still untouched, so the handler below can put the settings into
        // it.
        loadProjectCopy(document, start);
    } catch (const std::exception &) {
        const nlohmann::ordered_json *settings = settingsRecordOf(document);
        if (!settings)
            throw;
        // Only the settings change: the weeks and the signing flag keep the values `start` came
        // with.
        start.settings.get() = *settings;
    }
    return start;
}

} // namespace

std::optional<ProjectCopy> readProjectCopy(const ProjectFile &project, ProjectCopy start)
{
    const auto document = readJsonFileIfExists(projectFilePath(project, CreateMode::CreateMissing));
    if (!document)
        return std::nullopt;
    return takeProjectCopy(*document, std::move(start));
}

ProjectRead readProjectCopyVersion(const ProjectFile &project, ProjectCopy start, const FileVersion &seen)
{
    const QString path = projectFilePath(project, CreateMode::CreateMissing);
    FileBeforeWrite found = readBeforeWrite(path, seen);
    ProjectRead read;
    // Set before any return, so the caller has a version to pass as `seen` next time, even when
    // there is no document or it is invalid.
    read.version = found.version;
    // An unknown `seen` cannot count as unchanged, so such a call goes on to read the document.
    if (seen.isKnown() && !found.changedElsewhere) {
        read.unchanged = true;
        return read;
    }
    if (!found.bytes)
        return read;
    read.path = path;
    nlohmann::ordered_json document;
    try {
        document = parseJsonFileBytes(path, *found.bytes); // its errors name the file
    } catch (const QuillmarkError &error) {
        // Reported in the result instead of thrown, so the caller also receives the version and
        // path.
        read.invalid = error.message();
        return read;
    }
    // The raw bytes are no longer needed once parsed; freeing them keeps a large file from being
    // held in both forms.
    found.bytes.reset();
    try {
        // Takes nothing unless all of it can be taken. The rows come with it, so that a page never
        // walks a large document's weeks on the window's thread.
        read.rows = loadProjectCopy(std::move(document), start);
        // `start` is given away only after the load succeeded; until then the handler below may
        // still need it.
        read.copy = std::move(start);
    } catch (const QuillmarkError &error) {
        // loadProjectCopy knows no path, so it is added here. It also moves nothing out before its
        // checks pass, so `document` is still whole for settingsRecordOf.
        read.invalid = QStringLiteral("%1: %2").arg(displayPath(path), error.message());
        if (const nlohmann::ordered_json *settings = settingsRecordOf(document)) {
            start.settings.get() = *settings;
            read.copy = std::move(start);
        }
    }
    return read;
}

bool saveProjectSettings(const ProjectFile &project, const ProjectSettings &settings)
{
    const QString path = projectFilePath(project, CreateMode::CreateMissing);
    return saveRetryingWhenChanged([&] {
        const std::optional<QByteArray> bytes = readFileIfExists(path);
        if (!bytes)
            return false;
        nlohmann::ordered_json document = parseJsonFileBytes(path, *bytes);
        // The dialog showed empty fields for a "settings" of another type than a record: what it
        // never showed is not replaced.
        const nlohmann::ordered_json *stored =
            document.is_object() ? objectMember(document, "settings", documentName) : nullptr;
        // The new record is complete before replaceSettings overwrites the member `stored` points
        // into. A document that is not an object leaves `stored` null and is refused by
        // replaceSettings.
        replaceSettings(document, stored ? withKeysReplaced(*stored, settingsRecord(settings))
                                         : settingsRecord(settings));
        writeJsonFile(path, document, FileVersion::of(bytes));
        return true;
    });
}

std::optional<JsonValue> saveProjectSettingsChange(const ProjectFile &project,
                                                   const nlohmann::ordered_json &seen,
                                                   const ProjectSettings &settings,
                                                   std::optional<bool> readyForSigning)
{
    const QString path = projectFilePath(project, CreateMode::CreateMissing);
    return saveRetryingWhenChanged([&]() -> std::optional<JsonValue> {
        const std::optional<QByteArray> bytes = readFileIfExists(path);
        if (!bytes)
            return std::nullopt;
        nlohmann::ordered_json document = parseJsonFileBytes(path, *bytes);
        const nlohmann::ordered_json *stored =
            document.is_object() ? objectMember(document, "settings", documentName) : nullptr;
        nlohmann::ordered_json record = settingsRecord(settings);
        // Three cases: no stored settings, where the dialog's record is written as it is; settings
        // changed since `seen`, where only the user's changes go in; and settings still as seen.
        // For the second, with seen a=1, b=2, dialog a=1, b=3 and stored a=9, b=2, the result is
        // a=9, b=3.
        if (stored && *stored != seen)
            record = applyChangedKeys(seen, record, *stored);
        else if (stored)
            record = withKeysReplaced(*stored, record);
        // Overwrites the member `stored` points into, so the old record must not be read through
        // it from here on.
        replaceSettings(document, record);
        if (readyForSigning)
            setReportReadyForSigning(document, *readyForSigning);
        writeJsonFile(path, document, FileVersion::of(bytes));
        // replaceSettings copied the record into the document, so it can be moved out once the
        // write is done.
        return JsonValue(std::move(record));
    });
}

void setCopySettings(ProjectCopy &copy, const ProjectSettings &settings)
{
    copy.settings.get() = settingsRecord(settings);
}

// An array rather than null, because storeWeekData refuses entries that are not an array.
WeekData::WeekData() : entries(nlohmann::ordered_json::array()) {}

const nlohmann::ordered_json *findWeek(const nlohmann::ordered_json &document, qint64 number)
{
    const std::optional<std::size_t> position = findWeekPosition(document, number);
    // The position was just found in this document, so neither at() can fail. The pointer is valid
    // only while the document is unchanged.
    return position ? &document.at("weeks").at(*position) : nullptr;
}

WeekData readWeekData(const nlohmann::ordered_json &document, qint64 number)
{
    WeekData data;
    const nlohmann::ordered_json *week = findWeek(document, number);
    if (!week)
        return data;
    // Errors here name the week by its number, not by its place as weekName does.
    const QString where = QStringLiteral("Week %1").arg(number);
    data.title = stringMember(*week, "title", QString(), where);
    data.summary = stringMember(*week, "weekSummary", QString(), where);
    if (const nlohmann::ordered_json *entries = arrayMember(*week, "entries", where))
        data.entries.get() = *entries;
    return data;
}

void storeWeekData(nlohmann::ordered_json &document, qint64 number, const WeekData &week)
{
    // This check and the search below come before the first assignment, so a refused week leaves
    // the record untouched.
    requireArray(*week.entries, QStringLiteral("The entry list"));
    const std::optional<std::size_t> position = findWeekPosition(document, number);
    if (!position)
        throw QuillmarkError(QStringLiteral("The project document has no week %1").arg(number));
    nlohmann::ordered_json &record = document.at("weeks").at(*position);
    record["title"] = toJsonString(week.title);
    record["weekSummary"] = toJsonString(week.summary);
    record["entries"] = *week.entries;
}

std::optional<WeekData> readStoredWeek(const ProjectFile &project, qint64 number)
{
    const std::optional<nlohmann::ordered_json> document =
        readJsonFileIfExists(projectFilePath(project, CreateMode::DontCreate));
    if (!document)
        return std::nullopt;
    return readWeekData(*document, number);
}

void saveStoredWeek(const ProjectFile &project, qint64 number, const WeekData &week)
{
    const QString path = projectFilePath(project, CreateMode::DontCreate);
    nlohmann::ordered_json document = readJsonFile(path);
    // Called only for its errors; the result is dropped. It gives an empty week when the number is
    // missing, so that case is left to storeWeekData on the next line.
    readWeekData(document, number);
    storeWeekData(document, number, week);
    writeJsonFile(path, document);
}

namespace {

// The entry list's index of `position`; throws when the list has no such entry.
int entryIndex(const WeekData &week, std::size_t position)
{
    // entryCount is 0 for entries that are not an array, so each position is refused then. The
    // range check also comes before the narrowing to int.
    if (position >= entryCount(week))
        throw QuillmarkError(QStringLiteral("There is no day entry at position %1").arg(position));
    return int(position);
}

} // namespace

std::size_t entryCount(const WeekData &week)
{
    return week.entries->is_array() ? week.entries->size() : 0;
}

DayEntryTexts entryTexts(const WeekData &week, std::size_t position)
{
    // entryIndex runs before at(), so a bad position gives its readable error and not the JSON
    // library's own.
    return dayEntryTexts(week.entries->at(std::size_t(entryIndex(week, position))));
}

QDate latestEntryDate(const WeekData &week)
{
    QDate latest;
    for (std::size_t i = 0; i < entryCount(week); ++i) {
        // Entries whose date does not read are skipped. 5 March, an unreadable date and 2 March
        // give 5 March; the isValid() test lets the first readable date in.
        const std::optional<QDate> date = readStatisticsDate(entryTexts(week, i).date);
        if (date && (!latest.isValid() || *date > latest))
            latest = *date;
    }
    return latest;
}

bool weekIsFull(const WeekData &week)
{
    // Calls the overload for a JSON list from core/day_entry.h, not itself; the three functions
    // below pass on to such overloads too.
    return weekIsFull(*week.entries);
}

void addDayEntry(WeekData &week, const DayEntryInput &input)
{
    addDayEntry(week.entries.get(), input);
}

void replaceDayEntry(WeekData &week, std::size_t position, const DayEntryInput &input)
{
    // entryIndex refuses a bad position before the list is handed over for changing.
    replaceDayEntry(week.entries.get(), entryIndex(week, position), input);
}

void removeDayEntry(WeekData &week, std::size_t position)
{
    removeDayEntry(week.entries.get(), entryIndex(week, position));
}

} // namespace quillmark
