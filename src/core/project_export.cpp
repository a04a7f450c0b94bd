/*
 * Builds the JSON or CSV bytes of a stored project document and writes them to the output folder.
 * exportProject gathers the settings and the document, passes them to one of two builders that
 * touch no files, and writes only once the bytes are complete, so a failed read leaves an earlier
 * export as it was. Both builders use the same test for a week without entries and so agree on
 * which weeks are empty.
 */
#include "core/project_export.h"

#include "core/application_settings.h"
#include "core/calendar_date.h"
#include "core/errors.h"
#include "core/file_replace.h"
#include "core/json_file.h"
#include "core/json_read.h"
#include "core/project_names.h"
#include "core/workspace.h"

#include <QSet>
#include <QStringList>
#include <nlohmann/json.hpp>

namespace quillmark {

namespace {

using Json = nlohmann::ordered_json;

// The most days of a period the CSV lists: a hand-edited period of centuries is cut, not listed.
constexpr qint64 longestPeriod = 366 * 20;

QString text(const Json &record, const char *key)
{
    return memberText(record, key).value_or(QString());
}

bool hasEntries(const Json &week)
{
    return !arrayMemberOrEmpty(week, "entries").empty();
}

QString csvField(const QString &value)
{
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"')) &&
        !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r')))
        return value;
    QString quoted = value;
    // Inner quotes are doubled before the outer pair is added, or the outer pair would be doubled
    // too: say "hi", Bob becomes "say ""hi"", Bob".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void appendRow(QString &out, const QStringList &fields)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString &field : fields)
        quoted << csvField(field);
    out += quoted.join(QLatin1Char(','));
    out += QStringLiteral("\r\n");
}

} // namespace

ExportFormat exportFormatNamed(const QString &name)
{
    // The match is case-sensitive, so "csv" falls through to JSON.
    if (name == QLatin1String("CSV"))
        return ExportFormat::Csv;
    if (name == QLatin1String("PDF"))
        return ExportFormat::Pdf;
    return ExportFormat::Json;
}

QString exportFormatName(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Csv:
        return QStringLiteral("CSV");
    case ExportFormat::Pdf:
        return QStringLiteral("PDF");
    case ExportFormat::Json:
        break;
    }
    return QStringLiteral("JSON");
}

QString exportFileName(const QString &displayName, ExportFormat format)
{
    switch (format) {
    case ExportFormat::Csv:
        return displayName + QStringLiteral("_Export.csv");
    case ExportFormat::Pdf:
        return reportFileName(displayName);
    case ExportFormat::Json:
        break;
    }
    return displayName + QStringLiteral("_Export.json");
}

QByteArray projectJsonExport(const Json &document, bool keepEmptyWeeks)
{
    // This check must come before the copy is changed: operator[] would add a missing "weeks"
    // member, and throws when the document is not an object.
    if (keepEmptyWeeks || !document.is_object() || !memberOrNull(document, "weeks").is_array())
        return documentText(document);
    Json copy = document;
    Json &weeks = copy["weeks"];
    Json kept = Json::array();
    for (Json &week : weeks) {
        // Moving a week leaves a null in the old array, which is harmless because the whole array
        // is replaced after the loop.
        if (hasEntries(week))
            kept.push_back(std::move(week));
    }
    weeks = std::move(kept);
    return documentText(copy);
}

QByteArray projectCsvExport(const Json &document, const QString &projectName, bool includeEmpty)
{
    QString out;
    // The header sets ten columns, and each row below must pass ten fields, blank ones included,
    // or its values shift under the wrong headings.
    appendRow(out, {QStringLiteral("Project"), QStringLiteral("Week"), QStringLiteral("Week Title"),
                    QStringLiteral("Day"), QStringLiteral("Date"), QStringLiteral("Weekday"),
                    QStringLiteral("Hours"), QStringLiteral("Task"), QStringLiteral("Challenges"),
                    QStringLiteral("Description")});
    // Days that have an entry, held as dates rather than text so that the period loop below can
    // look them up.
    QSet<QDate> dated;
    for (const Json &week : arrayMemberOrEmpty(document, "weeks")) {
        const QString number = text(week, "week");
        const QString title = text(week, "title");
        if (!hasEntries(week)) {
            if (includeEmpty)
                appendRow(out, {projectName, number, title, {}, {}, {}, {}, {}, {}, {}});
            continue;
        }
        for (const Json &entry : arrayMemberOrEmpty(week, "entries")) {
            const QString date = text(entry, "date");
            const std::optional<QDate> day = readReportDate(date);
            // An entry whose date cannot be read still gets its row, but it marks no day as
            // covered.
            if (day)
                dated.insert(*day);
            appendRow(out, {projectName, number, title, text(entry, "day"), date, weekdayName(day),
                            text(entry, "hours"), text(entry, "title"), text(entry, "challenges"),
                            text(entry, "description")});
        }
    }
    if (includeEmpty) {
        const Json &settings = memberOrNull(document, "settings");
        const std::optional<QDate> start = readReportDate(text(settings, "startDate"));
        const std::optional<QDate> end = readReportDate(text(settings, "endDate"));
        // A missing, unreadable or reversed period adds no rows. With a period of 1 to 4 March and
        // entries on the 2nd and 4th, rows are added for the 1st and 3rd.
        if (start && end && *start <= *end) {
            // The loop includes its last day, hence the minus one: a longer period stops 7319 days
            // after its start, which makes 7320 days.
            const QDate last = std::min(*end, start->addDays(longestPeriod - 1));
            for (QDate day = *start; day <= last; day = day.addDays(1)) {
                if (!dated.contains(day))
                    appendRow(
                        out,
                        {projectName, {}, {}, {}, formatCalendarDate(day), weekdayName(day), {}, {}, {}, {}});
            }
        }
    }
    // The mark is prepended as raw bytes after the conversion, so it stands once, before the
    // header row.
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

QString exportProject(const ProjectFile &project, ExportFormat format)
{
    // Taken once, so the choice about empty weeks and the output folder come from the same
    // settings.
    const ApplicationSettings settings = actingApplicationSettings();
    const std::optional<Json> document =
        readJsonFileIfExists(projectFilePath(project, CreateMode::DontCreate));
    if (!document)
        throw QuillmarkError(
            QStringLiteral("The project \"%1\" has no document to export").arg(project.displayName));
    const bool keepEmpty = settings.includeEmptyWeeksInReports;
    const QByteArray bytes = format == ExportFormat::Csv
                                 ? projectCsvExport(*document, project.displayName, keepEmpty)
                                 : projectJsonExport(*document, keepEmpty);
    const QString path =
        outputFolder(settings) + QLatin1Char('/') + exportFileName(project.displayName, format);
    writeFileAtomically(path, bytes);
    return path;
}

} // namespace quillmark
