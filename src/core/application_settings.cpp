/*
 * Reads, writes and merges the user's settings, and finds the folder that reports go to. The JSON
 * record is the common form: readApplicationSettings turns it into the struct,
 * applicationSettingsRecord turns it back, and merging compares two records key by key. A page
 * loads settings together with a FileVersion and hands that version back when saving, which is how
 * a change made elsewhere in between is noticed. Failures mostly come back as text in the result,
 * but ChangedElsewhereError and the errors of outputFolder reach the caller.
 */
#include "core/application_settings.h"

#include <QDir>
#include <QFileInfo>

#include "core/autostart.h"
#include "core/diagnostics.h"
#include "core/display_path.h"
#include "core/errors.h"
#include "core/file_replace.h"
#include "core/json_file.h"
#include "core/json_read.h"
#include "core/workspace.h"

#include <nlohmann/json.hpp>

namespace quillmark {

namespace {

// A switch's value: `fallback` when absent or null, true or false otherwise.
bool booleanMember(const nlohmann::ordered_json &object, const char *key, bool fallback)
{
    const nlohmann::ordered_json *member = findMember(object, key);
    if (!member)
        return fallback;
    // Nothing is converted: the number 1 or the string "true" is refused, and the exception stops
    // the reading at this key.
    if (!member->is_boolean()) {
        throw QuillmarkError(QStringLiteral("\"%1\" is %2, expected true or false")
                                 .arg(QString::fromUtf8(key), jsonTypeName(*member)));
    }
    return member->get<bool>();
}

} // namespace

// The list is built on the first call and lives until exit, so the reference stays valid.
// readApplicationSettings does not consult it, so a goal outside the list is not refused there.
const QList<qint64> &weeklyHoursGoalChoices()
{
    static const QList<qint64> choices = {20, 30, 40, 50, 60};
    return choices;
}

const QStringList &exportFormatChoices()
{
    static const QStringList choices = {QStringLiteral("JSON"), QStringLiteral("CSV"), QStringLiteral("PDF")};
    return choices;
}

// May throw halfway. If enableOvertimeTracking holds "yes", the username, email and goal have
// already come from the document, while the other eight fields keep what the caller passed in. An
// absent or null switch is set to its default, not left at the caller's value.
void readApplicationSettings(const nlohmann::ordered_json &document, ApplicationSettings &settings)
{
    requireObject(document, QStringLiteral("The settings file"));
    // One key at a time, in the file's documented order, so that a fault leaves the keys before it
    // set from the file and the rest as they were.
    const ApplicationSettings defaults;
    settings.username = stringMember(document, "username", defaults.username);
    settings.email = stringMember(document, "email", defaults.email);
    settings.weeklyHoursGoal = integerMember(document, "weeklyHoursGoal", defaults.weeklyHoursGoal);
    settings.enableOvertimeTracking =
        booleanMember(document, "enableOvertimeTracking", defaults.enableOvertimeTracking);
    settings.autoMarkWeekendAttendance =
        booleanMember(document, "autoMarkWeekendAttendance", defaults.autoMarkWeekendAttendance);
    settings.defaultExportFormat =
        stringMember(document, "defaultExportFormat", defaults.defaultExportFormat);
    settings.includeEmptyWeeksInReports =
        booleanMember(document, "includeEmptyWeeksInReports", defaults.includeEmptyWeeksInReports);
    settings.customExportPath = stringMember(document, "customExportPath", QString());
    settings.launchOnSystemStartup =
        booleanMember(document, "launchOnSystemStartup", defaults.launchOnSystemStartup);
    settings.enableDesktopNotifications =
        booleanMember(document, "enableDesktopNotifications", defaults.enableDesktopNotifications);
    settings.automaticLocalBackup =
        booleanMember(document, "automaticLocalBackup", defaults.automaticLocalBackup);
}

// The key names must match those in readApplicationSettings, since merges pass through both: a
// field missing from either one would lose its value on the way.
nlohmann::ordered_json applicationSettingsRecord(const ApplicationSettings &settings)
{
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    record["username"] = toJsonString(settings.username);
    record["email"] = toJsonString(settings.email);
    record["weeklyHoursGoal"] = std::int64_t(settings.weeklyHoursGoal);
    record["enableOvertimeTracking"] = settings.enableOvertimeTracking;
    record["autoMarkWeekendAttendance"] = settings.autoMarkWeekendAttendance;
    record["defaultExportFormat"] = toJsonString(settings.defaultExportFormat);
    record["includeEmptyWeeksInReports"] = settings.includeEmptyWeeksInReports;
    record["customExportPath"] = toJsonString(settings.customExportPath);
    record["launchOnSystemStartup"] = settings.launchOnSystemStartup;
    record["enableDesktopNotifications"] = settings.enableDesktopNotifications;
    record["automaticLocalBackup"] = settings.automaticLocalBackup;
    return record;
}

// Three kinds of failure are told apart: `unreadable` when the bytes could not be had, `invalid`
// when they were read but make no sense, and `error` alone for anything else, such as a failure to
// find the path.
ApplicationSettingsLoad loadApplicationSettings(const std::optional<FileVersion> &seen)
{
    ApplicationSettingsLoad load;
    try {
        const QString path = settingsFilePath(CreateMode::CreateMissing);
        load.path = path;
        const std::optional<QByteArray> bytes = readFileIfExists(path);
        load.version = FileVersion::of(bytes);
        // The file is as the caller last saw it, so parsing is skipped. load.settings then holds
        // plain defaults, not the file's values; the caller must compare the versions before using
        // it.
        if (seen && load.version == *seen)
            return load;
        if (!bytes) {
            // Only a missing file gets the default export path filled in; a file without that key
            // leaves it empty, which reportFolderPath also resolves to a default folder.
            load.settings.customExportPath = defaultExportPathText();
            return load;
        }
        try {
            readApplicationSettings(parseJsonFileBytes(path, *bytes), load.settings);
        } catch (const FileReadError &) {
            // Passed on to the outer handler, so that a read failure is marked unreadable and not
            // invalid.
            throw;
        } catch (const std::exception &error) {
            // Not JSON, or a value of another type: what follows the fault is unknown, and a save
            // would write defaults over the user's values.
            load.invalid = true;
            const QString reason = errorMessage(error);
            // Some messages already begin with the path; it is put in front only of the others.
            load.error = reason.startsWith(displayPath(path))
                             ? reason
                             : QStringLiteral("%1: %2").arg(displayPath(path), reason);
            diagnostic(QStringLiteral("Error reading engine settings: ") + load.error);
        }
    } catch (const FileReadError &error) {
        load.error = errorMessage(error);
        load.unreadable = true;
        diagnostic(QStringLiteral("Error reading engine settings: ") + load.error);
    } catch (const std::exception &error) {
        load.error = errorMessage(error);
        diagnostic(QStringLiteral("Error reading engine settings: ") + load.error);
    }
    return load;
}

// For code that acts on the settings and needs an answer whatever the file's state: it reports no
// error and asks for the path without creating anything.
ApplicationSettings actingApplicationSettings()
{
    ApplicationSettings settings;
    try {
        const QString path = settingsFilePath(CreateMode::DontCreate);
        if (const std::optional<QByteArray> bytes = readFileIfExists(path))
            readApplicationSettings(parseJsonFileBytes(path, *bytes), settings);
    } catch (const std::exception &) {
        // What was read before the fault stands; the rest keeps its defaults.
    }
    return settings;
}

QString reportFolderPath(const ApplicationSettings &settings)
{
    if (settings.customExportPath.trimmed().isEmpty())
        return exportsDirectory(CreateMode::DontCreate);
    QString path = QDir::fromNativeSeparators(settings.customExportPath);
    // "~/Reports" loses its first character and becomes the home path plus "/Reports".
    // "~ann/Reports" is left alone, stays relative, and is therefore refused by outputFolder.
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    return QDir::cleanPath(path);
}

QString outputFolder(const ApplicationSettings &settings)
{
    const QString folder = reportFolderPath(settings);
    // A relative folder would depend on the directory the process happens to run in. The message
    // quotes the setting as the user typed it, not the cleaned path.
    if (!QDir::isAbsolutePath(folder))
        throw QuillmarkError(
            QStringLiteral("The output folder \"%1\" in the settings is not a full path (one that "
                           "starts at a drive or at /)")
                .arg(settings.customExportPath));
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        throw QuillmarkError(QStringLiteral("The output folder %1 cannot be made").arg(displayPath(folder)));
    return folder;
}

// Nothing of the stored file is read or merged here; saveApplicationSettingsChange is the one that
// keeps changes made elsewhere.
bool saveApplicationSettings(const ApplicationSettings &settings)
{
    try {
        writeJsonFile(settingsFilePath(CreateMode::CreateMissing), applicationSettingsRecord(settings));
        return true;
    } catch (const std::exception &error) {
        diagnostic(QStringLiteral("Error writing engine settings: ") + errorMessage(error));
        return false;
    }
}

ApplicationSettingsSave saveApplicationSettingsChange(const ApplicationSettings &seen,
                                                      const ApplicationSettings &mine,
                                                      const FileVersion &seenVersion)
{
    try {
        const QString path = settingsFilePath(CreateMode::CreateMissing);
        // The attempt may run more than once, so its result and document are local and each pass
        // starts again from `mine` and a fresh read.
        return saveRetryingWhenChanged([&] {
            ApplicationSettingsSave save;
            save.settings = mine;
            const FileBeforeWrite found = readBeforeWrite(path, seenVersion);
            save.changedElsewhere = found.changedElsewhere;
            // The file as stored: keys other than the eleven are kept in their places.
            nlohmann::ordered_json document = nlohmann::ordered_json::object();
            // Without a file the document stays an empty object, and the save writes just the
            // known settings.
            if (found.bytes) {
                try {
                    document = parseJsonText(*found.bytes);
                    ApplicationSettings stored;
                    // Runs even when the version is unchanged, because it also checks the stored
                    // values: one of the wrong type stops the save before anything is written.
                    readApplicationSettings(document, stored);
                    if (found.changedElsewhere) {
                        // Without this merge save.settings would remain `mine` in full, and
                        // writing it would undo what the other writer changed.
                        const nlohmann::ordered_json merged =
                            applyChangedKeys(applicationSettingsRecord(seen), applicationSettingsRecord(mine),
                                             applicationSettingsRecord(stored));
                        readApplicationSettings(merged, save.settings);
                    }
                } catch (const ChangedElsewhereError &) {
                    throw;
                } catch (const std::exception &error) {
                    // A file the page read whole has become one it cannot read: never written over.
                    throw ChangedElsewhereError(errorMessage(error));
                }
            }
            const QByteArray text =
                documentText(withKeysReplaced(std::move(document), applicationSettingsRecord(save.settings)));
            writeFileAtomically(path, text, found.version, found.bytes);
            // Taken from the bytes just written, so the caller can pass it as seenVersion in its
            // next save.
            save.version = FileVersion::of(text);
            save.saved = true;
            return save;
        });
    } catch (const ChangedElsewhereError &) {
        // A conflict goes to the caller as an exception, since it needs a decision; other failures
        // return with `saved` false and the user's own values still in `settings`.
        throw;
    } catch (const std::exception &error) {
        ApplicationSettingsSave save;
        save.settings = mine;
        save.error = errorMessage(error);
        diagnostic(QStringLiteral("Error writing engine settings: ") + save.error);
        return save;
    }
}

ApplicationSettingsSave saveApplicationSettingsAndStartup(const ApplicationSettings &seen,
                                                          const ApplicationSettings &mine,
                                                          const FileVersion &seenVersion,
                                                          const QString &program)
{
    ApplicationSettingsSave saved = saveApplicationSettingsChange(seen, mine, seenVersion);
    if (saved.saved) {
        try {
            // Uses the settings as saved, which after a merge may differ from `mine`. A failure
            // here leaves `saved` true, because the file has already been written.
            setLaunchOnStartup(saved.settings.launchOnSystemStartup, program);
        } catch (const std::exception &error) {
            saved.autostartError = errorMessage(error);
        }
    }
    return saved;
}

// Lays the user's edits over another set of settings. With a goal of 40 in `seen`, 50 in `mine`
// and 30 in `onto`, the result is 50; an email equal in `seen` and `mine` keeps the value from
// `onto`. Where both sides changed a key, `mine` wins.
ApplicationSettings keepChangedSettings(const ApplicationSettings &seen, const ApplicationSettings &mine,
                                        ApplicationSettings onto)
{
    const nlohmann::ordered_json before = applicationSettingsRecord(seen);
    nlohmann::ordered_json result = applicationSettingsRecord(onto);
    const nlohmann::ordered_json changed = applicationSettingsRecord(mine);
    for (const auto &[key, value] : changed.items()) {
        if (before.at(key) != value)
            result[key] = value;
    }
    readApplicationSettings(result, onto);
    return onto;
}

// Does not throw for a failed removal: the reason is returned in `error` and also logged.
StreakPurge purgeStreakHistory()
{
    StreakPurge purge;
    try {
        purge.deleted = removeFileIfExists(streakFilePath(CreateMode::DontCreate));
    } catch (const std::exception &error) {
        purge.error = errorMessage(error);
        diagnostic(QStringLiteral("Error purging data payload: ") + purge.error);
    }
    return purge;
}

} // namespace quillmark
