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
} // namespace

QDateTime Clock::now()
{
    QMutexLocker lock(&overrideMutex);
    if (const auto &source = overrideSource())
        return source();
    return QDateTime::currentDateTime();
}

void Clock::setOverride(std::function<QDateTime()> source)
{
    QMutexLocker lock(&overrideMutex);
    overrideSource() = std::move(source);
}

} // namespace quillmark
