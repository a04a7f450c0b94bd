/*
 * Turns a project's JSON document into the texts and numbers a report shows, with a default for
 * what is absent. Reading goes from the document to its weeks and from each week to its days.
 * Beside its display texts a day keeps an optional parsed date and hour count; the week lines and
 * the total are worked out from those on request and not stored. The two ways to read a document
 * share the code for the header: the one that takes the document over moves the weeks out first
 * and reads them itself, in parallel when there are many.
 */
#include "report/report_content.h"

#include "core/side_by_side.h"

#include "report/week_day.h"

#include "core/calendar_date.h"
#include "core/json_file.h"
#include "core/json_read.h"
#include "core/project_document.h"
#include "core/project_settings.h"
#include "core/workspace.h"

#include <nlohmann/json.hpp>

#include <QStringList>

#include <array>
#include <cmath>
#include <exception>
#include <map>
#include <mutex>
#include <optional>

namespace quillmark {

namespace {

using Json = nlohmann::ordered_json;

// An empty text is treated like an absent one. A text of blanks alone is not empty and is kept.
QString nonEmptyOrDash(const std::optional<QString> &text)
{
    return text && !text->isEmpty() ? *text : QStringLiteral("-");
}

// `position` counts from 0, so an entry without "day" at position 2 is shown as day 3. Display
// texts and the values for sums are read apart: hours stored as "eight" still show as "eight hrs"
// but leave hoursValue unset.
ReportDay readDay(const Json &entry, std::size_t position)
{
    ReportDay day;
    day.dayNumber = memberText(entry, "day").value_or(QString::number(position + 1));
    const std::optional<QString> date = memberText(entry, "date");
    day.date = date.value_or(QStringLiteral("-"));
    // Takes the stored date and not day.date, so that the "-" put in for display is never read as
    // a date.
    day.weekDay = getWeekDay(date.value_or(QString()));
    day.hours = memberText(entry, "hours").value_or(QStringLiteral("-"));
    day.calendarDate = date ? readReportDate(*date) : std::nullopt;
    if (entry.is_object()) {
        if (const auto hours = entry.find("hours"); hours != entry.end()) {
            bool ok = false;
            // A text must be a number as a whole: "7.5" gives 7.5, while "7.5 h" leaves `ok`
            // false. Any other JSON kind leaves it false too and sets no value.
            const double value = hours->is_number() ? hours->get<double>()
                                 : hours->is_string()
                                     ? QString::fromStdString(hours->get<std::string>()).toDouble(&ok)
                                     : 0.0;
            if ((hours->is_number() || ok) && std::isfinite(value))
                day.hoursValue = value;
        }
    }
    day.taskTitle = memberText(entry, "title").value_or(QStringLiteral("-"));
    day.challenges = nonEmptyOrDash(memberText(entry, "challenges"));
    day.description = nonEmptyOrDash(memberText(entry, "description"));
    return day;
}

// Entries that are not a list leave the week without days. Otherwise each entry gives one day
// whatever its kind, so that positions and day counts match the stored list.
ReportWeek readWeek(const Json &record, std::size_t position)
{
    ReportWeek week;
    week.number = memberText(record, "week").value_or(QString::number(position + 1));
    week.title = memberText(record, "title").value_or(QString());
    week.summary = memberText(record, "weekSummary").value_or(QString());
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

namespace {

// Hours as the report ready for signing counts them: "38 hours", "1 hour", "7.5 hours".
QString hoursText(double hours)
{
    QString number = QString::number(hours, 'f', 2);
    // Trims from the end: 38 goes from "38.00" to "38." to "38", and 7.5 from "7.50" to "7.5". The
    // decimal point stops the loop, so the zeros of "100" are kept.
    while (number.endsWith(QLatin1Char('0')))
        number.chop(1);
    if (number.endsWith(QLatin1Char('.')))
        number.chop(1);
    // A tiny negative sum such as -0.001 is rounded to "-0.00" and trimmed to "-0", so the sign is
    // dropped here.
    if (number == QLatin1String("-0"))
        number = QStringLiteral("0");
    // Goes by the rounded text and not the number: 0.999 prints as "1" and so takes "hour".
    return number + (number == QLatin1String("1") ? QStringLiteral(" hour") : QStringLiteral(" hours"));
}

QString counted(std::size_t count, const char *one, const char *many)
{
    return QString::number(count) + QLatin1Char(' ') + QLatin1String(count == 1 ? one : many);
}

} // namespace

// A result of 0 can mean hours of 0 or no hours at all; signingLine looks at the days themselves
// to tell the two apart.
double ReportWeek::hours() const
{
    double sum = 0;
    for (const ReportDay &day : days)
        sum += day.hoursValue.value_or(0);
    return sum;
}

QString ReportWeek::signingLine() const
{
    std::optional<QDate> first;
    std::optional<QDate> last;
    bool anyHours = false;
    for (const ReportDay &day : days) {
        // Noted before the date check, so that a day without a readable date still counts its
        // hours, as it does in hours().
        anyHours = anyHours || day.hoursValue;
        if (!day.calendarDate)
            continue;
        // Days stand in stored order, which need not be date order, so the earliest and latest are
        // found by comparing.
        if (!first || *day.calendarDate < *first)
            first = day.calendarDate;
        if (!last || *day.calendarDate > *last)
            last = day.calendarDate;
    }
    QStringList parts;
    if (first) {
        parts << (*first == *last
                      ? formatCalendarDate(*first)
                      : formatCalendarDate(*first) + QStringLiteral(" \u2013 ") + formatCalendarDate(*last));
    }
    if (anyHours)
        parts << hoursText(hours());
    // The dot stands only between two parts. With neither dates nor hours the result is "", and
    // the layout leaves the line out.
    return parts.join(QStringLiteral(" \u00b7 "));
}

QString ReportContent::titleLine() const
{
    if (readyForSigning && header.title.isEmpty())
        return QStringLiteral("Daily Work Report");
    return header.titleLine();
}

QString ReportContent::projectHeading() const
{
    return readyForSigning && !projectName.isEmpty() ? projectName : QStringLiteral("Quillmark");
}

QString ReportContent::totalLine() const
{
    double hours = 0;
    std::size_t days = 0;
    for (const ReportWeek &week : weeks) {
        // Days without hours are counted as days too: 8, none and 7.5 in one week give "15.5 hours
        // on 3 days, 1 week".
        hours += week.hours();
        days += week.days.size();
    }
    const QString counts =
        counted(days, "day", "days") + QStringLiteral(", ") + counted(weeks.size(), "week", "weeks");
    // Sums beyond what a number holds (hand-edited hours) are left out rather than shown as "inf".
    if (!std::isfinite(hours))
        return QStringLiteral("Total: ") + counts;
    return QStringLiteral("Total: ") + hoursText(hours) + QStringLiteral(" on ") + counts;
}

namespace {

// The language most often written in `script`, as a BCP 47 tag; "" for a script of no one language.
QString languageOfScript(QChar::Script script)
{
    switch (script) {
    case QChar::Script_Latin:
        return QStringLiteral("en");
    case QChar::Script_Greek:
        return QStringLiteral("el");
    case QChar::Script_Cyrillic:
        return QStringLiteral("ru");
    case QChar::Script_Armenian:
        return QStringLiteral("hy");
    case QChar::Script_Hebrew:
        return QStringLiteral("he");
    case QChar::Script_Arabic:
        return QStringLiteral("ar");
    case QChar::Script_Syriac:
        return QStringLiteral("syr");
    case QChar::Script_Thaana:
        return QStringLiteral("dv");
    case QChar::Script_Devanagari:
        return QStringLiteral("hi");
    case QChar::Script_Bengali:
        return QStringLiteral("bn");
    case QChar::Script_Gurmukhi:
        return QStringLiteral("pa");
    case QChar::Script_Gujarati:
        return QStringLiteral("gu");
    case QChar::Script_Oriya:
        return QStringLiteral("or");
    case QChar::Script_Tamil:
        return QStringLiteral("ta");
    case QChar::Script_Telugu:
        return QStringLiteral("te");
    case QChar::Script_Kannada:
        return QStringLiteral("kn");
    case QChar::Script_Malayalam:
        return QStringLiteral("ml");
    case QChar::Script_Sinhala:
        return QStringLiteral("si");
    case QChar::Script_Thai:
        return QStringLiteral("th");
    case QChar::Script_Lao:
        return QStringLiteral("lo");
    case QChar::Script_Tibetan:
        return QStringLiteral("bo");
    case QChar::Script_Myanmar:
        return QStringLiteral("my");
    case QChar::Script_Georgian:
        return QStringLiteral("ka");
    case QChar::Script_Hangul:
        return QStringLiteral("ko");
    case QChar::Script_Ethiopic:
        return QStringLiteral("am");
    case QChar::Script_Khmer:
        return QStringLiteral("km");
    case QChar::Script_Mongolian:
        return QStringLiteral("mn");
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
        return QStringLiteral("ja");
    case QChar::Script_Han:
        return QStringLiteral("zh");
    default:
        return {};
    }
}

} // namespace

QString ReportContent::languageTag() const
{
    // Letters counted by script, then by the language each script stands for.
    std::array<qint64, QChar::ScriptCount> scripts{};
    const auto count = [&scripts](const QString &text) {
        const QChar *it = text.constData();
        const QChar *end = it + text.size();
        while (it != end) {
            char32_t cp = it->unicode();
            // A character above U+FFFF takes two QChars; they are joined so that it counts once,
            // under its own script.
            if (it->isHighSurrogate() && it + 1 != end && (it + 1)->isLowSurrogate()) {
                cp = QChar::surrogateToUcs4(*it, *(it + 1));
                ++it;
            }
            ++it;
            // Setting bit 0x20 folds capitals onto small letters: 'A' (0x41) becomes 0x61. The
            // neighbours '@' and '[' become 0x60 and 0x7B, just outside 'a' to 'z'.
            if (cp > 0x7F) // ASCII is Latin, or no letter at all
                ++scripts[QChar::script(cp)];
            else if ((cp | 0x20) >= 'a' && (cp | 0x20) <= 'z')
                ++scripts[QChar::Script_Latin];
        }
    };
    count(header.title);
    count(header.studentName);
    count(header.companyName);
    count(header.internshipRole);
    count(header.collegeName);
    count(header.guideName);
    for (const ReportWeek &week : weeks) {
        count(week.title);
        count(week.summary);
        for (const ReportDay &day : week.days) {
            count(day.taskTitle);
            count(day.challenges);
            count(day.description);
        }
    }
    // Scripts can share a language, as Hiragana and Katakana do, so their letters are added up
    // before languages are compared.
    std::map<QString, qint64> letters; // language -> letters in its scripts
    for (int script = 0; script < QChar::ScriptCount; ++script) {
        if (scripts[std::size_t(script)] == 0)
            continue;
        const QString language = languageOfScript(QChar::Script(script));
        if (!language.isEmpty())
            letters[language] += scripts[std::size_t(script)];
    }
    // Kana among Han letters make it Japanese: Japanese writes Han letters too.
    if (letters.count(QStringLiteral("zh")) && letters.count(QStringLiteral("ja")))
        letters[QStringLiteral("ja")] += letters[QStringLiteral("zh")];
    // Stays "en" when no letters were counted. With 100 Han and 30 kana letters, "ja" now holds
    // 130 against the 100 still under "zh".
    QString best = QStringLiteral("en");
    qint64 most = 0;
    for (const auto &[language, number] : letters) {
        // On a tie the first in the map's order stays: 40 letters each for "en" and "hi" give
        // "en".
        if (number > most) {
            best = language;
            most = number;
        }
    }
    return best;
}

ReportContent ReportContent::fromDocument(const Json &document)
{
    ReportContent content;
    content.readyForSigning = reportReadyForSigning(document);
    content.projectName = memberText(document, "projectName").value_or(QString());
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

    // Without a list of weeks the report has its header and no weeks; the overload below relies on
    // this.
    const Json &weeks = memberOrNull(document, "weeks");
    if (weeks.is_array()) {
        content.weeks.reserve(weeks.size());
        for (std::size_t i = 0; i < weeks.size(); ++i)
            content.weeks.push_back(readWeek(weeks[i], i));
    }
    return content;
}

ReportContent ReportContent::fromDocument(Json &&document)
{
    // The weeks are taken out and read apart, each let go once read: the document and the texts
    // read from it are never both held whole.
    Json weeks;
    if (document.is_object()) {
        // The swap leaves a null in the document, so the call below reads everything but the
        // weeks. When there is no list, `weeks` stays null and its size is 0.
        if (const auto found = document.find("weeks"); found != document.end() && found->is_array())
            std::swap(weeks, *found);
    }
    // `document` has a name here, so this picks the const overload; with std::move it would call
    // itself without end.
    ReportContent content = fromDocument(document);
    // Every slot exists before reading starts, so that parallel runs write to separate elements.
    // Growing the vector inside readRun would be a data race.
    content.weeks.resize(weeks.size());
    // Many weeks are read side by side; fewer, here at once.
    constexpr std::size_t sideBySideFrom = 1024;
    std::exception_ptr failure;
    std::mutex failureLock;
    // Reads weeks `from` up to but not including `to`. `i` is the position in the whole list, so a
    // week without a number gets the same default however the list is split.
    const auto readRun = [&](std::size_t from, std::size_t to) {
        try {
            for (std::size_t i = from; i < to; ++i) {
                content.weeks[i] = readWeek(weeks[i], i);
                weeks[i] = Json();
            }
        } catch (...) {
            // Runs can fail at the same time, hence the lock. The exception stored last is the one
            // passed on.
            const std::lock_guard lock(failureLock);
            failure = std::current_exception();
        }
    };
    if (weeks.size() < sideBySideFrom)
        readRun(0, weeks.size());
    else
        runSideBySide(weeks.size(), readRun);
    // Thrown again on the calling thread, so that a partly read report is not returned.
    if (failure)
        std::rethrow_exception(failure);
    return content;
}

std::optional<ReportContent> readProjectReport(const ProjectFile &project)
{
    auto document = readJsonFileIfExists(projectFilePath(project, CreateMode::DontCreate));
    if (!document || !document->is_object() || document->empty())
        return std::nullopt;
    // The move picks the overload that frees the weeks as it reads them.
    return ReportContent::fromDocument(std::move(*document));
}

} // namespace quillmark
