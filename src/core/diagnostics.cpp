/*
 * Writes each line as UTF-8 to standard output, then hands it to the optional sink. One mutex
 * covers both steps, so lines from different threads stay whole and in the same order for both.
 */
#include "core/diagnostics.h"

#include <QMutex>
#include <QMutexLocker>
#include <cstdio>

namespace quillmark {

namespace {
QMutex diagnosticMutex;
std::function<void(const QString &)> &sinkFunction()
{
    static std::function<void(const QString &)> sink;
    return sink;
}
} // namespace

void diagnostic(const QString &line)
{
    QMutexLocker lock(&diagnosticMutex);
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    // Runs under the lock, so a sink must not call diagnostic().
    if (const auto &sink = sinkFunction())
        sink(line);
}

void setDiagnosticSink(std::function<void(const QString &)> sink)
{
    QMutexLocker lock(&diagnosticMutex);
    sinkFunction() = std::move(sink);
}

} // namespace quillmark
