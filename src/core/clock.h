#pragma once

// The one source of "now" and "today", and of the time zone that local date-times are read in.
// Tests replace them to run date-dependent cases on any day and in a zone of their choice (on
// Windows the TZ variable moves nothing, so a daylight-saving day is set here).

#include <QDate>
#include <QDateTime>
#include <QTimeZone>
#include <functional>
#include <optional>

namespace quillmark {

class Clock
{
public:
    // The current local date-time (or the replacement's answer).
    static QDateTime now();
    static QDate today() { return now().date(); }

    // Replaces the clock; an empty function restores the system clock.
    static void setOverride(std::function<QDateTime()> source);

    // The local time zone: the system's, or the one a test set. Local date-times are formed with
    // localDateTime() and brought into the zone with toLocal().
    static void setTimeZoneOverride(std::optional<QTimeZone> zone);
    static QDateTime localDateTime(const QDate &date, const QTime &time);
    static QDateTime toLocal(const QDateTime &moment);
};

// Sets a fixed clock for the lifetime of the object (tests).
class ScopedClock
{
public:
    explicit ScopedClock(const QDateTime &fixed)
    {
        Clock::setOverride([fixed] { return fixed; });
    }
    ~ScopedClock() { Clock::setOverride({}); }
    ScopedClock(const ScopedClock &) = delete;
    ScopedClock &operator=(const ScopedClock &) = delete;
};

} // namespace quillmark
