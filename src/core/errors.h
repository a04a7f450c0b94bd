#pragma once

// Core operations report failures as exceptions carrying a readable message. Each page operation
// catches them at its boundary; nothing may escape into the event loop.

#include <QString>
#include <stdexcept>
#include <string>

namespace quillmark {

class QuillmarkError : public std::runtime_error
{
public:
    explicit QuillmarkError(const QString &message);
    explicit QuillmarkError(const std::string &message);
    explicit QuillmarkError(const char *message);

    // The message as text (what() decoded from UTF-8).
    QString message() const;
};

// The documents folder cannot be determined: the system gives no path, or a relative one.
class DocumentsFolderUnknownError : public QuillmarkError
{
public:
    DocumentsFolderUnknownError();
};

// A file that was to be read does not exist (or is not a file). Callers that treat an absent
// document as a case of its own catch this type.
class FileMissingError : public QuillmarkError
{
public:
    explicit FileMissingError(const QString &path);
    QString path() const { return m_path; }

private:
    QString m_path;
};

// A file is there but could not be opened or read to its end: no permission, a lock held by another
// program (a sync client, a virus scanner), an input/output error. Unlike a document that is not
// valid, this may pass by itself: the reader can try again, and must never take the file for an
// absent or empty one.
class FileReadError : public QuillmarkError
{
public:
    using QuillmarkError::QuillmarkError;
};

// What stands at a document's path is not a regular file (a folder, a FIFO, a device, a loop of
// symbolic links): it is never read as an empty document, nor written.
class NotRegularFileError : public FileReadError
{
public:
    explicit NotRegularFileError(const QString &path);
};

// A document larger than Quillmark opens (documentSizeLimit): it is read no further and, like any
// file that cannot be read, never written over.
class FileTooLargeError : public FileReadError
{
public:
    using FileReadError::FileReadError;
};

// The readable message of any exception (QuillmarkError, json errors, standard errors).
QString errorMessage(const std::exception &error);

} // namespace quillmark
