/*
 * Carries error text as UTF-8 bytes inside std::runtime_error and decodes it to QString on the way
 * out.
 */
#include "core/errors.h"

#include "core/display_path.h"

namespace quillmark {

QuillmarkError::QuillmarkError(const QString &message) : std::runtime_error(message.toStdString()) {}

// The bytes are kept as given, so they must already be UTF-8 for message() to decode them.
QuillmarkError::QuillmarkError(const std::string &message) : std::runtime_error(message) {}

QuillmarkError::QuillmarkError(const char *message) : std::runtime_error(message) {}

QString QuillmarkError::message() const
{
    return QString::fromUtf8(what());
}

DocumentsFolderUnknownError::DocumentsFolderUnknownError()
    : QuillmarkError(QStringLiteral("The Documents folder cannot be determined"))
{
}

// The message shows the display form, while m_path keeps the path as passed in.
FileMissingError::FileMissingError(const QString &path)
    : QuillmarkError(QStringLiteral("File not found: %1").arg(displayPath(path))), m_path(path)
{
}

NotRegularFileError::NotRegularFileError(const QString &path)
    : FileReadError(QStringLiteral("Cannot read %1: it is not a regular file").arg(displayPath(path)))
{
}

QString errorMessage(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

} // namespace quillmark
