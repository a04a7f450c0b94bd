/*
 * Keeps earlier versions of project documents, the settings and the streak history, and brings
 * them back. Each document has its own folder under the backups folder, named after its file, with
 * one time-stamped copy per version; the names alone carry the times, so there is no index to keep
 * in step. Both keepBackupOf overloads lead to keep(), which stores a copy and then deletes those
 * that backupsKept turns down. To be of use they must run before the document is overwritten. The
 * listing and restoring functions all find the copies through backupsOf.
 */
#include "core/backups.h"

#include "core/application_settings.h"
#include "core/clock.h"
#include "core/display_path.h"
#include "core/errors.h"
#include "core/file_replace.h"
#include "core/json_file.h"
#include "core/json_read.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace quillmark {

namespace {

// Each field has a fixed width, so a stamp is as long as this format, 23 characters; madeAt relies
// on that to cut it from a name. It has no colons, which Windows does not allow in file names.
const QString stampFormat = QStringLiteral("yyyy-MM-dd_HH-mm-ss-zzz");

// Compares the cleaned path texts only: "a/./b" equals "a/b", but symbolic links are not followed
// and letter case counts.
bool sameFolder(const QString &a, const QString &b)
{
    return QDir::cleanPath(a) == QDir::cleanPath(b);
}

// When a backup was made, read from its name ("2026-12-07_17-05-09-120.json", or with "-2" after
// the stamp when two were made in the same millisecond); nothing for another name.
std::optional<QDateTime> madeAt(const QString &fileName)
{
    // The shortest accepted name is the 23-character stamp plus the 5 of ".json". What stands
    // between them, such as "-2", is not looked at.
    if (!fileName.endsWith(QLatin1String(".json")) || fileName.size() < stampFormat.size() + 5)
        return std::nullopt;
    const QDateTime local = QDateTime::fromString(fileName.left(stampFormat.size()), stampFormat);
    if (!local.isValid())
        return std::nullopt;
    return Clock::localDateTime(local.date(), local.time());
}

// The folder carries the document's full name, extension included, as in
// backups/settings.json/2026-12-07_17-05-09-120.json.
QString folderOf(const QString &fileName, CreateMode mode)
{
    return backupsDirectory(mode) + QLatin1Char('/') + fileName;
}

// Stores the bytes as a new backup of the document at this path, then thins out the older ones. It
// throws when the copy cannot be stored, so a caller that keeps first and writes afterwards stops
// with the document untouched.
void keep(const QString &path, const QByteArray &bytes)
{
    const QString fileName = QFileInfo(path).fileName();
    const QString root = backupsDirectory(CreateMode::DontCreate);
    const QString folder = folderOf(fileName, CreateMode::DontCreate);
    // A backup that fails leaves no folder it made behind: a failed save changes nothing.
    const bool hadRoot = QFileInfo(root).isDir();
    const bool hadFolder = QFileInfo(folder).isDir();
    // rmdir removes only empty folders, so nothing stored is lost here. The inner folder goes
    // first, as the root is not empty while it stands.
    const auto undoFolders = [&] {
        if (!hadFolder)
            QDir().rmdir(folder);
        if (!hadRoot)
            QDir().rmdir(root);
    };
    if (!hadFolder && !QDir().mkpath(folder)) {
        undoFolders();
        throw FileWriteError(
            WriteProblem::Other,
            QStringLiteral("Cannot keep the earlier version of %1: the folder %2 cannot be made")
                .arg(displayPath(path), displayPath(folder)));
    }
    // The stamp is taken once so that the numbered names below share it: a second backup in the
    // same millisecond gets "-2", a third "-3".
    const QString stamp = Clock::now().toString(stampFormat);
    QString backup = folder + QLatin1Char('/') + stamp + QStringLiteral(".json");
    for (int number = 2; QFileInfo::exists(backup) && number < 1000; ++number)
        backup = folder + QLatin1Char('/') + stamp + QStringLiteral("-%1.json").arg(number);
    try {
        replaceFile(backup, bytes);
    } catch (const FileWriteError &error) {
        // The problem kind is carried over, so callers can still tell failures apart, while the
        // message now says that it was the backup that failed.
        undoFolders();
        throw FileWriteError(error.problem(), QStringLiteral("Cannot keep the earlier version of %1: %2")
                                                  .arg(displayPath(path), error.message()));
    } catch (...) {
        undoFolders();
        throw;
    }
    // The backups no longer kept go; one that will not go is tried again at the next backup.
    const QList<Backup> all = backupsOf(fileName);
    // The list was read after the new copy was written, so that copy counts too. It is newest
    // first, as backupsKept requires, and the answers match it index by index.
    QList<QDateTime> times;
    for (const Backup &each : all)
        times << each.made;
    const QList<bool> kept = backupsKept(times, Clock::now());
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (!kept.at(i))
            QFile::remove(all.at(i).path);
    }
}

} // namespace

