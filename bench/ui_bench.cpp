// Entry point of quillmark-bench-ui (see ui_bench.h); quillmark-bench passes its start and stalls
// commands here.

#include "ui_bench.h"

#include <cstdio>
#include <exception>

int main(int argc, char *argv[])
{
    // Benchmarks need no screen, and a screen would make the timings depend on the desktop.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const QString command = args.isEmpty() ? QString() : args.takeFirst();
    try {
        if (command == QLatin1String("start"))
            return quillmark::bench::startCommand(argc, argv, args);
        if (command == QLatin1String("start-child"))
            return quillmark::bench::startChild(argc, argv, args);
        if (command == QLatin1String("stalls"))
            return quillmark::bench::stallsCommand(argc, argv, args);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "quillmark-bench: %s\n", error.what());
        return 1;
    }
    std::fprintf(stderr, "usage: quillmark-bench start [RUNS]\n"
                         "       quillmark-bench stalls dashboard DIR | stalls export PROJECT.json\n");
    return 2;
}
