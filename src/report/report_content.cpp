#include "report/report_content.h"

#include "report/week_day.h"

#include "core/json_file.h"
#include "core/json_read.h"
#include "core/project_settings.h"
#include "core/workspace.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace quillmark {

namespace {

using Json = nlohmann::ordered_json;

// The text stored under `key`, or nothing when `record` is not an object, lacks the key or holds null.
std::optional<QString> textAt(const Json &record, const char *key)
{
    if (!record.is_object())
        return std::nullopt;
    const auto it = record.find(key);
    if (it == record.end() || it->is_null())
        return std::nullopt;
    return valueText(*it);
}

const Json &memberOrNull(const Json &record, const char *key)
{
    static const Json null;
    if (!record.is_object())
        return null;
    const auto it = record.find(key);
    return it == record.end() ? null : *it;
}

QString nonEmptyOrDash(const std::optional<QString> &text)
{
    return text && !text->isEmpty() ? *text : QStringLiteral("-");
}

ReportDay readDay(const Json &entry, std::size_t position)
{
    ReportDay day;
    day.dayNumber = textAt(entry, "day").value_or(QString::number(position + 1));
    const std::optional<QString> date = textAt(entry, "date");
    day.date = date.value_or(QStringLiteral("-"));
    day.weekDay = getWeekDay(date.value_or(QString()));
    day.hours = textAt(entry, "hours").value_or(QStringLiteral("-"));
    day.taskTitle = textAt(entry, "title").value_or(QStringLiteral("-"));
    day.challenges = nonEmptyOrDash(textAt(entry, "challenges"));
    day.description = nonEmptyOrDash(textAt(entry, "description"));
    return day;
}

ReportWeek readWeek(const Json &record, std::size_t position)
{
    ReportWeek week;
    week.number = textAt(record, "week").value_or(QString::number(position + 1));
    week.title = textAt(record, "title").value_or(QString());
    week.summary = textAt(record, "weekSummary").value_or(QString());
    const Json &entries = memberOrNull(record, "entries");
    if (entries.is_array()) {
        week.days.reserve(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i)
            week.days.push_back(readDay(entries[i], i));
    }
    return week;
}

} // namespace

QString ReportHeader::titleLine() const
{
    return QStringLiteral("Daily Work Report - ") + title;
}

QString ReportDay::dayText() const
{
    return QStringLiteral("Day ") + dayNumber + QStringLiteral(" | ") + weekDay + QStringLiteral(" , ") +
           date;
}

QString ReportDay::hoursBadge() const
{
    return hours + QStringLiteral(" hrs");
}

QString ReportWeek::heading() const
{
    QString text = QStringLiteral("Week ") + number;
    if (!title.isEmpty())
        text += QStringLiteral("  -  Task: ") + title;
    return text;
}

ReportContent ReportContent::fromDocument(const Json &document)
{
    ReportContent content;
    // The header shows the settings as the project settings dialog does.
    const ProjectSettings settings = projectSettingsTexts(memberOrNull(document, "settings"));
    ReportHeader &header = content.header;
    header.title = settings.title;
    header.studentName = settings.studentName;
    header.companyName = settings.companyName;
    header.internshipRole = settings.internshipRole;
    header.startDate = settings.startDate;
    header.endDate = settings.endDate;
    header.collegeName = settings.collegeName;
    header.guideName = settings.guideName;

    const Json &weeks = memberOrNull(document, "weeks");
    if (weeks.is_array()) {
        content.weeks.reserve(weeks.size());
        for (std::size_t i = 0; i < weeks.size(); ++i)
            content.weeks.push_back(readWeek(weeks[i], i));
    }
    return content;
}

std::optional<ReportContent> readProjectReport(const ProjectFile &project)
{
    const auto document = readJsonFileIfExists(projectFilePath(project, CreateMode::DontCreate));
    if (!document || !document->is_object() || document->empty())
        return std::nullopt;
    return ReportContent::fromDocument(*document);
}

} // namespace quillmark
