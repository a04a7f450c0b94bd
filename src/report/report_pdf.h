#pragma once

// The report as PDF bytes: an A4 document in Helvetica and Helvetica-Bold (not embedded) for the
// WinAnsi set and embedded subsets of the fallback fonts for other characters, with compressed
// content streams and no document information. Uses no GUI class, so it may run on a
// worker thread; writing the bytes to a file is the caller's business.

#include "report/report_content.h"

#include "core/errors.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <nlohmann/json_fwd.hpp>

namespace quillmark {

// Writing the PDF failed (for instance memory ran out). Laying out never fails. One of the
// application's own errors: whoever catches QuillmarkError catches this too.
class ReportError : public QuillmarkError
{
public:
    explicit ReportError(const QString &message) : QuillmarkError(message) {}
};

// Lays out the report and encodes it; `pageCount`, when given, receives the number of pages. Throws
// ReportError when writing the PDF fails.
QByteArray buildReportPdf(const ReportContent &content, std::size_t *pageCount = nullptr);
// The same, from a project document.
QByteArray buildReportPdf(const nlohmann::ordered_json &document);

// Builds the report of `content` and writes it atomically to the report file of `displayName` in
// the output folder of the settings (file work). Returns the path written; throws ReportError or
// QuillmarkError, leaving any earlier report in place, when building or writing fails.
QString saveReportPdf(const QString &displayName, const ReportContent &content);
// The same, written to `path` (a place the user chose).
QString saveReportPdfTo(const QString &path, const ReportContent &content);

} // namespace quillmark
