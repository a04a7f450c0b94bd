#pragma once

// The project exported in the formats the preview's "Export…" offers besides the PDF report: the
// document as JSON, and its day entries as CSV for spreadsheet programs. The settings decide
// whether weeks without entries (and, in the CSV, the days of the project's period that have no
// entry) are kept.

#include "core/project_names.h"

#include <QByteArray>
#include <QString>
#include <nlohmann/json_fwd.hpp>

namespace quillmark {

enum class ExportFormat { Json, Csv, Pdf };

// "JSON", "CSV", "PDF" as the settings name them; JSON for any other text.
ExportFormat exportFormatNamed(const QString &name);
QString exportFormatName(ExportFormat format);

// The file an export of `displayName` is written to: "<name>_Export.json" or "<name>_Export.csv";
// the PDF is the report file.
QString exportFileName(const QString &displayName, ExportFormat format);

// The stored document as JSON text (two-space indent), without the weeks that have no entries
// unless `keepEmptyWeeks`. Everything else is kept as it is.
QByteArray projectJsonExport(const nlohmann::ordered_json &document, bool keepEmptyWeeks);

// The day entries as CSV: UTF-8 with a byte order mark, RFC 4180 quoting (a field holding a comma,
// a quote or a line break is quoted, quotes doubled), lines ended by CR LF, one header row, then one
// row per day entry in stored order: project, week, week title, day, date, weekday, hours, task,
// challenges, description (each value as stored, in its text form). With `includeEmpty`, a week
// without entries has a row of its own (project, week and title), and every day of the project's
// period (its report settings' start and end date) that no entry is dated has a row at the end
// (project, date and weekday), in date order.
QByteArray projectCsvExport(const nlohmann::ordered_json &document, const QString &projectName,
                            bool includeEmpty);

// Exports the stored document of `project` as JSON or CSV into the output folder of the settings as
// they are now, made when missing, and returns the path written (file work). The file is replaced
// whole or not at all. Throws QuillmarkError when there is no document or it is not JSON, when the
// folder cannot be made, and when the write fails (FileWriteError).
QString exportProject(const ProjectFile &project, ExportFormat format);

} // namespace quillmark
