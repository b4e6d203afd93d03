/*
 * Implements the system clock by splitting one QDateTime snapshot into a TimeCode, while a timer
 * started at construction supplies the monotonic milliseconds.
 */
#include "clock.h"

#include <QDateTime>

namespace quillan {

SystemClock::SystemClock()
{
    m_monotonic.start();
}

TimeCode SystemClock::now() const
{
    const QDateTime current = QDateTime::currentDateTime();
    const QDate date = current.date();
    const QTime time = current.time();
    return TimeCode::fromParts(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second());
}

std::int64_t SystemClock::monotonicMs() const
{
    return m_monotonic.elapsed();
}

} // namespace quillan
