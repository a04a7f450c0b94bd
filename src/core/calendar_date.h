#pragma once

// Calendar dates and their text form DD-MM-YYYY: the day and the month padded with "0" to two digits,
// the year in decimal, joined by "-" (5 March 2024 is 05-03-2024). The date fields write it; three
// places read it back, each by its own rule:
//
//   text           readStatisticsDate   readReportDate       readTypedDate
//   05-03-2024     5 March 2024         5 March 2024         5 March 2024
//   5-3-2024       5 March 2024         5 March 2024         5 March 2024
//   31-02-2024     2 March 2024         2 March 2024         none (no such day)
//   01-13-2024     1 January 2025       1 January 2025       none
//   05-03-24       5 March 24           5 March 24           none (four-digit year only)
//   01-01-10000    1 January 10000      1 January 10000      none
//   01-01-0        1 January 1 BC       1 January 1 BC       none
//    5 - 3 - 2024  5 March 2024         5 March 2024         none
//   +5-03-2024     5 March 2024         none                 none
//   05-03-2024-1   none                 5 March 2024         none
//   05.03.2024     none                 none                 5 March 2024
//   05/03/2024     none                 none                 5 March 2024
//   2024-03-05     5 March 24 + carry   5 March 24 + carry   5 March 2024
//
// The statistics and the report carry days and months beyond their range over, as calendar
// arithmetic does, because stored dates may have been edited by hand and must still sort and name a
// weekday; the picker's typed field takes only a real day of a four-digit year.

#include <QDate>
#include <QString>
#include <optional>

namespace quillmark {

// The text form DD-MM-YYYY of `date` (the year as it is, without padding).
QString formatCalendarDate(const QDate &date);

// The range the application's date fields offer: 1 January 2020 to 1 January 2100.
QDate firstSelectableDate();
QDate lastSelectableDate();

// Day `day` of month `month` of year `year`, with every number counted from 0 up: a day beyond its
// month's length runs into the next months and day 0 is the last of the month before; a month beyond
// 12 runs into the next years and month 0 is December of the year before. Years count
// astronomically: year 0 is 1 BC (which QDate calls year -1). Nothing for a negative number, or for
// a date more than 100,000,000 days (about 273,790 years) from 1 January 1970.
std::optional<QDate> carriedDate(qint64 day, qint64 month, qint64 year);

// A stored day entry's date as the dashboard's statistics order it: the text split at every "-"
// into exactly three parts, day, month and year, each a decimal whole number of ASCII digits with
// blanks around it and an optional leading "+"; the date carried over as carriedDate does. Nothing
// for any other text.
std::optional<QDate> readStatisticsDate(const QString &text);

// A stored day entry's date as the report names its weekday: the text split at every "-", the first
// three parts read as day, month and year, each a decimal whole number of ASCII digits with blanks
// around it (no sign); parts after the third are ignored. The date carried over as carriedDate
// does. Nothing for any other text.
std::optional<QDate> readReportDate(const QString &text);

// A date typed into a date field or the picker, in the forms people type: D or DD, M or MM and YYYY
// in ASCII digits joined by "-", "." or "/" (the same one twice), day first as the stored form is
// (03/04/2026 is 3 April), or YYYY-MM-DD; nothing around them, and a real day of that month (no
// carrying over). Nothing for any other text; the picker checks its range itself.
std::optional<QDate> readTypedDate(const QString &text);

// The English name of the day of the week, "Monday" to "Sunday"; "" for no date.
QString weekdayName(const std::optional<QDate> &date);

} // namespace quillmark
