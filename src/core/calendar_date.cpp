#include "core/calendar_date.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <limits>

namespace quillmark {

namespace {

// Dates farther than this from 1 January 1970 are not formed: no one writes them on purpose, and
// their date-times would leave the range the program's time arithmetic handles.
constexpr qint64 dayLimit = 100'000'000;
// Any number beyond these already puts the date past dayLimit, whatever the other two are (a year
// holds at least 365 days, and the earliest start, January of year 0, lies 719,528 days before
// 1970). Checking them first keeps QDate's int arguments in range.
constexpr qint64 yearLimit = 400'000;
constexpr qint64 monthLimit = 12 * yearLimit;
constexpr qint64 dayCountLimit = 2 * dayLimit;

enum class PlusSign { Refused, Allowed };

// A decimal whole number of ASCII digits, blanks around it allowed; nothing for anything else and
// for a number beyond 64 bits.
std::optional<qint64> readWholeNumber(QStringView part, PlusSign plus)
{
    QStringView digits = part.trimmed();
    if (plus == PlusSign::Allowed && digits.startsWith(QLatin1Char('+')))
        digits = digits.mid(1);
    if (digits.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        const int digit = c.unicode() - '0';
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// Day, month and year from the first three of `parts`.
std::optional<QDate> carriedDateOf(const QStringList &parts, PlusSign plus)
{
    const std::optional<qint64> day = readWholeNumber(parts.at(0), plus);
    const std::optional<qint64> month = readWholeNumber(parts.at(1), plus);
    const std::optional<qint64> year = readWholeNumber(parts.at(2), plus);
    if (!day || !month || !year)
        return std::nullopt;
    return carriedDate(*day, *month, *year);
}

} // namespace

QString formatCalendarDate(const QDate &date)
{
    return QStringLiteral("%1-%2-%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year());
}

QDate firstSelectableDate()
{
    return {2020, 1, 1};
}

QDate lastSelectableDate()
{
    return {2100, 1, 1};
}

std::optional<QDate> carriedDate(qint64 day, qint64 month, qint64 year)
{
    if (day < 0 || month < 0 || year < 0 || day > dayCountLimit || month > monthLimit || year > yearLimit)
        return std::nullopt;
    // QDate has no year 0: the year before 1 AD is its year -1; addYears and addMonths step over the
    // gap. Whole years are added at once (addMonths walks a year at a time), then the months left.
    const QDate january(year == 0 ? -1 : int(year), 1, 1);
    const qint64 months = month - 1; // -1 for month 0: December of the year before
    const QDate date = january.addYears(int(months / 12)).addMonths(int(months % 12)).addDays(day - 1);
    const qint64 fromEpoch = QDate(1970, 1, 1).daysTo(date);
    if (!date.isValid() || fromEpoch > dayLimit || fromEpoch < -dayLimit)
        return std::nullopt;
    return date;
}

std::optional<QDate> readStatisticsDate(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('-'));
    if (parts.size() != 3)
        return std::nullopt;
    return carriedDateOf(parts, PlusSign::Allowed);
}

std::optional<QDate> readReportDate(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('-'));
    if (parts.size() < 3)
        return std::nullopt;
    return carriedDateOf(parts, PlusSign::Refused);
}

std::optional<QDate> readTypedDate(const QString &text)
{
    // Three groups of digits between two of the same separator: QDate would also read a minus sign
    // before the year (a year BC).
    for (const QChar separator : {QLatin1Char('-'), QLatin1Char('.'), QLatin1Char('/')}) {
        const bool digitsAndSeparators = std::all_of(text.cbegin(), text.cend(), [&](QChar c) {
            return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == separator;
        });
        if (!digitsAndSeparators || text.count(separator) != 2)
            continue;
        QString dashed = text;
        dashed.replace(separator, QLatin1Char('-'));
        // "d" and "M" take one or two digits, "yyyy" exactly four; an impossible day gives no date.
        // A four-digit first group is the year of the international form, written with "-" only.
        const bool yearFirst = text.indexOf(separator) == 4;
        if (yearFirst && separator != QLatin1Char('-'))
            return std::nullopt;
        const QDate date =
            QDate::fromString(dashed, yearFirst ? QStringLiteral("yyyy-M-d") : QStringLiteral("d-M-yyyy"));
        if (!date.isValid())
            return std::nullopt;
        return date;
    }
    return std::nullopt;
}

QString weekdayName(const std::optional<QDate> &date)
{
    static const std::array<QString, 7> names = {QStringLiteral("Monday"),    QStringLiteral("Tuesday"),
                                                 QStringLiteral("Wednesday"), QStringLiteral("Thursday"),
                                                 QStringLiteral("Friday"),    QStringLiteral("Saturday"),
                                                 QStringLiteral("Sunday")};
    if (!date || !date->isValid())
        return {};
    return names[std::size_t(date->dayOfWeek() - 1)];
}

} // namespace quillmark
