/*
 * Formats a time code into the main window's time and date captions, padding fields with
 * QString::arg, and takes the weekday character from the core text helpers.
 */
#include "clock_captions.h"

#include "core/text_fit.h"

namespace quillan {

QString TimeCaption(TimeCode now)
{
    return QStringLiteral("%1:%2:%3")
        .arg(now.hour())
        .arg(now.minute(), 2, 10, QLatin1Char('0'))
        .arg(now.second(), 2, 10, QLatin1Char('0'));
}

QString DateCaption(TimeCode now)
{
    const DateCode date = now.date();
    return QStringLiteral("%1-%2-%3（%4）")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(WeekdayChar(WeekdayOf(date)));
}

} // namespace quillan
