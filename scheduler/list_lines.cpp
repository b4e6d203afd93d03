/*
 * Builds the fixed-column text of the reservation list, the system list, the skip dialog line and
 * the history lines from a Schedule. Shared formatters (two-digit numbers, right-aligned numbers,
 * dates, eight-column times) keep the columns under the headers. History lines go into
 * schedule.historyLines through PushHistoryLine, which holds that vector at kHistoryLineCount
 * entries, newest first.
 */
#include "list_lines.h"

#include "core/schedule.h"
#include "core/text_fit.h"

#include <algorithm>

namespace quillan {
namespace {

constexpr int kListCommentBytes = 18;
constexpr int kHistoryCommentBytes = 30;

QString TwoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0'));
}

// YY-MM-DD.
QString DateText(TimeCode t)
{
    const DateCode date = t.date();
    // Only the last two digits of the year are kept, by taking it modulo 100.
    return TwoDigits(date.year() % 100) + u'-' + TwoDigits(date.month()) + u'-' + TwoDigits(date.day());
}

// Always eight columns: the hour's leading zero becomes a space and a whole minute leaves
// its seconds blank, so 21:00 and 21:00:30 line up.
QString TimeText(TimeCode t)
{
    const QString seconds = t.second() == 0 ? QStringLiteral("   ") : u':' + TwoDigits(t.second());
    return RightAligned(t.hour(), 2) + u':' + TwoDigits(t.minute()) + seconds;
}

QString WeekdayPattern(const Reservation& r)
{
    QString pattern;
    for (int weekday = 1; weekday <= 7; ++weekday) {
        // Days 1 to 7 each give one character: the weekday's own, or a full-width dash when the
        // reservation does not run that day.
        pattern += r.runsOnWeekday(weekday) ? WeekdayChar(weekday) : QStringLiteral("－");
    }
    return pattern;
}

// The count ("EL" for endless), the running mark and the comment that end both lines.
QString CountMarkAndComment(const Reservation& r)
{
    const QString count = r.remaining == kEndlessCount ? QStringLiteral("EL") : RightAligned(r.remaining, 2);
    // Two spaces stand in for the full-width star when not running, which keeps the comment in the
    // same column.
    const QString mark = r.running == 1 ? QStringLiteral("★") : QStringLiteral("  ");
    return count + u' ' + mark + FlattenAndFit(r.comment, kListCommentBytes);
}

QString ReservationLine(const Reservation& r, int slot)
{
    if (r.isEmpty()) {
        return RightAligned(slot, 2);
    }
    return RightAligned(slot, 2) + u' ' + DateText(r.startTime) + u' ' + WeekdayPattern(r) + u' ' +
           TimeText(r.startTime) + u' ' + TimeText(r.endTime) + u' ' + RightAligned(r.channel, 3) +
           QStringLiteral("  ") + CountMarkAndComment(r);
}

bool IsSlotOf(const Schedule& schedule, int system, int slot)
{
    // Both bounds are inclusive; negative indices fail the check before at() is reached.
    return system >= 0 && system <= schedule.systemMax() && slot >= 0 && slot <= schedule.reservationMax();
}

// What a history line says about the reservation: its comment, or the system's name when the
// comment is empty. Indices that name no slot describe nothing.
QString HistoryText(const Schedule& schedule)
{
    if (!IsSlotOf(schedule, schedule.currentSystem, schedule.currentReservation)) {
        return {};
    }
    const QString& comment = schedule.at(schedule.currentSystem, schedule.currentReservation).comment;
    return comment.isEmpty() ? schedule.system(schedule.currentSystem).systemName
                             : FlattenAndFit(comment, kHistoryCommentBytes);
}

int CurrentChannel(const Schedule& schedule)
{
    if (!IsSlotOf(schedule, schedule.currentSystem, schedule.currentReservation)) {
        return 0;
    }
    return schedule.at(schedule.currentSystem, schedule.currentReservation).channel;
}

} // namespace

QString RightAligned(int n, int width)
{
    // rightJustified pads but never truncates, so right(width) cuts off the overflow: 7 gives "
    // 7", and 123 with width 2 gives "23".
    return QString::number(n).rightJustified(width, u' ').right(width);
}

QStringList RenderReservationList(const Schedule& schedule, int system)
{
    QStringList lines;
    if (system < 0 || system > schedule.systemMax()) {
        return lines;
    }
    // Slot 0 is never listed; the list starts at slot 1.
    for (int slot = 1; slot <= schedule.reservationMax(); ++slot) {
        lines.append(ReservationLine(schedule.at(system, slot), slot));
    }
    return lines;
}

QString RenderDate(TimeCode t)
{
    return DateText(t);
}

QString RenderTime(TimeCode t)
{
    return TimeText(t);
}

QString RenderTimesLine(const Reservation& r)
{
    return TimeText(r.startTime) + QStringLiteral("  ") + TimeText(r.endTime) + QStringLiteral("  ") +
           RightAligned(r.channel, 3) + QStringLiteral("  ") + CountMarkAndComment(r);
}

QStringList RenderSystemList(const Schedule& schedule)
{
    QStringList lines;
    for (int system = 0; system <= schedule.systemMax(); ++system) {
        lines.append(RightAligned(system, 2) + QStringLiteral("  ") + schedule.system(system).systemName);
    }
    return lines;
}

void AppendHistory(Schedule& schedule, const QString& tag, bool mainWindowShown)
{
    const TimeCode now = schedule.now;
    // The fixed text takes the place of the reservation's description while the main window is
    // hidden.
    const QString text = mainWindowShown ? HistoryText(schedule) : QStringLiteral("送信テスト");
    PushHistoryLine(schedule, tag + u' ' + DateText(now) + u' ' + WeekdayChar(WeekdayOf(now.date())) + u' ' +
                                  TimeText(now) + QStringLiteral("  ") + QString::number(CurrentChannel(schedule)) +
                                  QStringLiteral("  ") + text);
}

void PushHistoryLine(Schedule& schedule, QString line)
{
    std::vector<QString>& lines = schedule.historyLines;
    // Resizing first gives the log its fixed length however many lines it held. move_backward then
    // shifts each line one place toward the end, dropping the last, and the new line goes in
    // front.
    lines.resize(kHistoryLineCount);
    std::move_backward(lines.begin(), lines.end() - 1, lines.end());
    lines.front() = std::move(line);
}

} // namespace quillan
