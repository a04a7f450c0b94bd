#include "core/json_file.h"

#include "core/backups.h"

#include "core/display_path.h"
#include "core/errors.h"
#include "core/file_access.h"
#include "core/file_replace.h"
#include "core/side_by_side.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <optional>
#include <vector>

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

// The outline of JSON text found in one pass: whether arrays and objects nest deeper than a limit
// (brackets inside strings do not count), and where the elements of the root object's largest
// array member lie, so that a large document's elements can be parsed side by side. Malformed text
// is left to the parser to refuse.
struct Outline
{
    bool tooDeep = false;
    // The largest array member of the root object: its key as written, the array's text from "["
    // to one past "]", and each element's text.
    QByteArrayView key;
    qsizetype arrayBegin = -1;
    qsizetype arrayEnd = -1;
    std::vector<std::pair<qsizetype, qsizetype>> elements;
    // Whether a key of the root object is written twice, or with an escape, or the array is closed
    // by a "}": the document is then parsed as one, by the parser's own rules.
    bool keysUnclear = false;
};

Outline outlineOf(const QByteArray &text, int limit)
{
    Outline outline;
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    // The root object's keys, and the member whose value is the array being walked.
    std::vector<QByteArrayView> keys;
    bool rootIsObject = false;
    bool expectKey = false;
    qsizetype stringStart = 0;
    QByteArrayView lastKey;
    qsizetype arrayBegin = -1;
    qsizetype elementStart = 0;
    std::vector<std::pair<qsizetype, qsizetype>> elements;
    const char *data = text.constData();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
                if (depth == 1 && expectKey)
                    outline.keysUnclear = true;
            } else if (c == '"') {
                inString = false;
                if (depth == 1 && expectKey && rootIsObject) {
                    lastKey = QByteArrayView(data + stringStart, i - stringStart);
                    for (const QByteArrayView key : keys)
                        outline.keysUnclear = outline.keysUnclear || key == lastKey;
                    keys.push_back(lastKey);
                    expectKey = false;
                }
            }
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            stringStart = i + 1;
            break;
        case '[':
        case '{':
            if (++depth > limit) {
                outline.tooDeep = true;
                return outline;
            }
            if (depth == 1) {
                rootIsObject = c == '{';
                expectKey = rootIsObject;
            } else if (depth == 2 && c == '[' && rootIsObject) {
                arrayBegin = i;
                elementStart = i + 1;
                elements.clear();
            }
            break;
        case ',':
            if (depth == 1)
                expectKey = rootIsObject;
            else if (depth == 2 && arrayBegin >= 0) {
                elements.emplace_back(elementStart, i);
                elementStart = i + 1;
            }
            break;
        case ']':
        case '}':
            if (depth == 2 && arrayBegin >= 0) {
                outline.keysUnclear = outline.keysUnclear || c != ']';
                elements.emplace_back(elementStart, i);
                if (i + 1 - arrayBegin > outline.arrayEnd - outline.arrayBegin) {
                    outline.key = lastKey;
                    outline.arrayBegin = arrayBegin;
                    outline.arrayEnd = i + 1;
                    outline.elements = std::move(elements);
                }
                elements = {};
                arrayBegin = -1;
            }
            --depth;
            break;
        default:
            break;
        }
    }
    return outline;
}

// Parses the elements of a large array side by side, each thread a run of them, and puts them in
// `into` in their order. False when one of them is not valid JSON: the whole text is then parsed
// as one, which finds the error and tells where it is.
bool parseElements(const QByteArray &text, const std::vector<std::pair<qsizetype, qsizetype>> &elements,
                   nlohmann::ordered_json &into)
{
    std::vector<nlohmann::ordered_json> parsed(elements.size());
    std::atomic<bool> failed = false;
    runSideBySide(elements.size(), [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to && !failed; ++i) {
            const char *begin = text.constData() + elements[i].first;
            const char *end = text.constData() + elements[i].second;
            try {
                parsed[i] = nlohmann::ordered_json::parse(begin, end);
            } catch (...) {
                failed = true; // an empty element (a trailing comma) included
            }
        }
    });
    if (failed)
        return false;
    into = nlohmann::ordered_json::array();
    auto &array = into.get_ref<nlohmann::ordered_json::array_t &>();
    array.reserve(parsed.size());
    for (nlohmann::ordered_json &element : parsed)
        array.push_back(std::move(element));
    return true;
}

