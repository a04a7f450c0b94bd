#include "report/week_day.h"

#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

namespace quillmark {

namespace {

// Dates farther than this many days from 1 January 1970 cannot be formed (about 273,790 years).
constexpr std::int64_t kDayLimit = 100'000'000;

// A decimal whole number, blanks around it allowed; nothing else (no sign, no fraction).
std::optional<std::int64_t> readNumber(const QString &part)
{
    const QString digits = part.trimmed();
    if (digits.isEmpty())
        return std::nullopt;
    std::int64_t value = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        if (value > (INT64_MAX - 9) / 10)
            return std::nullopt; // far beyond any date that can be formed
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Days from 1 January 1970 to the given date of the proleptic Gregorian calendar (year 0 exists).
std::int64_t daysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day)
{
    year -= month <= 2;
    const std::int64_t era = floorDiv(year, 400);
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

} // namespace

QString getWeekDay(const QString &dateText)
{
    static const std::array<QString, 7> names = {QStringLiteral("Monday"),    QStringLiteral("Tuesday"),
                                                 QStringLiteral("Wednesday"), QStringLiteral("Thursday"),
                                                 QStringLiteral("Friday"),    QStringLiteral("Saturday"),
                                                 QStringLiteral("Sunday")};

    const QStringList parts = dateText.split(QLatin1Char('-'));
    if (parts.size() < 3)
        return {};
    const auto day = readNumber(parts[0]);
    const auto month = readNumber(parts[1]);
    const auto year = readNumber(parts[2]);
    if (!day || !month || !year)
        return {};
    if (*day > 2 * kDayLimit)
        return {}; // no month start lies far enough back to bring this day into range

    // Months carry into years first, then the day counts from the first of the resulting month.
    const std::int64_t monthIndex = *month - 1; // -1 for month 0
    const std::int64_t carriedYear = *year + floorDiv(monthIndex, 12);
    if (carriedYear > 400'000)
        return {}; // its first day already lies beyond the range of dates
    const std::int64_t carriedMonth = monthIndex - floorDiv(monthIndex, 12) * 12 + 1;
    const std::int64_t days = daysFromCivil(carriedYear, carriedMonth, 1) + (*day - 1);
    if (days > kDayLimit || days < -kDayLimit)
        return {};
    // 1 January 1970 was a Thursday (index 3 with Monday first).
    const std::int64_t weekday = ((days % 7) + 7 + 3) % 7;
    return names[static_cast<std::size_t>(weekday)];
}

} // namespace quillmark
