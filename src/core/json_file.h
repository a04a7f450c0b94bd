#pragma once

// JSON text files: reading as UTF-8 into ordered_json (key order kept), the one text form every
// document is written in, and crash-safe writes (write beside, then rename over the old file).

#include "core/stored_version.h"

#include <QByteArray>
#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace quillmark {

// Decodes JSON text (UTF-8; a leading byte order mark is accepted). Throws QuillmarkError saying
// what is wrong when the text is not JSON, not valid UTF-8, or nests arrays and objects more than
// 512 levels deep (deeper values could not be copied or written without overflowing the stack).
// The escape of a lone UTF-16 surrogate ("\ud800" without its other half) is read as U+FFFD.
nlohmann::ordered_json parseJsonText(const QByteArray &text);

// Reads and decodes the file at `path` (symbolic links followed). Throws FileMissingError when
// nothing is there, FileReadError when it is there but cannot be read (NotRegularFileError when it
// is a folder, a FIFO, a device or a loop of links), and QuillmarkError when it cannot be decoded.
nlohmann::ordered_json readJsonFile(const QString &path);

// The largest file Quillmark reads: 512 MiB. A document is held in memory about four times over
// while it is decoded and shown, so a larger one could take more memory than a laptop has.
inline constexpr qint64 documentSizeLimit = qint64(512) * 1024 * 1024;

// The bytes of the file at `path`, or nothing when nothing is there. Throws FileReadError when it is
// there but cannot be read, or is not a regular file, and FileTooLargeError when it is larger than
// documentSizeLimit.
std::optional<QByteArray> readFileIfExists(const QString &path);

// Decodes the bytes read from the file at `path`, as readJsonFile does: a QuillmarkError names the
// file.
nlohmann::ordered_json parseJsonFileBytes(const QString &path, const QByteArray &bytes);

// Like readJsonFile, but an absent file gives nothing instead of an error.
std::optional<nlohmann::ordered_json> readJsonFileIfExists(const QString &path);

// The text form of a document: dump(2), that is two blanks per level, "key": value, [] and {} for
// empty containers, non-ASCII text written as itself in UTF-8, no line break at the end. Throws
// QuillmarkError when a string holds invalid UTF-8.
QByteArray documentText(const nlohmann::ordered_json &document);

// Writes documentText(document) to `path`, replacing the whole file atomically (writeFileAtomically).
void writeJsonFile(const QString &path, const nlohmann::ordered_json &document,
                   const FileVersion &expected = FileVersion());

// Replaces the whole file at `path` by `bytes` (core/file_replace.h): the bytes go to a file beside
// it which is then renamed over the old one, so a failure (full disk, no permission, a killed
// process) leaves the old file as it was. With `expected` known, the file must still be that version
// at the replace, or ChangedDuringSaveError is thrown and nothing is written. Throws FileWriteError
// with the reason in plain words otherwise. A symbolic link is written through to its target; a path
// that is not a regular file is never written. The folder must exist.
void writeFileAtomically(const QString &path, const QByteArray &bytes,
                         const FileVersion &expected = FileVersion());
// The same for a caller that has just read the file: `current` are the bytes it read, at version
// `expected` (nothing when no file was there); its earlier version is kept from them.
void writeFileAtomically(const QString &path, const QByteArray &bytes, const FileVersion &expected,
                         const std::optional<QByteArray> &current);

// Whether a file (not a folder) exists at `path`.
bool fileExists(const QString &path);

// Deletes the file at `path` if there is one. Returns whether a file was deleted; a file already
// gone is no error. Throws QuillmarkError when an existing file cannot be deleted.
bool removeFileIfExists(const QString &path);

} // namespace quillmark