// Arrays at least this large are parsed side by side: a document of 100,000 weeks takes seconds to
// parse in one run.
constexpr qsizetype parallelArrayBytes = 4 * 1024 * 1024;

// The document parsed with the elements of its largest array side by side; nullopt when that does
// not apply or does not succeed, and the text is to be parsed as one.
std::optional<nlohmann::ordered_json> parsedSideBySide(const QByteArray &text, const Outline &outline)
{
    if (outline.arrayBegin < 0 || outline.arrayEnd - outline.arrayBegin < parallelArrayBytes ||
        outline.keysUnclear || outline.elements.size() < 2)
        return std::nullopt;
    // The rest of the document, with an empty array in place of the large one.
    QByteArray rest = text.left(outline.arrayBegin);
    rest += "[]";
    rest += QByteArrayView(text).sliced(outline.arrayEnd);
    try {
        nlohmann::ordered_json document = nlohmann::ordered_json::parse(rest.constBegin(), rest.constEnd());
        const std::string key(outline.key.data(), std::size_t(outline.key.size()));
        const auto member = document.find(key);
        if (!document.is_object() || member == document.end() || *member != nlohmann::ordered_json::array())
            return std::nullopt;
        if (!parseElements(text, outline.elements, *member))
            return std::nullopt;
        return document;
    } catch (const nlohmann::json::exception &) {
        return std::nullopt;
    }
}

// The value of the four hexadecimal digits at `at`, or -1.
int hexQuad(const QByteArray &text, qsizetype at)
{
    if (at + 4 > text.size())
        return -1;
    bool ok = false;
    const int value = text.mid(at, 4).toInt(&ok, 16);
    return ok ? value : -1;
}

// Text in which every "\u" escape of a lone UTF-16 surrogate (a high one not followed by the
// escape of a low one, or a low one on its own) is replaced by the escape of U+FFFD. Such
// escapes are valid JSON but name no character; other programs write them when they cut a
// string between the halves of a pair, and the parser would refuse the whole document.
QByteArray withLoneSurrogatesReplaced(const QByteArray &text)
{
    if (!text.contains("\\u") || (!text.contains("\\ud") && !text.contains("\\uD")))
        return text;
    QByteArray out;
    out.reserve(text.size());
    bool inString = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (!inString) {
            inString = c == '"';
            out += c;
            continue;
        }
        if (c == '"') {
            inString = false;
            out += c;
            continue;
        }
        if (c != '\\' || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        if (text.at(i + 1) != 'u') {
            out += text.mid(i, 2); // any other escape, "\\" and "\"" included
            ++i;
            continue;
        }
        const int unit = hexQuad(text, i + 2);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            const bool paired = text.mid(i + 6, 2) == "\\u" && hexQuad(text, i + 8) >= 0xDC00 &&
                                hexQuad(text, i + 8) <= 0xDFFF;
            if (paired) {
                out += text.mid(i, 12);
                i += 11;
                continue;
            }
            out += "\\ufffd";
            i += 5;
            continue;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            out += "\\ufffd";
            i += 5;
            continue;
        }
        out += c; // the digits follow as they are
    }
    return out;
}

} // namespace

nlohmann::ordered_json parseJsonText(const QByteArray &bytes)
{
    const QByteArray text = withLoneSurrogatesReplaced(bytes);
    const Outline outline = outlineOf(text, maximumNesting);
    if (outline.tooDeep) {
        throw QuillmarkError(
            QStringLiteral("Not a valid JSON document: nested deeper than %1 levels").arg(maximumNesting));
    }
    if (std::optional<nlohmann::ordered_json> document = parsedSideBySide(text, outline))
        return std::move(*document);
    try {
        return nlohmann::ordered_json::parse(text.constBegin(), text.constEnd());
    } catch (const nlohmann::json::exception &error) {
        throw QuillmarkError(QStringLiteral("Not a valid JSON document: %1").arg(jsonErrorText(error)));
    }
}

