#include "core/file_replace.h"

#include "core/clock.h"
#include "core/display_path.h"
#include "core/file_access.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>
#include <optional>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quillmark {

FileWriteError::FileWriteError(WriteProblem problem, const QString &message)
    : QuillmarkError(message), m_problem(problem)
{
}

QString FileWriteError::words(WriteProblem problem)
{
    switch (problem) {
    case WriteProblem::DiskFull:
        return QStringLiteral("The disk is full");
    case WriteProblem::ReadOnly:
        return QStringLiteral("The folder is read-only");
    case WriteProblem::HeldElsewhere:
        return QStringLiteral("Another program holds the file");
    case WriteProblem::NotRegularFile:
        return QStringLiteral("It is not a regular file");
    case WriteProblem::Other:
        break;
    }
    return QString();
}

namespace {

constexpr int maximumLinks = 40;

[[noreturn]] void fail(const QString &path, WriteProblem problem, const QString &systemText = QString())
{
    const QString words = FileWriteError::words(problem);
    throw FileWriteError(
        problem,
        QStringLiteral("Cannot write %1: %2").arg(displayPath(path), words.isEmpty() ? systemText : words));
}

// "<name>." and six letters or digits, as a save names its file beside the document.
QString besideName(const QString &target)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString name = target + QLatin1Char('.');
    for (int i = 0; i < 6; ++i)
        name += QLatin1Char(letters[QRandomGenerator::system()->bounded(int(sizeof letters) - 1)]);
    return name;
}

// The bytes at `path` for the comparison at the replace, without the file access hook (this is not
// a read a user asked for): nothing when no regular file is there.
std::optional<QByteArray> bytesForComparison(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.isSymbolicLink())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// Whether what stands at `path` now is the version a save expects to replace. Something that is
// not a regular file (a link put there meanwhile, a folder) is never what was read.
bool isVersion(const QString &path, const FileVersion &expected)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymbolicLink())
        return expected.isAbsent();
    if (!info.isFile() || info.isSymbolicLink())
        return false;
    return FileVersion::of(bytesForComparison(path)) == expected;
}

[[noreturn]] void changedDuringSave(const QString &path)
{
    throw ChangedDuringSaveError(
        QStringLiteral("%1 was changed by another program while it was being saved").arg(displayPath(path)));
}

#ifdef Q_OS_WIN

// On Windows a file that another program holds open (a sync client, a virus scanner, an editor)
// cannot be replaced until that program lets go, which usually takes a moment. Such a refusal is
// tried again for this long before it counts as a failure.
constexpr int busyFileRetryMilliseconds = 2000;
constexpr int busyFileRetryPauseMilliseconds = 50;

