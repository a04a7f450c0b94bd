#pragma once

// The eleven application settings kept in "settings.json" in the system folder, the settings page's
// file work (loading them, saving them, purging the streak history), and how the parts of the
// application that act on a setting read it when they act.

#include <QList>
#include <QString>
#include <QStringList>
#include <nlohmann/json_fwd.hpp>

#include "core/stored_version.h"

namespace quillmark {

// The members are in the order in which the keys are read and written. The defaults are those of
// a settings page just created; "customExportPath" is the one that differs when there is no file
// (see loadApplicationSettings).
struct ApplicationSettings
{
    QString username = QStringLiteral("Developer");
    QString email = defaultEmail();
    qint64 weeklyHoursGoal = 40;
    bool enableOvertimeTracking = true;
    bool autoMarkWeekendAttendance = false;
    QString defaultExportFormat = QStringLiteral("JSON");
    bool includeEmptyWeeksInReports = false;
    QString customExportPath;
    bool launchOnSystemStartup = false;
    bool enableDesktopNotifications = true;
    bool automaticLocalBackup = true;

    // A plainly made-up address on a domain reserved for examples.
    static QString defaultEmail() { return QStringLiteral("developer@example.com"); }

    bool operator==(const ApplicationSettings &) const = default;
};

// The choices the settings page offers. A file may hold other values; they are kept as they are.
const QList<qint64> &weeklyHoursGoalChoices(); // 20, 30, 40, 50, 60
const QStringList &exportFormatChoices();      // "JSON", "CSV", "PDF"

// The settings as the parts of the application that act on them read them, when they act (file
// work): what the file holds, and each value it cannot give at its default (no file, a file that
// cannot be read or is not JSON, a value of another type and those after it). Never throws, writes
// no diagnostic line and creates nothing.
ApplicationSettings actingApplicationSettings();
// The folder reports and exports go to: "customExportPath" as typed (a leading "~" is the home
// folder), or the exports folder when it is empty or blank.
QString reportFolderPath(const ApplicationSettings &settings);
// The same folder, made when it is missing (file work). Throws QuillmarkError, making nothing, when
// the setting is not a full path, and when the folder cannot be made.
QString outputFolder(const ApplicationSettings &settings);

// Sets `settings` from a decoded settings file, key by key in the order of the members: a key that
// is absent or null gives the default of a file without it (an empty "customExportPath"). Throws
// QuillmarkError at the first value of the wrong type (an integer is required for
// "weeklyHoursGoal", true or false for the switches, a string for the texts) or when the document
// is not an object; the members set before the fault keep their new values, the rest are unchanged.
// Keys other than the eleven are ignored.
void readApplicationSettings(const nlohmann::ordered_json &document, ApplicationSettings &settings);

// The settings file's object: the eleven keys in order, the texts exactly as held (not trimmed).
nlohmann::ordered_json applicationSettingsRecord(const ApplicationSettings &settings);

// What loading found: the settings to show, and the error that stopped it (empty when none).
struct ApplicationSettingsLoad
{
    ApplicationSettings settings;
    QString error;
    // The file is there but could not be read (FileReadError): the settings shown are not what it
    // holds, and saving them would replace it with defaults.
    bool unreadable = false;
    // The file was read but is not settings whole (not JSON, a value of another type): the settings
    // hold what came before the fault, and the file must never be saved over.
    bool invalid = false;
    // The settings file's path (empty when the documents folder is unknown).
    QString path;
    // The file as read (absent when there was none), for the check before the next save.
    FileVersion version;
};

// Loads the settings as the settings page does when it is created (file work: run it on the file
// queue). Creates the system folder when it is missing, never the file. Never throws:
// - no file: the defaults, with "customExportPath" set to the exports folder's path text;
// - the path cannot be formed or the file cannot be read: the defaults (with `unreadable` set when
//   the file is there but could not be read);
// - not JSON, or a value of the wrong type: `invalid`, the values before the fault from the file and
//   the defaults from it on, and `error` naming the file, the fault and its place.
// A failure also writes the diagnostic line "Error reading engine settings: " and the error.
// With `seen`, a file that is still that version is not read again: the load then holds only the
// version (and writes no diagnostic line).
ApplicationSettingsLoad loadApplicationSettings(const std::optional<FileVersion> &seen = std::nullopt);

// Writes all eleven settings over "settings.json", creating the system folder when it is missing.
// Never throws: when the path cannot be formed or the write fails, it writes the diagnostic line
// "Error writing engine settings: " and the error, leaves the file as it was and returns false.
bool saveApplicationSettings(const ApplicationSettings &settings);

// What the settings page's save wrote.
struct ApplicationSettingsSave
{
    bool saved = false;            // false when the write failed (said in a diagnostic line)
    ApplicationSettings settings;  // the settings as written
    FileVersion version;           // the file as written
    bool changedElsewhere = false; // the file was not `seenVersion` any more
    QString error;                 // why the write failed, when it did
    // Why the start-up entry could not be set to the saved "launchOnSystemStartup" (the settings
    // were saved all the same).
    QString autostartError;
};

// The settings page's save (file work). Writes `mine` when the file is still `seenVersion` (what the
// page last read or wrote, whose settings were `seen`). When another program changed it meanwhile,
// the settings the user changed (those where mine differs from seen) are set in the settings as
// stored now, the others keep the stored values, and that is written. Keys other than the eleven
// keep their values and places. Throws ChangedElsewhereError, writing nothing, when the other program
// changed one of the user's settings too, or the new file cannot be read as settings. Any other
// failure writes the diagnostic line "Error writing engine settings: " and the error, gives `saved`
// false and says why in `error`.
ApplicationSettingsSave saveApplicationSettingsChange(const ApplicationSettings &seen,
                                                      const ApplicationSettings &mine,
                                                      const FileVersion &seenVersion);

// The same, then the start-up entry set to the "launchOnSystemStartup" saved (for `program`); it is
// kept apart from the file, whose save stands whatever becomes of the entry (autostartError).
ApplicationSettingsSave saveApplicationSettingsAndStartup(const ApplicationSettings &seen,
                                                          const ApplicationSettings &mine,
                                                          const FileVersion &seenVersion,
                                                          const QString &program);

// `onto` with every setting the user changed (where mine differs from seen) set to mine's value: what
// the settings page shows after a refused save, the new file with the user's edits still on it.
ApplicationSettings keepChangedSettings(const ApplicationSettings &seen, const ApplicationSettings &mine,
                                        ApplicationSettings onto);

// Deletes the streak history ("streak.json" in the system folder) if there is one; creates no
// folder. Says whether a file was deleted. Never throws: when the documents folder cannot be
// determined or the file cannot be deleted, it writes the diagnostic line
// "Error purging data payload: " and the error, and gives the error.
struct StreakPurge
{
    bool deleted = false;
    QString error; // empty when nothing failed
};
StreakPurge purgeStreakHistory();

} // namespace quillmark
