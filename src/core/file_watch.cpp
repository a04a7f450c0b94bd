/*
 * Funnels file and folder signals into one timer, whose timeout renews the watches before it emits
 * changed().
 */
#include "core/file_watch.h"

#include <QFileInfo>

namespace quillmark {

namespace {
// Long enough for a writer's burst (write beside, rename over) to end.
constexpr int settleMilliseconds = 150;
} // namespace

FileWatch::FileWatch(const QString &path, QObject *parent) : QObject(parent), m_path(path)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(settleMilliseconds);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        watch();
        Q_EMIT changed();
    });
    // Every signal restarts the running timer: signals at 0, 100 and 200 ms give one changed() at
    // about 350 ms.
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_settle, qOverload<>(&QTimer::start));
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_settle, qOverload<>(&QTimer::start));
    watch();
}

void FileWatch::watch()
{
    const QString folder = QFileInfo(m_path).absolutePath();
    if (QFileInfo(folder).isDir() && !m_watcher.directories().contains(folder))
        m_watcher.addPath(folder);
    // A missing file is skipped; its later creation signals through the folder's watch, which
    // leads back here.
    if (QFileInfo(m_path).isFile() && !m_watcher.files().contains(m_path))
        m_watcher.addPath(m_path);
}

} // namespace quillmark
