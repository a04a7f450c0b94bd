#pragma once

// Collects the diagnostic lines (core/diagnostics.h) written while it lives. Lines come from the
// file queue's thread as well as the test's, so the list is guarded. Core keeps a single sink: one
// collector at a time, and no other sink while it lives.

#include "core/diagnostics.h"

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <utility>

namespace quillmark::testing {

class DiagnosticLines
{
public:
    DiagnosticLines()
    {
        setDiagnosticSink([this](const QString &line) {
            const QMutexLocker lock(&m_mutex);
            m_lines.append(line);
        });
    }
    ~DiagnosticLines() { setDiagnosticSink({}); }
    DiagnosticLines(const DiagnosticLines &) = delete;
    DiagnosticLines &operator=(const DiagnosticLines &) = delete;

    // The lines written so far.
    QStringList lines() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_lines;
    }
    // The lines written so far, forgetting them.
    QStringList take()
    {
        const QMutexLocker lock(&m_mutex);
        return std::exchange(m_lines, QStringList());
    }
    void clear() { take(); }

private:
    mutable QMutex m_mutex;
    QStringList m_lines;
};

} // namespace quillmark::testing
