#include "next_occurrence.h"

#include "core/schedule.h"

#include <algorithm>
#include <cassert>

namespace quillan {
namespace {

// Fires one day before the stored date, so that the stored date can name the day the
// comment speaks of.
bool FiresDayBefore(const QString& comment)
{
    return comment.contains(QStringLiteral("%tomorrow$"), Qt::CaseSensitive);
}

TimeCode OneDayEarlier(TimeCode t)
{
    return TimeCode::compose(AddDays(t.date(), -1), t.timeOfDay());
}

TimeCode FireEndOf(const Reservation& r, const SystemEntry& system)
{
    const TimeCode end = FiresDayBefore(r.comment) ? OneDayEarlier(r.endTime) : r.endTime;
    return AddSeconds(end, system.overrunSeconds);
}

// Places the occurrence's start on the given date, keeping its time of day, and derives the end.
void PlaceOn(Reservation& r, DateCode date)
{
    r.startTime = TimeCode::compose(date, r.startTime.timeOfDay());
    r.endTime = TimeCode::compose(date, r.endTime.timeOfDay());
}

void NormalizeEnd(Reservation& r)
{
    const int start = r.startTime.timeOfDay();
    const int end = r.endTime.timeOfDay();
    const DateCode date = r.startTime.date();
    r.endTime = TimeCode::compose(start < end ? date : AddDays(date, 1), end);
}

// The number of days to add so that the occurrence's fire end lies after now, when the
// occurrence is first placed on today's date. Placed on today, the fire end falls no earlier
// than yesterday's midnight (the end is today or tomorrow, at most a day earlier with
// "%tomorrow$", and overrun seconds only move it later), so the answer is 0, 1 or 2.
int DaysUntilFireEndAhead(TimeCode fireEndToday, TimeCode now)
{
    if (fireEndToday > now) {
        return 0;
    }
    assert(fireEndToday.date() >= AddDays(now.date(), -1));
    const int fromYesterday = fireEndToday.date() < now.date() ? 1 : 0;
    const int pastTimeOfDay = fireEndToday.timeOfDay() <= now.timeOfDay() ? 1 : 0;
    return fromYesterday + pastTimeOfDay;
}

template <typename Action> void ForEachSlot(Schedule& schedule, Action action)
{
    for (int system = 0; system <= schedule.systemMax(); ++system) {
        for (int slot = 1; slot <= schedule.reservationMax(); ++slot) {
            action(system, slot, schedule.at(system, slot));
        }
    }
}

} // namespace

void NormalizeEnd(Schedule& schedule, int system, int slot)
{
    NormalizeEnd(schedule.at(system, slot));
}

void ComputeFireTimes(Schedule& schedule, int system, int slot)
{
    Reservation& r = schedule.at(system, slot);
    const SystemEntry& entry = schedule.system(system);
    const TimeCode start = FiresDayBefore(r.comment) ? OneDayEarlier(r.startTime) : r.startTime;
    r.fireEnd = FireEndOf(r, entry);
    r.fireStart = SubtractSeconds(start, entry.flyingSeconds);
}

void AdvanceToSelectedWeekday(Schedule& schedule, int system, int slot)
{
    Reservation& r = schedule.at(system, slot);
    if (std::none_of(r.weekdays.begin(), r.weekdays.end(), [](std::int16_t flag) { return flag == 1; })) {
        r.remaining = 0;
        return;
    }
    // Walk the weekday flags from the start date's weekday on rather than the calendar; the
    // first selected one is at most six days ahead.
    const DateCode date = r.startTime.date();
    const int weekday = WeekdayOf(date);
    int days = 0;
    while (!r.runsOnWeekday((weekday - 1 + days) % 7 + 1)) {
        ++days;
    }
    if (days == 0) {
        return;
    }
    PlaceOn(r, AddDays(date, days));
    NormalizeEnd(r);
}

bool CatchUpReservations(Schedule& schedule)
{
    const TimeCode now = schedule.now;
    const DateCode today = now.date();
    bool moved = false;
    ForEachSlot(schedule, [&](int system, int slot, Reservation& r) {
        if (r.remaining <= 0 || r.running != 0 || r.fireEnd > now) {
            return;
        }
        // From today on, never to a day between the stored date and today: occurrences that
        // passed unrun are skipped and not counted.
        PlaceOn(r, today);
        NormalizeEnd(r);
        const int days = DaysUntilFireEndAhead(FireEndOf(r, schedule.system(system)), now);
        if (days > 0) {
            r.startTime = TimeCode::compose(AddDays(r.startTime.date(), days), r.startTime.timeOfDay());
            r.endTime = TimeCode::compose(AddDays(r.endTime.date(), days), r.endTime.timeOfDay());
        }
        AdvanceToSelectedWeekday(schedule, system, slot);
        ComputeFireTimes(schedule, system, slot);
        moved = true;
    });
    return moved;
}

void NormalizeAllEnds(Schedule& schedule)
{
    ForEachSlot(schedule, [](int, int, Reservation& r) {
        if (r.remaining > 0) {
            NormalizeEnd(r);
        }
    });
}

void ComputeAllFireTimes(Schedule& schedule)
{
    ForEachSlot(schedule, [&schedule](int system, int slot, const Reservation& r) {
        if (r.remaining != 0) {
            ComputeFireTimes(schedule, system, slot);
        }
    });
}

void AdvanceAllToSelectedWeekday(Schedule& schedule)
{
    ForEachSlot(schedule, [&schedule](int system, int slot, const Reservation& r) {
        if (r.remaining > 0) {
            AdvanceToSelectedWeekday(schedule, system, slot);
        }
    });
}

void SettleReservation(Schedule& schedule, int system, int slot, const SettleActions& actions)
{
    NormalizeEnd(schedule, system, slot);
    ComputeFireTimes(schedule, system, slot);
    CatchUpReservations(schedule);
    AdvanceToSelectedWeekday(schedule, system, slot);
    ComputeFireTimes(schedule, system, slot);

    // Compaction may move the settled reservation forward; the overlap check must look at it
    // where it now stands, and has nothing to check when the reservation was emptied.
    const bool kept = !schedule.at(system, slot).isEmpty();
    int settledSlot = 0;
    for (int k = 1; kept && k <= slot; ++k) {
        settledSlot += schedule.at(system, k).isEmpty() ? 0 : 1;
    }
    CompactReservations(schedule);
    if (actions.saveSchedule) {
        actions.saveSchedule();
    }
    if (actions.renderList) {
        actions.renderList(system);
    }
    if (kept && actions.checkOverlap) {
        actions.checkOverlap(system, settledSlot);
    }
}

} // namespace quillan