// With DontCreate this function only forms the path. The result of mkpath is not reported, so a
// caller notices a missing folder only when using it.
QString backupsDirectory(CreateMode mode)
{
    const QString path = workspaceDirectory(mode) + QStringLiteral("/backups");
    if (mode == CreateMode::CreateMissing)
        QDir().mkpath(path);
    return path;
}

// Only files directly in the projects folder, or the two named ones in the system folder, qualify;
// subfolders do not.
bool isBackedUpDocument(const QString &path)
{
    try {
        const QFileInfo info(path);
        const QString folder = info.absolutePath();
        if (sameFolder(folder, projectsDirectory(CreateMode::DontCreate)))
            return info.fileName().endsWith(QLatin1String(".json"));
        if (sameFolder(folder, systemDirectory(CreateMode::DontCreate)))
            return info.fileName() == QLatin1String("settings.json") ||
                   info.fileName() == QLatin1String("streak.json");
    } catch (const std::exception &) {
        // No documents folder: nothing of it to keep.
    }
    return false;
}

// The switch is read from the settings file at the moment of the call. When "settings.json" itself
// is about to be saved, the stored value therefore decides, not the new one. An absent or empty
// file leaves nothing to keep.
void keepBackupOf(const QString &path)
{
    if (!isBackedUpDocument(path) || !actingApplicationSettings().automaticLocalBackup)
        return;
    const std::optional<QByteArray> bytes = readFileIfExists(path);
    if (bytes && !bytes->isEmpty())
        keep(path, *bytes);
}

// For a caller that has already read the document: the bytes it holds are kept without a second
// read. The settings file is read last, only when the other tests pass.
void keepBackupOf(const QString &path, const std::optional<QByteArray> &current)
{
    if (!current || current->isEmpty() || !isBackedUpDocument(path) ||
        !actingApplicationSettings().automaticLocalBackup)
        return;
    keep(path, *current);
}

// Files whose names madeAt cannot read are left out, which also means that keep() never deletes
// them.
QList<Backup> backupsOf(const QString &fileName)
{
    QList<Backup> backups;
    const QDir folder(folderOf(fileName, CreateMode::DontCreate));
    for (const QString &name : folder.entryList(QDir::Files)) {
        if (const std::optional<QDateTime> made = madeAt(name))
            backups << Backup{folder.filePath(name), *made};
    }
    // Newest first is a promise to the callers: backupsKept depends on it, and
    // restoreDeletedProject takes the first element.
    std::sort(backups.begin(), backups.end(), [](const Backup &a, const Backup &b) {
        return a.made != b.made ? a.made > b.made : a.path > b.path;
    });
    return backups;
}

QList<BackupSummary> projectBackupSummaries(const QString &fileName)
{
    QList<BackupSummary> summaries;
    for (const Backup &backup : backupsOf(fileName)) {
        BackupSummary summary;
        summary.backup = backup;
        // The try stands inside the loop so that one damaged backup does not hide the others.
        try {
            const std::optional<nlohmann::ordered_json> document = readJsonFileIfExists(backup.path);
            if (document && document->is_object()) {
                summary.readable = true;
                const nlohmann::ordered_json &weeks = arrayMemberOrEmpty(*document, "weeks");
                summary.weeks = qint64(weeks.size());
                for (const nlohmann::ordered_json &week : weeks) {
                    const nlohmann::ordered_json &entries = arrayMemberOrEmpty(week, "entries");
                    summary.entries += qint64(entries.size());
                    for (const nlohmann::ordered_json &entry : entries) {
                        const nlohmann::ordered_json &hours = memberOrNull(entry, "hours");
                        // Hours that are not a number add nothing to the sum, though the entry is
                        // still counted; get<double> would throw on a text.
                        if (hours.is_number())
                            summary.hours += hours.get<double>();
                    }
                }
            }
        } catch (const std::exception &) {
            // Listed all the same, as a version that cannot be read.
        }
        summaries << summary;
    }
    return summaries;
}

