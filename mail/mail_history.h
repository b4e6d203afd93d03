#pragma once

#include <QString>

namespace quillan {

class Schedule;
struct TimeCode;

// The history line of a mail event: the kind, the date as YY-MM-DD, the weekday, the time in
// eight columns and the text, e.g. "Mail 24-01-31 水 21:30:05 予約受理通知を送信".
QString MailHistoryLine(TimeCode now, const QString& kind, const QString& text);

// Puts that line at the top of the history; the oldest line drops out.
void AddMailHistoryEntry(Schedule& schedule, TimeCode now, const QString& kind, const QString& text);

} // namespace quillan
