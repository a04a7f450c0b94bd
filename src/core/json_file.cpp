#include "core/json_file.h"

#include "core/display_path.h"
#include "core/errors.h"
#include "core/file_access.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>
#include <nlohmann/json.hpp>

namespace quillmark {

namespace {

// nlohmann's messages start with "[json.exception.<kind>.<id>] "; the rest is the readable part.
QString jsonErrorText(const nlohmann::json::exception &error)
{
    QString text = QString::fromUtf8(error.what());
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype end = text.indexOf(QStringLiteral("] "));
        if (end > 0)
            text = text.mid(end + 2);
    }
    return text;
}

// Project documents nest five levels deep (document, weeks, week, entries, entry). Copying and
// writing a value recurse once per level, so a hand-made file nested tens of thousands of levels
// deep would overflow the stack in every reader; text nested deeper than this is refused instead.
constexpr int maximumNesting = 512;

// Whether arrays and objects in JSON text nest deeper than `limit` (brackets inside strings do not
// count). Malformed text is left to the parser to refuse.
bool nestsDeeperThan(const QByteArray &text, int limit)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

} // namespace

nlohmann::ordered_json parseJsonText(const QByteArray &text)
{
    if (nestsDeeperThan(text, maximumNesting)) {
        throw QuillmarkError(
            QStringLiteral("Not a valid JSON document: nested deeper than %1 levels").arg(maximumNesting));
    }
    try {
        return nlohmann::ordered_json::parse(text.constBegin(), text.constEnd());
    } catch (const nlohmann::json::exception &error) {
        throw QuillmarkError(QStringLiteral("Not a valid JSON document: %1").arg(jsonErrorText(error)));
    }
}

std::optional<QByteArray> readFileIfExists(const QString &path)
{
    if (!fileExists(path))
        return std::nullopt;
    checkFileAccess(FileOperation::Read, path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Deleted between the check and the opening: still an absent file.
        if (!fileExists(path))
            return std::nullopt;
        throw FileReadError(QStringLiteral("Cannot read %1: %2").arg(displayPath(path), file.errorString()));
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileReadError(QStringLiteral("Cannot read %1: %2").arg(displayPath(path), file.errorString()));
    return bytes;
}

nlohmann::ordered_json parseJsonFileBytes(const QString &path, const QByteArray &bytes)
{
    try {
        return parseJsonText(bytes);
    } catch (const QuillmarkError &error) {
        throw QuillmarkError(QStringLiteral("%1: %2").arg(displayPath(path), error.message()));
    }
}

std::optional<nlohmann::ordered_json> readJsonFileIfExists(const QString &path)
{
    const std::optional<QByteArray> bytes = readFileIfExists(path);
    if (!bytes)
        return std::nullopt;
    return parseJsonFileBytes(path, *bytes);
}

nlohmann::ordered_json readJsonFile(const QString &path)
{
    std::optional<nlohmann::ordered_json> document = readJsonFileIfExists(path);
    if (!document)
        throw FileMissingError(path);
    return std::move(*document);
}

QByteArray documentText(const nlohmann::ordered_json &document)
{
    try {
        return QByteArray::fromStdString(document.dump(2));
    } catch (const nlohmann::json::exception &error) {
        throw QuillmarkError(QStringLiteral("Cannot write the document: %1").arg(jsonErrorText(error)));
    }
}

void writeJsonFile(const QString &path, const nlohmann::ordered_json &document)
{
    writeFileAtomically(path, documentText(document));
}

namespace {

// On Windows a file that another program holds open (a sync client, a virus scanner, an editor)
// cannot be replaced or deleted until that program lets go, which usually takes a moment. Such a
// refusal is tried again for this long before it counts as a failure.
// Other systems let a held file be replaced or deleted, so a refusal there is final at once.
#ifdef Q_OS_WIN
constexpr bool heldFilesRefuseChanges = true;
#else
constexpr bool heldFilesRefuseChanges = false;
#endif
constexpr int busyFileRetryMilliseconds = 2000;
constexpr int busyFileRetryPauseMilliseconds = 50;

// A file marked read-only refuses to be replaced or deleted for as long as it stays so: waiting
// for it to be let go would only delay the failure.
bool mayBeHeldByAnotherProgram(const QString &path)
{
    return heldFilesRefuseChanges && QFileInfo(path).isWritable();
}

// Outcome of one attempt: the reason of a failure, and whether it may pass by itself because the
// file was held (only the final rename or the delete can meet that).
struct Attempt
{
    QString failure;
    bool fileHeld = false;
};

template <typename Try> void retryWhileHeld(Try attempt)
{
    const QDeadlineTimer deadline(busyFileRetryMilliseconds);
    for (;;) {
        const Attempt result = attempt();
        if (result.failure.isEmpty())
            return;
        if (!result.fileHeld || deadline.hasExpired())
            throw QuillmarkError(result.failure);
        QThread::msleep(busyFileRetryPauseMilliseconds);
    }
}

Attempt writeOnce(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Without the fallback a folder that refuses the file beside makes the write fail instead of
    // writing over the old file in place.
    file.setDirectWriteFallback(false);
    // Unbuffered, so that a failing write is seen here. A buffered write of a small document only
    // reaches the disk when commit() flushes it, and commit() (Qt 6.4) overlooks a flush that fails
    // (full disk, file size limit): it would rename an empty file over the old document.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {QStringLiteral("Cannot write %1: %2").arg(displayPath(path), file.errorString())};
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return {QStringLiteral("Cannot write %1: %2").arg(displayPath(path), reason)};
    }
    if (!file.commit()) {
        // The new content was written beside; only putting it in place failed.
        return {QStringLiteral("Cannot write %1: %2").arg(displayPath(path), file.errorString()),
                file.error() == QFileDevice::RenameError && mayBeHeldByAnotherProgram(path)};
    }
    return {};
}

} // namespace

void writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    checkFileAccess(FileOperation::Write, path);
    retryWhileHeld([&] { return writeOnce(path, bytes); });
}

bool fileExists(const QString &path)
{
    return QFileInfo(path).isFile();
}

bool removeFileIfExists(const QString &path)
{
    if (!fileExists(path))
        return false;
    checkFileAccess(FileOperation::Remove, path);
    bool removed = false;
    retryWhileHeld([&]() -> Attempt {
        QFile file(path);
        if (file.remove()) {
            removed = true;
            return {};
        }
        if (!fileExists(path))
            return {};
        // A file that is there and cannot be deleted may be held by another program.
        return {QStringLiteral("Cannot delete %1: %2").arg(displayPath(path), file.errorString()),
                mayBeHeldByAnotherProgram(path)};
    });
    return removed;
}

} // namespace quillmark