// Lists, in name order, the project files that are gone but have at least one recognised backup.
// On a failure it gives the names gathered so far.
QStringList deletedProjectsWithBackups()
{
    QStringList names;
    try {
        const QString projects = projectsDirectory(CreateMode::DontCreate);
        const QDir folder(backupsDirectory(CreateMode::DontCreate));
        for (const QString &name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            // The settings and the streak history have their backup folders beside those of the
            // projects and are not projects.
            if (name == QLatin1String("settings.json") || name == QLatin1String("streak.json") ||
                !name.endsWith(QLatin1String(".json")))
                continue;
            if (!QFileInfo::exists(projects + QLatin1Char('/') + name) && !backupsOf(name).isEmpty())
                names << name;
        }
    } catch (const std::exception &) {
    }
    return names;
}

// Writes the newest backup's bytes back under the same file name. The backup itself stays where it
// is.
void restoreDeletedProject(const QString &fileName)
{
    const QList<Backup> backups = backupsOf(fileName);
    if (backups.isEmpty())
        throw QuillmarkError(QStringLiteral("No earlier version of %1 is kept").arg(fileName));
    const std::optional<QByteArray> bytes = readFileIfExists(backups.first().path);
    // The file can vanish between the listing and the read.
    if (!bytes)
        throw QuillmarkError(QStringLiteral("The earlier version %1 is not there any more")
                                 .arg(displayPath(backups.first().path)));
    // Only where no document of that name stands now: a project made since is never replaced.
    replaceFile(projectsDirectory(CreateMode::CreateMissing) + QLatin1Char('/') + fileName, *bytes,
                FileVersion::of(std::nullopt));
}

// Keeps the first newestBackupsKept backups whatever their age, plus the newest of each day within
// the last dailyBackupDays days. The input must be newest first, because the first backup met for
// a day is taken as that day's newest.
QList<bool> backupsKept(const QList<QDateTime> &newestFirst, const QDateTime &now)
{
    QList<bool> kept;
    QSet<QDate> days;
    // Today is one of the days, hence the minus one: if dailyBackupDays were 7, a now on 10 May
    // would give 4 May.
    const QDate oldestDay = now.date().addDays(-(dailyBackupDays - 1));
    for (qsizetype i = 0; i < newestFirst.size(); ++i) {
        const QDate day = newestFirst.at(i).date();
        const bool newestOfItsDay = !days.contains(day);
        // The day is noted even when the backup is kept by count alone, so an older one of that
        // day does not pass as its newest.
        days.insert(day);
        kept << (i < newestBackupsKept || (newestOfItsDay && day >= oldestDay));
    }
    return kept;
}

void restoreBackup(const Backup &backup, const QString &documentPath)
{
    // The bytes must be read before keep() runs: its thinning may delete this very backup, which
    // by then would be safely in memory.
    const std::optional<QByteArray> bytes = readFileIfExists(backup.path);
    if (!bytes)
        throw QuillmarkError(
            QStringLiteral("The earlier version %1 is not there any more").arg(displayPath(backup.path)));
    // What stands there now is kept first, whatever the setting: a restore never loses a version.
    if (const std::optional<QByteArray> current = readFileIfExists(documentPath);
        current && !current->isEmpty())
        keep(documentPath, *current);
    // Reached only after the current version was stored, since a failure in keep() leaves by
    // exception. Unlike restoreDeletedProject, this is meant to replace an existing document.
    replaceFile(documentPath, *bytes);
}

} // namespace quillmark
