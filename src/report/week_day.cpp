/*
 * Parses the stored date text, then names that date's weekday.
 */
#include "report/week_day.h"

#include "core/calendar_date.h"

namespace quillmark {

QString getWeekDay(const QString &dateText)
{
    return weekdayName(readReportDate(dateText));
}

} // namespace quillmark
