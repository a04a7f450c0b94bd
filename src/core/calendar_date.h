#pragma once

// The calendar date text DD-MM-YYYY written by the date pickers: day and month padded with "0"
// to two digits, the year in decimal (5 March 2024 is 05-03-2024).

#include <QDate>
#include <QString>

namespace quillmark {

QString formatCalendarDate(const QDate &date);

} // namespace quillmark
