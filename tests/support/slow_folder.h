#pragma once

// A Documents folder that is slow or briefly unreadable, as a cloud-synced or network folder is,
// made through core's file access hook. A test holds the file work of one kind at a gate (the file
// queue's thread waits there, so everything posted after it waits too), goes on clicking through
// the real pages meanwhile, and opens the gate when the write or read should land. Reads can also
// fail as a file held by another program does, and writes as on a full disk.
//
// While anything is held, the test must not drain the file queue (it would wait for ever); it waits
// with heldCount() and lets the event loop run instead.

#include "core/errors.h"
#include "core/file_access.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QTest>
#include <QWaitCondition>
#include <set>

namespace quillmark::testing {

class SlowFolder
{
public:
    SlowFolder()
    {
        setFileAccessHook([this](FileOperation operation, const QString &path) { pass(operation, path); });
    }
    ~SlowFolder()
    {
        setFileAccessHook({});
        openAll();
    }
    SlowFolder(const SlowFolder &) = delete;
    SlowFolder &operator=(const SlowFolder &) = delete;

    // From now on, operations of this kind wait at the gate until opened.
    void hold(FileOperation operation)
    {
        const QMutexLocker lock(&m_mutex);
        m_held.insert(operation);
    }
    // Lets the operations of this kind through, those waiting included.
    void open(FileOperation operation)
    {
        const QMutexLocker lock(&m_mutex);
        m_held.erase(operation);
        m_changed.wakeAll();
    }
    void openAll()
    {
        const QMutexLocker lock(&m_mutex);
        m_held.clear();
        m_failingReads = 0;
        m_failingWrites = 0;
        m_changed.wakeAll();
    }
    // The next `count` reads of a file that is there fail with `reason`, as a file held by a sync
    // client or a virus scanner does.
    void failReads(int count, const QString &reason = QStringLiteral("The file is in use by another program"))
    {
        const QMutexLocker lock(&m_mutex);
        m_failingReads = count;
        m_failure = reason;
    }

    // The next `count` writes fail with `reason`, as on a full disk.
    void failWrites(int count, const QString &reason = QStringLiteral("The disk is full"))
    {
        const QMutexLocker lock(&m_mutex);
        m_failingWrites = count;
        m_writeFailure = reason;
    }

    // How many operations wait at the gate now.
    int heldCount() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_waiting;
    }
    // How many operations of this kind have passed (or failed) so far.
    int passed(FileOperation operation) const
    {
        const QMutexLocker lock(&m_mutex);
        return m_passed[int(operation)];
    }

    // Lets the event loop run until `count` operations wait at the gate.
    [[nodiscard]] bool waitUntilHeld(int count = 1, int timeout = 5000) const
    {
        return QTest::qWaitFor([&] { return heldCount() >= count; }, timeout);
    }

private:
    void pass(FileOperation operation, const QString &path)
    {
        QMutexLocker lock(&m_mutex);
        if (m_held.count(operation)) {
            ++m_waiting;
            while (m_held.count(operation))
                m_changed.wait(&m_mutex);
            --m_waiting;
        }
        ++m_passed[int(operation)];
        if (operation == FileOperation::Read && m_failingReads > 0) {
            --m_failingReads;
            throw FileReadError(QStringLiteral("Cannot read %1: %2").arg(path, m_failure));
        }
        if (operation == FileOperation::Write && m_failingWrites > 0) {
            --m_failingWrites;
            throw QuillmarkError(QStringLiteral("Cannot write %1: %2").arg(path, m_writeFailure));
        }
    }

    mutable QMutex m_mutex;
    QWaitCondition m_changed;
    std::set<FileOperation> m_held;
    int m_waiting = 0;
    int m_passed[7] = {};
    int m_failingReads = 0;
    QString m_failure;
    int m_failingWrites = 0;
    QString m_writeFailure;
};

} // namespace quillmark::testing