std::optional<QByteArray> readFileIfExists(const QString &path)
{
    const std::optional<QString> link = followLinks(path);
    if (!link)
        throw NotRegularFileError(path);
    const QString target = *link;
    const QFileInfo info(target);
    if (!info.exists())
        return std::nullopt;
    // A folder, a FIFO or a device is not a document: it is never taken for an empty one (nor
    // opened, which would wait for ever on a FIFO).
    if (!info.isFile())
        throw NotRegularFileError(path);
    const auto tooLarge = [&path] {
        return FileTooLargeError(
            QStringLiteral("%1 is larger than %2 MB, the most Quillmark opens: it was left as it is")
                .arg(displayPath(path))
                .arg(documentSizeLimit / (1024 * 1024)));
    };
    if (info.size() > documentSizeLimit)
        throw tooLarge();
    checkFileAccess(FileOperation::Read, path);
    QFile file(target);
    if (!file.open(QIODevice::ReadOnly)) {
        // Deleted between the check and the opening: still an absent file.
        if (!QFileInfo::exists(target))
            return std::nullopt;
        throw FileReadError(QStringLiteral("Cannot read %1: %2").arg(displayPath(path), file.errorString()));
    }
    // Read into room for the size the file has now and one byte more: a read that fills it has
    // found a file that grew meanwhile, which is read on to its end, or one byte past the limit.
    QByteArray bytes(qsizetype(info.size() + 1), Qt::Uninitialized);
    qint64 length = 0;
    for (;;) {
        if (length == bytes.size()) {
            if (length > documentSizeLimit)
                throw tooLarge();
            bytes.resize(qsizetype(std::min<qint64>(length + 64 * 1024, documentSizeLimit + 1)));
        }
        const qint64 got = file.read(bytes.data() + length, bytes.size() - length);
        if (got < 0)
            throw FileReadError(
                QStringLiteral("Cannot read %1: %2").arg(displayPath(path), file.errorString()));
        if (got == 0)
            break;
        length += got;
    }
    bytes.truncate(qsizetype(length));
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

void writeJsonFile(const QString &path, const nlohmann::ordered_json &document, const FileVersion &expected)
{
    writeFileAtomically(path, documentText(document), expected);
}

namespace {

// On Windows a file that another program holds open (a sync client, a virus scanner, an editor)
// cannot be deleted until that program lets go, which usually takes a moment. Such a refusal is
// tried again for this long before it counts as a failure.
// Other systems let a held file be deleted, so a refusal there is final at once.
#ifdef Q_OS_WIN
constexpr bool heldFilesRefuseChanges = true;
#else
constexpr bool heldFilesRefuseChanges = false;
#endif
constexpr int busyFileRetryMilliseconds = 2000;
constexpr int busyFileRetryPauseMilliseconds = 50;

// A file marked read-only refuses to be deleted for as long as it stays so: waiting for it to be
// let go would only delay the failure.
bool mayBeHeldByAnotherProgram(const QString &path)
{
    return heldFilesRefuseChanges && QFileInfo(path).isWritable();
}

} // namespace

void writeFileAtomically(const QString &path, const QByteArray &bytes, const FileVersion &expected)
{
    // A document's earlier version is kept before it is replaced (when the settings ask for it).
    keepBackupOf(path);
    replaceFile(path, bytes, expected);
}

void writeFileAtomically(const QString &path, const QByteArray &bytes, const FileVersion &expected,
                         const std::optional<QByteArray> &current)
{
    // Should the file have changed since, the replace refuses; the backup then holds the version
    // that was read, which was the file's once.
    keepBackupOf(path, current);
    replaceFile(path, bytes, expected);
}

bool fileExists(const QString &path)
{
    return QFileInfo(path).isFile();
}

bool removeFileIfExists(const QString &path)
{
    if (!fileExists(path))
        return false;
    keepBackupOf(path);
    checkFileAccess(FileOperation::Remove, path);
    const QDeadlineTimer deadline(busyFileRetryMilliseconds);
    for (;;) {
        QFile file(path);
        if (file.remove())
            return true;
        if (!fileExists(path))
            return false;
        // A file that is there and cannot be deleted may be held by another program.
        if (!mayBeHeldByAnotherProgram(path) || deadline.hasExpired())
            throw QuillmarkError(
                QStringLiteral("Cannot delete %1: %2").arg(displayPath(path), file.errorString()));
        QThread::msleep(busyFileRetryPauseMilliseconds);
    }
}

} // namespace quillmark
