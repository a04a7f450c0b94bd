#include "report/report_content.h"

#include "report/week_day.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace quillmark {

namespace {

using Json = nlohmann::ordered_json;

// A value's text: strings as they are, everything else in its compact JSON text form (numbers in
// decimal, true/false, lists and objects as JSON). Invalid UTF-8 is replaced, never thrown on.
QString toText(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get_ref<const std::string &>());
    return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// The text stored under `key`, or nothing when `record` is not an object, lacks the key or holds null.
std::optional<QString> textAt(const Json &record, const char *key)
{
    if (!record.is_object())
        return std::nullopt;
    const auto it = record.find(key);
    if (it == record.end() || it->is_null())
        return std::nullopt;
    return toText(*it);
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
    const Json &settings = memberOrNull(document, "settings");
    ReportHeader &header = content.header;
    header.title = textAt(settings, "title").value_or(QString());
    header.studentName = textAt(settings, "studentName").value_or(QString());
    header.companyName = textAt(settings, "companyName").value_or(QString());
    header.internshipRole = textAt(settings, "internshipRole").value_or(QString());
    header.startDate = textAt(settings, "startDate").value_or(QString());
    header.endDate = textAt(settings, "endDate").value_or(QString());
    header.collegeName = textAt(settings, "collegeName").value_or(QString());
    header.guideName = textAt(settings, "guideName").value_or(QString());

    const Json &weeks = memberOrNull(document, "weeks");
    if (weeks.is_array()) {
        content.weeks.reserve(weeks.size());
        for (std::size_t i = 0; i < weeks.size(); ++i)
            content.weeks.push_back(readWeek(weeks[i], i));
    }
    return content;
}

} // namespace quillmark
