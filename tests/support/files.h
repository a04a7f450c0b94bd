#pragma once

// Whole files read and written by the tests themselves, past the application's own file code, to
// set up a workspace and to look at what the application left there.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>

namespace quillmark::testing {

// The bytes of the file at `path`. A file that cannot be read gives a text of its own, so that a
// missing file never passes for an empty one.
inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<unreadable>");
    return file.readAll();
}

// Writes `bytes` as the whole file at `path`, making the folders on the way. Returns whether every
// byte was written; callers check it with QVERIFY.
[[nodiscard]] inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Whether the file system holding `folder` takes names that differ only in letter case for one
// file, as Windows and macOS do.
inline bool fileNamesIgnoreCase(const QString &folder)
{
    const QString probe = folder + QStringLiteral("/case-probe");
    QFile file(probe);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.close();
    const bool ignored = QFileInfo::exists(folder + QStringLiteral("/CASE-PROBE"));
    QFile::remove(probe);
    return ignored;
}

// Every entry below `root`, hidden ones too, by its path relative to `root`: a file's bytes, or
// "<folder>" for a folder. Two snapshots compare equal when nothing below `root` changed.
using FolderSnapshot = QMap<QString, QByteArray>;
inline FolderSnapshot folderSnapshot(const QString &root)
{
    FolderSnapshot entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        entries.insert(path.mid(root.size() + 1),
                       QFileInfo(path).isDir() ? QByteArrayLiteral("<folder>") : readBytes(path));
    }
    return entries;
}

} // namespace quillmark::testing