std::wstring wide(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

QString systemText(DWORD code)
{
    wchar_t *buffer = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    QString text = length ? QString::fromWCharArray(buffer, int(length)).trimmed() : QString();
    LocalFree(buffer);
    return text.isEmpty() ? QStringLiteral("Error %1").arg(code) : text;
}

bool isHeldCode(DWORD code)
{
    return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION ||
           code == ERROR_USER_MAPPED_FILE || code == ERROR_UNABLE_TO_REMOVE_REPLACED ||
           code == ERROR_UNABLE_TO_MOVE_REPLACEMENT || code == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2;
}

// A file marked read-only refuses to be replaced for as long as it stays so; any other refusal of
// a file that is there comes from a program holding it.
bool markedReadOnly(const QString &path)
{
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

WriteProblem problemOf(DWORD code, const QString &target)
{
    if (code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL)
        return WriteProblem::DiskFull;
    if (code == ERROR_WRITE_PROTECT)
        return WriteProblem::ReadOnly;
    if (isHeldCode(code))
        return WriteProblem::HeldElsewhere;
    if (code == ERROR_ACCESS_DENIED) {
        if (QFileInfo(target).isFile() && !markedReadOnly(target))
            return WriteProblem::HeldElsewhere;
        return WriteProblem::ReadOnly;
    }
    return WriteProblem::Other;
}

[[noreturn]] void failWith(const QString &path, DWORD code)
{
    fail(path, problemOf(code, path), systemText(code));
}

struct Handle
{
    HANDLE handle = INVALID_HANDLE_VALUE;
    ~Handle() { close(); }
    bool close()
    {
        if (handle == INVALID_HANDLE_VALUE)
            return true;
        const bool closed = CloseHandle(handle);
        handle = INVALID_HANDLE_VALUE;
        return closed;
    }
};

// Repeats `attempt` (true when it succeeded) while the file is held by another program.
template <class Attempt> void retryWhileHeld(const QString &target, Attempt attempt)
{
    const QDeadlineTimer deadline(busyFileRetryMilliseconds);
    for (;;) {
        if (attempt())
            return;
        const DWORD code = GetLastError();
        const bool held = problemOf(code, target) == WriteProblem::HeldElsewhere;
        if (!held || deadline.hasExpired())
            failWith(target, code);
        QThread::msleep(busyFileRetryPauseMilliseconds);
    }
}

void putInPlace(const QString &target, const QString &beside, const FileVersion &expected)
{
    const std::wstring to = wide(target);
    const std::wstring from = wide(beside);
    if (!expected.isKnown()) {
        retryWhileHeld(target,
                       [&] { return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING); });
        return;
    }
    if (expected.isAbsent()) {
        if (MoveFileExW(from.c_str(), to.c_str(), 0))
            return;
        const DWORD code = GetLastError();
        if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS)
            changedDuringSave(target);
        failWith(target, code);
    }
    // The old file goes to a backup beside it in the same step, and is compared there.
    const QString backup = besideName(target);
    const std::wstring kept = wide(backup);
    retryWhileHeld(target, [&] {
        if (ReplaceFileW(to.c_str(), from.c_str(), kept.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                         nullptr))
            return true;
        if (GetLastError() == ERROR_FILE_NOT_FOUND && !QFileInfo::exists(target))
            changedDuringSave(target);
        return false;
    });
    if (FileVersion::of(bytesForComparison(backup)) == expected) {
        DeleteFileW(kept.c_str());
        return;
    }
    // Another program's version was replaced: it goes back in place, and the new bytes are dropped.
    if (!ReplaceFileW(to.c_str(), kept.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
        MoveFileExW(kept.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING);
    changedDuringSave(target);
}

void writeBeside(const QString &target, QString &beside, const QByteArray &bytes)
{
    Handle file;
    // Shared with nobody while it is written: no other program (nor the leftover cleanup of another
    // Quillmark) can open or delete it meanwhile. A name that is taken gives way to another.
    for (int attempt = 0;; ++attempt) {
        file.handle = CreateFileW(wide(beside).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file.handle != INVALID_HANDLE_VALUE)
            break;
        const DWORD code = GetLastError();
        if ((code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) || attempt == 100)
            failWith(target, code);
        beside = besideName(target);
    }
    checkFileAccess(FileOperation::WriteBytes, target);
    qsizetype written = 0;
    while (written < bytes.size()) {
        const DWORD chunk = DWORD(std::min<qsizetype>(bytes.size() - written, 1 << 30));
        DWORD done = 0;
        if (!WriteFile(file.handle, bytes.constData() + written, chunk, &done, nullptr))
            failWith(target, GetLastError());
        written += done;
    }
    checkFileAccess(FileOperation::Flush, target);
    checkFileAccess(FileOperation::Sync, target);
    if (!FlushFileBuffers(file.handle))
        failWith(target, GetLastError());
    if (!file.close())
        failWith(target, GetLastError());
}

void removeBeside(const QString &beside)
{
    DeleteFileW(wide(beside).c_str());
}

#else

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

WriteProblem problemOf(int code)
{
    switch (code) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG:
        return WriteProblem::DiskFull;
    case EROFS:
    case EACCES:
    case EPERM:
        return WriteProblem::ReadOnly;
    default:
        return WriteProblem::Other;
    }
}

[[noreturn]] void failWith(const QString &path, int code)
{
    fail(path, problemOf(code), QString::fromLocal8Bit(std::strerror(code)));
}

struct Descriptor
{
    int fd = -1;
    ~Descriptor() { close(); }
    bool close()
    {
        if (fd < 0)
            return true;
        const bool closed = ::close(fd) == 0;
        fd = -1;
        return closed;
    }
};

void writeBeside(const QString &target, QString &beside, const QByteArray &bytes)
{
    Descriptor file;
    // 0666 less the user's umask, as for any new file; a file that is replaced keeps its own mode.
    // A name that is taken (a leftover of a killed save) gives way to another.
    for (int attempt = 0; file.fd < 0; ++attempt) {
        file.fd = ::open(native(beside).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file.fd >= 0)
            break;
        if (errno != EEXIST || attempt == 100)
            failWith(target, errno);
        beside = besideName(target);
    }
    // Locked until it is renamed: the leftover cleanup of another Quillmark leaves it alone.
    ::flock(file.fd, LOCK_EX | LOCK_NB);
    struct stat old
    {
    };
    if (::stat(native(target).constData(), &old) == 0)
        ::fchmod(file.fd, old.st_mode & 07777);
    checkFileAccess(FileOperation::WriteBytes, target);
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t done = ::write(file.fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            failWith(target, errno);
        }
        written += done;
    }
    checkFileAccess(FileOperation::Flush, target);
    checkFileAccess(FileOperation::Sync, target);
    if (::fsync(file.fd) != 0)
        failWith(target, errno);
    if (!file.close())
        failWith(target, errno);
}

void removeBeside(const QString &beside)
{
    ::unlink(native(beside).constData());
}

void renameOver(const QString &target, const QString &beside)
{
    if (::rename(native(beside).constData(), native(target).constData()) != 0)
        failWith(target, errno);
}

