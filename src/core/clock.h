#pragma once

// The one source of "now" and "today". Tests replace it to run date-dependent cases on any day.

#include <QDate>
#include <QDateTime>
#include <functional>

namespace quillmark {

class Clock
{
public:
    // The current local date-time (or the replacement's answer).
    static QDateTime now();
    static QDate today() { return now().date(); }

    // Replaces the clock; an empty function restores the system clock.
    static void setOverride(std::function<QDateTime()> source);
};

// Sets a fixed clock for the lifetime of the object (tests).
class ScopedClock
{
public:
    explicit ScopedClock(const QDateTime &fixed) { Clock::setOverride([fixed] { return fixed; }); }
    ~ScopedClock() { Clock::setOverride({}); }
    ScopedClock(const ScopedClock &) = delete;
    ScopedClock &operator=(const ScopedClock &) = delete;
};

} // namespace quillmark
