#pragma once

#include <QString>

namespace quillmark {

// The English weekday name ("Monday" ... "Sunday") of a stored date text DD-MM-YYYY, or "" when the
// text cannot be read. The text is read by readReportDate (calendar_date.h): split at every "-", the
// first three parts are day, month and year (blanks around the numbers allowed, no sign, later parts
// ignored), and out-of-range days and months carry over as in calendar arithmetic: 31-02-2024 is
// 2 March 2024, 00-01-2024 is 31 December 2023 and 2024-03-05 is day 2024 of March in the year 5.
// Never fails.
QString getWeekDay(const QString &dateText);

} // namespace quillmark
