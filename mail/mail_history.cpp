/*
 * Formats a mail history line as kind, date, weekday, time and text; AddMailHistoryEntry both logs
 * it and pushes it into the schedule's history.
 */
#include "mail_history.h"

#include "core/log.h"
#include "core/schedule.h"
#include "core/text_fit.h"
#include "core/time_code.h"
#include "scheduler/list_lines.h"

namespace quillan {

QString MailHistoryLine(TimeCode now, const QString& kind, const QString& text)
{
    return kind + u' ' + RenderDate(now) + u' ' + WeekdayChar(WeekdayOf(now.date())) + u' ' + RenderTime(now) + u' ' +
           text;
}

void AddMailHistoryEntry(Schedule& schedule, TimeCode now, const QString& kind, const QString& text)
{
    QString line = MailHistoryLine(now, kind, text);
    qCInfo(lcMail).noquote() << line;
    PushHistoryLine(schedule, std::move(line));
}

} // namespace quillan
