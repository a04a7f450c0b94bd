#include "core/workspace.h"

#include "core/display_path.h"
#include "core/errors.h"
#include "core/file_replace.h"
#include "core/project_names.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>
#include <filesystem>
#include <system_error>

namespace quillmark {

namespace {

// The documents folder is asked for on the UI thread and on the file queue's thread alike.
QMutex overrideMutex;
std::optional<QString> documentsOverride;

QString folderUnder(const QString &relative, CreateMode mode)
{
    const QString path = documentsDirectory() + relative;
    if (mode == CreateMode::CreateMissing)
        ensureDirectory(path);
    return path;
}

// The nearest existing part of `path` tells the usual reason: a file standing where a folder
// should be. Otherwise the system's own reason.
QString creationFailureReason(const QString &path, const std::error_code &error)
{
    for (QFileInfo part(path); !part.filePath().isEmpty(); part = QFileInfo(part.path())) {
        if (part.exists()) {
            if (!part.isDir())
                return QStringLiteral("%1 is a file, not a folder").arg(displayPath(part.filePath()));
            break;
        }
        if (part.path() == part.filePath())
            break;
    }
    return error ? QString::fromLocal8Bit(error.message().c_str()) : QStringLiteral("unknown reason");
}

} // namespace

QString documentsDirectory()
{
    const std::optional<QString> overridden = documentsFolderOverride();
    const QString path =
        overridden ? *overridden : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // An empty answer, or a relative one (user-dirs.dirs may say so), would place the workspace
    // relative to whatever the current directory happens to be.
    if (path.isEmpty() || QDir::isRelativePath(path))
        throw DocumentsFolderUnknownError();
    return path;
}

void setDocumentsFolderOverride(std::optional<QString> path)
{
    const QMutexLocker lock(&overrideMutex);
    documentsOverride = std::move(path);
}

std::optional<QString> documentsFolderOverride()
{
    const QMutexLocker lock(&overrideMutex);
    return documentsOverride;
}

QString workspaceDirectory(CreateMode mode)
{
    return folderUnder(QStringLiteral("/Quillmark"), mode);
}

QString projectsDirectory(CreateMode mode)
{
    return folderUnder(QStringLiteral("/Quillmark/projects"), mode);
}

QString systemDirectory(CreateMode mode)
{
    return folderUnder(QStringLiteral("/Quillmark/system"), mode);
}

QString exportsDirectory(CreateMode mode)
{
    return folderUnder(QStringLiteral("/Quillmark/exports"), mode);
}

QString projectFilePath(const ProjectFile &project, CreateMode mode)
{
    return projectsDirectory(mode) + QLatin1Char('/') + project.fileName;
}

QString streakFilePath(CreateMode mode)
{
    return systemDirectory(mode) + QStringLiteral("/streak.json");
}

QString settingsFilePath(CreateMode mode)
{
    return systemDirectory(mode) + QStringLiteral("/settings.json");
}

QString reportFilePath(const QString &displayName)
{
    return exportsDirectory(CreateMode::CreateMissing) + QLatin1Char('/') + reportFileName(displayName);
}

QString defaultExportPathText()
{
    return displayPath(exportsDirectory(CreateMode::DontCreate));
}

void ensureDirectory(const QString &path)
{
    if (QFileInfo(path).isDir())
        return;
    std::error_code error;
    std::filesystem::create_directories(QFileInfo(path).filesystemFilePath(), error);
    // Another process (or job) may have created it meanwhile; that is fine.
    if (QFileInfo(path).isDir())
        return;
    throw QuillmarkError(QStringLiteral("Cannot create folder %1: %2")
                             .arg(displayPath(path), creationFailureReason(path, error)));
}

void removeWorkspaceSaveLeftovers()
{
    try {
        for (const QString &folder :
             {projectsDirectory(CreateMode::DontCreate), systemDirectory(CreateMode::DontCreate),
              exportsDirectory(CreateMode::DontCreate)})
            removeSaveLeftovers(folder);
    } catch (const std::exception &) {
        // No documents folder: there is nothing to tidy.
    }
}

} // namespace quillmark
