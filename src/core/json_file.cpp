#include "core/json_file.h"

#include "core/errors.h"
#include "core/file_access.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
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
        throw FileReadError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileReadError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    return bytes;
}

std::optional<nlohmann::ordered_json> readJsonFileIfExists(const QString &path)
{
    const std::optional<QByteArray> bytes = readFileIfExists(path);
    if (!bytes)
        return std::nullopt;
    try {
        return parseJsonText(*bytes);
    } catch (const QuillmarkError &error) {
        throw QuillmarkError(QStringLiteral("%1: %2").arg(path, error.message()));
    }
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

void writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    checkFileAccess(FileOperation::Write, path);
    QSaveFile file(path);
    // Without the fallback a folder that refuses the file beside makes the write fail instead of
    // writing over the old file in place.
    file.setDirectWriteFallback(false);
    // Unbuffered, so that a failing write is seen here. A buffered write of a small document only
    // reaches the disk when commit() flushes it, and commit() (Qt 6.4) overlooks a flush that fails
    // (full disk, file size limit): it would rename an empty file over the old document.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw QuillmarkError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw QuillmarkError(QStringLiteral("Cannot write %1: %2").arg(path, reason));
    }
    if (!file.commit())
        throw QuillmarkError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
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
    QFile file(path);
    if (file.remove())
        return true;
    if (!fileExists(path))
        return false;
    throw QuillmarkError(QStringLiteral("Cannot delete %1: %2").arg(path, file.errorString()));
}

} // namespace quillmark
