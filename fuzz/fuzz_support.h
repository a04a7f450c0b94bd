#pragma once

// What the fuzz targets share: which errors are expected outcomes of a damaged file, a scratch
// folder for the readers that take a path, and a way to report a broken promise.

#include "core/errors.h"
#include "report/report_pdf.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace quillmark::fuzz {

// Runs `step`. The application's own errors are how its readers refuse a damaged file, so they end
// the step quietly; any other exception escapes and ends the run as a finding.
template <class Step> void expectingOwnErrors(Step step)
{
    try {
        step();
    } catch (const QuillmarkError &) { // ReportError among them
    }
}

// Ends the run when a promise of the code does not hold.
[[noreturn]] inline void broken(const char *promise)
{
    std::fprintf(stderr, "Broken promise: %s\n", promise);
    std::abort();
}

inline void check(bool holds, const char *promise)
{
    if (!holds)
        broken(promise);
}

// A folder of the process's own under the temporary folder, made on first use and removed at exit.
inline QString scratchFolder()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/quillmark-fuzz-XXXXXX"));
    if (!dir.isValid())
        broken("a scratch folder can be made");
    return dir.path();
}

// A folder `name` inside the scratch folder, made when missing.
inline QString scratchSubfolder(const QString &name)
{
    const QString path = scratchFolder() + QLatin1Char('/') + name;
    if (!QDir().mkpath(path))
        broken("a scratch subfolder can be made");
    return path;
}

inline void writeScratchFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        broken("the scratch file can be written");
}

inline QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

} // namespace quillmark::fuzz
