#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace quillan {

class Schedule;
struct Reservation;
struct TimeCode;

// Captions above the two lists; their columns match the lines built below in a font where a
// full-width character is two half-width columns wide.
inline constexpr QStringView kReservationListHeader =
    u"No 開始日     曜日指定      開始     終了     CH  残   コメント       (L)";
inline constexpr QStringView kSystemListHeader = u"No  システム               (0-9,M)";

// The number right-aligned in `width` columns; wider numbers show only their last columns,
// so a damaged value never breaks the layout.
QString RightAligned(int n, int width);
// One line per slot 1..reservationMax of the system; an empty slot shows only its number.
QStringList RenderReservationList(const Schedule& schedule, int system);
// The start date as YY-MM-DD.
QString RenderDate(TimeCode t);
// The time as eight columns: " 9:05:30", and " 9:05   " for a whole minute.
QString RenderTime(TimeCode t);
// The skip dialog's shorter line of one reservation: times, channel, count, mark and comment.
QString RenderTimesLine(const Reservation& r);
// One line per system 0..systemMax.
QStringList RenderSystemList(const Schedule& schedule);
// Pushes the oldest history line out and writes a new line 0 describing the current
// reservation at `now`. A hidden main window writes a fixed text instead of the comment.
void AppendHistory(Schedule& schedule, const QString& tag, bool mainWindowShown);
// Pushes the oldest history line out and makes the given line the newest.
void PushHistoryLine(Schedule& schedule, QString line);

} // namespace quillan
