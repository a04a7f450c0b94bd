/*
 * Answers time queries from a replaceable source and zone, both held in function-local statics and
 * guarded by one mutex. A source takes precedence in now() and its answer is returned as is,
 * without converting it to the zone override. The other conversions consult only the zone.
 */
#include "core/clock.h"

#include <QMutex>
#include <QMutexLocker>

namespace quillmark {

namespace {
QMutex overrideMutex;
std::function<QDateTime()> &overrideSource()
{
    static std::function<QDateTime()> source;
    return source;
}
std::optional<QTimeZone> &zoneOverride()
{
    static std::optional<QTimeZone> zone;
    return zone;
}
std::optional<QTimeZone> currentZoneOverride()
{
    QMutexLocker lock(&overrideMutex);
    return zoneOverride();
}
} // namespace

QDateTime Clock::now()
{
    {
        // This block must end before currentZoneOverride() runs, because that locks the same
        // non-recursive mutex. The source is called with the lock held, so it must not call back
        // into Clock.
        QMutexLocker lock(&overrideMutex);
        if (const auto &source = overrideSource())
            return source();
    }
    if (const std::optional<QTimeZone> zone = currentZoneOverride())
        return QDateTime::currentDateTimeUtc().toTimeZone(*zone);
    return QDateTime::currentDateTime();
}

void Clock::setOverride(std::function<QDateTime()> source)
{
    QMutexLocker lock(&overrideMutex);
    overrideSource() = std::move(source);
}

void Clock::setTimeZoneOverride(std::optional<QTimeZone> zone)
{
    QMutexLocker lock(&overrideMutex);
    zoneOverride() = std::move(zone);
}

QDateTime Clock::localDateTime(const QDate &date, const QTime &time)
{
    if (const std::optional<QTimeZone> zone = currentZoneOverride())
        return QDateTime(date, time, *zone);
    return QDateTime(date, time);
}

QDateTime Clock::toLocal(const QDateTime &moment)
{
    if (const std::optional<QTimeZone> zone = currentZoneOverride())
        return moment.toTimeZone(*zone);
    return moment.toLocalTime();
}

} // namespace quillmark
