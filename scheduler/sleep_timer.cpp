#include "sleep_timer.h"

#include "core/schedule.h"
#include "next_occurrence.h"

namespace quillan {
namespace {

// Starts at the current minute, runs at once (no start macro) and ends once.
Reservation SleepReservation(TimeCode now, int minutes)
{
    Reservation sleep;
    sleep.startTime = TimeCode::compose(now.date(), now.hour() * 10000 + now.minute() * 100);
    sleep.endTime = AddSeconds(sleep.startTime, minutes * 60);
    sleep.remaining = 1;
    sleep.running = 1;
    sleep.weekdays[static_cast<std::size_t>(WeekdayOf(now.date()) - 1)] = 1;
    sleep.comment = kSleepComment.toString();
    // The channel stays 0: a sleep timer switches off and has no programme of its own.
    return sleep;
}

} // namespace

SleepEntry EnterSleepReservation(Schedule& schedule, int system, TimeCode now, int minutes, const SettleActions& settle)
{
    if (minutes < kShortestSleepMinutes || minutes > kLongestSleepMinutes) {
        return SleepEntry::DurationOutOfRange;
    }
    // Making room at the top brings the last slot to slot 1, which must be an empty one.
    CompactReservations(schedule);
    if (IsTableFull(schedule, system)) {
        return SleepEntry::TableFull;
    }
    MakeRoomAtTop(schedule, system);
    schedule.at(system, 1) = SleepReservation(now, minutes);
    SettleReservation(schedule, system, 1, settle);
    return SleepEntry::Entered;
}

} // namespace quillan
