/*
 * Works out when the daily reminder is next looked at and whether the day already has an entry.
 * The two time functions depend only on their arguments and the local time zone; the caller keeps
 * the last day looked at. The search reads the project documents one by one and stops at the first
 * match.
 */
#include "core/day_reminder.h"

#include "core/calendar_date.h"
#include "core/clock.h"
#include "core/json_file.h"
#include "core/json_read.h"
#include "core/project_names.h"
#include "core/workspace.h"

#include <nlohmann/json.hpp>

namespace quillmark {

// An empty `lastLookedAt` differs from every date, so a first look is due from 17:00 exactly.
bool dayReminderDue(const QDateTime &now, const std::optional<QDate> &lastLookedAt)
{
    return now.time() >= dayReminderTime && lastLookedAt != now.date();
}

QDateTime nextDayReminder(const QDateTime &now, const std::optional<QDate> &lastLookedAt)
{
    QDate day = now.date();
    // Looked at on 5 March, the next time is 17:00 on 6 March, even when it is still 5 March.
    if (lastLookedAt && *lastLookedAt >= day)
        day = lastLookedAt->addDays(1);
    const QDateTime at = Clock::localDateTime(day, dayReminderTime);
    return at < now ? now : at;
}

bool anyDayEntryDatedOn(const QDate &day)
{
    QString folder;
    try {
        folder = projectsDirectory(CreateMode::DontCreate);
    } catch (const std::exception &) {
        return false;
    }
    // Each document has its own try block, so one that fails does not end the search in the
    // others.
    for (const ProjectFile &project : listProjects(folder)) {
        if (project.notRegularFile)
            continue;
        try {
            const std::optional<nlohmann::ordered_json> document =
                readJsonFileIfExists(folder + QLatin1Char('/') + project.fileName);
            if (!document)
                continue;
            for (const nlohmann::ordered_json &week : arrayMemberOrEmpty(*document, "weeks")) {
                for (const nlohmann::ordered_json &entry : arrayMemberOrEmpty(week, "entries")) {
                    const nlohmann::ordered_json &date = memberOrNull(entry, "date");
                    // Dates are compared as days, not as text: "5-3-2024" matches 5 March 2024. A
                    // text that gives no date matches nothing.
                    if (date.is_string() && readStatisticsDate(valueText(date)) == day)
                        return true;
                }
            }
        } catch (const std::exception &) {
            // Not readable, or not JSON: no entry of it counts.
        }
    }
    return false;
}

} // namespace quillmark
