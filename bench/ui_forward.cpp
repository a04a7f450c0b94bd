#include "bench_commands.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <cstdio>

namespace quillmark::bench {

int uiCommand(const QString &command, const QStringList &args)
{
    // The widget benchmarks live in a program of their own, so that the other commands load no
    // widget library and their timings stay those of the core.
    const QString program =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quillmark-bench-ui"));
    const int code = QProcess::execute(program, QStringList{command} + args);
    if (code < 0) {
        std::fprintf(stderr, "quillmark-bench: cannot run %s\n", qPrintable(program));
        return 1;
    }
    return code;
}

} // namespace quillmark::bench