void putInPlace(const QString &target, const QString &beside, const FileVersion &expected)
{
    if (!expected.isKnown()) {
        renameOver(target, beside);
        return;
    }
#ifdef Q_OS_LINUX
    const QByteArray to = native(target);
    const QByteArray from = native(beside);
    if (expected.isAbsent()) {
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
            return;
        if (errno == EEXIST)
            changedDuringSave(target);
        if (errno != EINVAL && errno != ENOSYS)
            failWith(target, errno);
    } else {
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0) {
            // The file beside now holds what stood in the file's place.
            if (isVersion(beside, expected)) {
                removeBeside(beside);
                return;
            }
            // Another program wrote meanwhile: its file goes back, the new bytes are dropped.
            ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE);
            removeBeside(beside);
            changedDuringSave(target);
        }
        if (errno == ENOENT)
            changedDuringSave(target); // deleted meanwhile
        if (errno != EINVAL && errno != ENOSYS)
            failWith(target, errno);
    }
    // The file system cannot swap files: the check is made right before the rename instead.
#endif
    if (!isVersion(target, expected))
        changedDuringSave(target);
    renameOver(target, beside);
}

#endif

} // namespace

std::optional<QString> followLinks(const QString &path)
{
    QString current = path;
    for (int step = 0; step < maximumLinks; ++step) {
        const QFileInfo info(current);
        if (!info.isSymbolicLink())
            return current;
        const QString next = info.symLinkTarget();
        if (next.isEmpty())
            return current;
        current = next;
    }
    return std::nullopt;
}

void replaceFile(const QString &path, const QByteArray &bytes, const FileVersion &expected)
{
    checkFileAccess(FileOperation::Write, path);
    const std::optional<QString> link = followLinks(path);
    if (!link)
        fail(path, WriteProblem::NotRegularFile);
    const QString target = *link;
    const QFileInfo info(target);
    if (info.exists() && !info.isFile())
        fail(path, WriteProblem::NotRegularFile);
    // A file marked read-only is the user's word that it is not to be changed (and Windows would
    // refuse its replace only at the very end).
    if (info.exists() && !info.isWritable())
        throw FileWriteError(WriteProblem::ReadOnly,
                             QStringLiteral("Cannot write %1: The file is read-only").arg(displayPath(path)));
    QString beside = besideName(target);
    try {
        writeBeside(target, beside, bytes);
        checkFileAccess(FileOperation::Rename, path);
        putInPlace(target, beside, expected);
    } catch (const FileWriteError &error) {
        removeBeside(beside);
        // Named by the path the caller gave: a link's target is the system's business.
        if (target != path)
            throw FileWriteError(error.problem(),
                                 error.message().replace(displayPath(target), displayPath(path)));
        throw;
    } catch (...) {
        removeBeside(beside);
        throw;
    }
}

QString setAsideUnreadableFile(const QString &path)
{
    const QFileInfo info(path);
    const QString stamp = Clock::now().toString(QStringLiteral("yyyy-MM-ddTHH-mm-ss"));
    const QString stem = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int number = 1; number < 1000; ++number) {
        const QString name = stem + QStringLiteral(".unreadable-") + stamp +
                             (number > 1 ? QStringLiteral("-%1").arg(number) : QString()) + suffix;
        const QString kept = info.dir().filePath(name);
        if (QFileInfo::exists(kept) || QFileInfo(kept).isSymbolicLink())
            continue;
        checkFileAccess(FileOperation::Rename, path);
        QFile file(path);
        if (!file.rename(kept))
            fail(path, WriteProblem::Other, file.errorString());
        return kept;
    }
    fail(path, WriteProblem::Other, QStringLiteral("no free name beside it"));
}

bool isSaveLeftoverName(const QString &fileName)
{
    // Matched by hand, not with QRegularExpression: this runs on the file queue's thread, where a
    // regular expression leaves a JIT stack that is freed when the thread ends, and under Wine that
    // freeing crashes the thread and the program waits for it for ever when it is closed.
    constexpr int suffixLength = 6;
    if (fileName.size() <= suffixLength + 1 || fileName.at(fileName.size() - suffixLength - 1) != u'.')
        return false;
    for (qsizetype i = fileName.size() - suffixLength; i < fileName.size(); ++i) {
        const char16_t c = fileName.at(i).unicode();
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            return false;
    }
    const QStringView document = QStringView(fileName).left(fileName.size() - suffixLength - 1);
    for (const QLatin1StringView kind : {QLatin1StringView(".json"), QLatin1StringView(".pdf")}) {
        if (document.size() > kind.size() && document.endsWith(kind, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

int removeSaveLeftovers(const QString &folder)
{
    int removed = 0;
    const QDir dir(folder);
    const QStringList names =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString &name : names) {
        if (!isSaveLeftoverName(name))
            continue;
        const QString path = dir.filePath(name);
#ifdef Q_OS_WIN
        // A save of a running program holds its file shared with nobody: the delete is refused.
        if (DeleteFileW(wide(path).c_str()))
            ++removed;
#else
        Descriptor file;
        file.fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (file.fd < 0)
            continue;
        struct stat status
        {
        };
        if (::fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode))
            continue;
        // A running save holds its lock until its file is renamed.
        if (::flock(file.fd, LOCK_EX | LOCK_NB) != 0)
            continue;
        if (::unlink(native(path).constData()) == 0)
            ++removed;
#endif
    }
    return removed;
}

} // namespace quillmark
