#pragma once

// Runs the PDF readers the tests use (poppler's pdftotext, pdffonts and pdfinfo, MuPDF's mutool and
// qpdf): the command-line tools of the machine the tests run on.
//
// A Windows build of the tests made on Linux runs under Wine, where these readers are the Linux
// programs. Wine starts a Linux program given its full path, but hands back no handle that tells
// when it ends or how: there the reader runs from a small shell script that writes its output,
// its errors and its exit status into files, which the test waits for. The reader needs the Linux
// paths of its files, which Wine's own wine_get_unix_file_name gives.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <optional>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace quillmark::testing {

struct ToolRun
{
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

#ifdef Q_OS_WIN
inline bool runningUnderWine()
{
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// The Linux path of a Windows path when running under Wine, or nothing elsewhere.
inline std::optional<QString> wineUnixPath(const QString &path)
{
    using UnixFileName = char *(__cdecl *)(const wchar_t *);
    static const auto unixFileName = reinterpret_cast<UnixFileName>(reinterpret_cast<void *>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixFileName)
        return std::nullopt;
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    char *name = unixFileName(native.c_str());
    if (!name)
        return std::nullopt;
    const QString result = QString::fromUtf8(name);
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}

inline QByteArray shellQuoted(const QString &text)
{
    QByteArray quoted = text.toUtf8();
    quoted.replace('\'', "'\\''");
    return '\'' + quoted + '\'';
}

// Runs a Linux program (its Linux path, with Linux paths as arguments) from under Wine.
inline ToolRun runLinuxProgram(const QString &program, const QStringList &arguments)
{
    ToolRun run;
    QTemporaryDir dir;
    const std::optional<QString> unixDir = wineUnixPath(dir.path());
    if (!dir.isValid() || !unixDir)
        return run;
    QByteArray script = shellQuoted(program);
    for (const QString &argument : arguments)
        script += ' ' + shellQuoted(argument);
    const QString output = *unixDir + QStringLiteral("/output");
    const QString errors = *unixDir + QStringLiteral("/errors");
    const QString status = *unixDir + QStringLiteral("/status");
    script += " >" + shellQuoted(output) + " 2>" + shellQuoted(errors) + "\necho $? >" +
              shellQuoted(status + QStringLiteral(".part")) + " && mv " +
              shellQuoted(status + QStringLiteral(".part")) + ' ' + shellQuoted(status) + '\n';
    QFile scriptFile(dir.filePath(QStringLiteral("run.sh")));
    if (!scriptFile.open(QIODevice::WriteOnly) || scriptFile.write(script) != script.size())
        return run;
    scriptFile.close();
    if (!QProcess::startDetached(QStringLiteral("Z:/bin/sh"), {*unixDir + QStringLiteral("/run.sh")}))
        return run;
    const QDeadlineTimer deadline(240000);
    const QString statusFile = dir.filePath(QStringLiteral("status"));
    while (!QFileInfo::exists(statusFile)) {
        if (deadline.hasExpired())
            return run;
        QThread::msleep(10);
    }
    const auto contents = [&dir](const char *name) {
        QFile file(dir.filePath(QLatin1String(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    run.exitCode = contents("status").trimmed().toInt();
    run.output = contents("output");
    run.errors = contents("errors");
    return run;
}
#endif

// The program to start for a reader, or an empty string when the machine has none.
inline QString hostTool(const QString &name)
{
#ifdef Q_OS_WIN
    if (runningUnderWine()) {
        for (const char *folder : {"/usr/bin/", "/usr/local/bin/"}) {
            const QString path = QLatin1String(folder) + name;
            if (QFileInfo(QStringLiteral("Z:") + path).isFile())
                return path;
        }
        return {};
    }
#endif
    return QStandardPaths::findExecutable(name);
}

// An argument as the reader must see it: under Wine a Windows path becomes the Linux path.
inline QString hostToolArgument(const QString &argument)
{
#ifdef Q_OS_WIN
    static const QRegularExpression windowsPath(QStringLiteral(R"(^[A-Za-z]:[/\\])"));
    if (windowsPath.match(argument).hasMatch()) {
        if (const std::optional<QString> unixPath = wineUnixPath(argument))
            return *unixPath;
    }
#endif
    return argument;
}

inline ToolRun runTool(const QString &name, const QStringList &arguments)
{
    QStringList hostArguments;
    for (const QString &argument : arguments)
        hostArguments << hostToolArgument(argument);
#ifdef Q_OS_WIN
    if (runningUnderWine())
        return runLinuxProgram(hostTool(name), hostArguments);
#endif
    QProcess process;
    process.start(hostTool(name), hostArguments);
    ToolRun run;
    if (!process.waitForStarted(30000) || !process.waitForFinished(240000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = process.readAllStandardOutput();
    run.errors = process.readAllStandardError();
    return run;
}

} // namespace quillmark::testing
