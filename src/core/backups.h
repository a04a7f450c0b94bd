#pragma once

// Earlier versions of the user's documents (the project documents, "settings.json" and
// "streak.json"), kept while the settings' "Automated System Local Engine Backups" is on: before
// such a file is replaced or deleted, its bytes go to
// Quillmark/backups/<file name>/<yyyy-MM-dd_HH-mm-ss-zzz>.json (local time). Of each file the newest
// 50 are kept, and the last of each day for 90 days; older ones are deleted.
//
// The backup is made on the same write path as every save: one that cannot be written stops the
// change that needed it (FileWriteError), so nothing is ever replaced without its earlier version.

#include "core/workspace.h"

#include <QByteArray>
#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>

namespace quillmark {

inline constexpr int newestBackupsKept = 50;
inline constexpr int dailyBackupDays = 90;

// Quillmark/backups.
QString backupsDirectory(CreateMode mode);

// Whether `path` is a document whose earlier versions are kept: a ".json" file directly in the
// projects folder, or "settings.json" or "streak.json" in the system folder.
bool isBackedUpDocument(const QString &path);

// Keeps the current bytes of `path` as a backup (file work) when it is such a document, it is
// there, and the setting is on; then deletes the backups of it that are no longer kept. Throws
// FileWriteError when the backup cannot be written.
void keepBackupOf(const QString &path);
// The same with the bytes the caller has just read at `path` (nothing when no file was there), so
// that the file is not read again.
void keepBackupOf(const QString &path, const std::optional<QByteArray> &current);

struct Backup
{
    QString path;   // the backup file
    QDateTime made; // when, in local time (from its name)
    bool operator==(const Backup &) const = default;
};

// The backups of the document named `fileName` ("Site_Visit.json"), newest first.
QList<Backup> backupsOf(const QString &fileName);

// What a backup of a project document holds, for the list to restore from.
struct BackupSummary
{
    Backup backup;
    bool readable = false; // a project document that could be read
    qint64 weeks = 0;
    qint64 entries = 0;
    double hours = 0; // of the entries whose hours are numbers
};

// The backups of the project document `fileName`, newest first, each with what it holds (file work).
QList<BackupSummary> projectBackupSummaries(const QString &fileName);

// The names of documents that have backups but are not there any more (deleted projects), in the
// order of their names.
QStringList deletedProjectsWithBackups();

// Puts the newest backup of the deleted project document `fileName` back into the projects folder
// (file work). Throws ChangedDuringSaveError, writing nothing, when a document of that name is there
// now, and QuillmarkError when it has no backup.
void restoreDeletedProject(const QString &fileName);

// Which of the backups made at `newestFirst` are kept at `now`: the first newestBackupsKept, and the
// newest of each day of the last dailyBackupDays days.
QList<bool> backupsKept(const QList<QDateTime> &newestFirst, const QDateTime &now);

// Puts `backup` back as the document at `documentPath` (file work): what stands there now is kept
// as a backup first (whatever the setting says), then the document is replaced whole by the
// backup's bytes. Throws FileWriteError or QuillmarkError when it cannot, changing nothing.
void restoreBackup(const Backup &backup, const QString &documentPath);

} // namespace quillmark
