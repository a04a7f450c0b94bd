#pragma once

// Tells when another program may have changed a file a page shows: the file and its folder are
// watched (a file replaced through a rename, as every crash-safe writer does, is a new file the
// watcher must be given again), and a burst of changes is told once, a moment after it ends. The
// page then reads the file on the file queue and compares its version with the one it holds; the
// page's own writes come back here too and compare equal.

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

namespace quillmark {

class FileWatch : public QObject
{
    Q_OBJECT

public:
    FileWatch(const QString &path, QObject *parent = nullptr);

    // Watches the file and its folder where they have come into being since (a folder made by a
    // read, a file written for the first time).
    void watch();

Q_SIGNALS:
    // The file, or the folder that holds it, changed.
    void changed();

private:
    QString m_path;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
};

} // namespace quillmark
