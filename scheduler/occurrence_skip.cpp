/*
 * Previews and applies a skip of a reservation's occurrences through two scratch rows. BeginSkip
 * fills both rows, ShiftSkipCopy may then be called any number of times, and CommitSkip writes the
 * shifted copy back, so the calls must come in that order. The scheduler's scans also write
 * fireStart and fireEnd into slot 0 of system 0, so a skip reads only the start and end times from
 * the rows.
 */
#include "occurrence_skip.h"

#include "next_occurrence.h"

#include "core/schedule.h"

#include <algorithm>

namespace quillan {
namespace {

constexpr int kScratchSlot = 0;

bool HasTickedWeekday(const Reservation& r)
{
    return std::any_of(r.weekdays.begin(), r.weekdays.end(), [](std::int16_t flag) { return flag == 1; });
}

} // namespace

void BeginSkip(Schedule& schedule, int system, int slot)
{
    CopyReservation(schedule, kSkipSourceSystem, kScratchSlot, system, slot);
    CopyReservation(schedule, kSkipCopySystem, kScratchSlot, kSkipSourceSystem, kScratchSlot);
}

void ShiftSkipCopy(Schedule& schedule, int skips)
{
    // Each call starts over from the untouched source, so a call with skips = 3 after one with 2
    // gives three skips, not five.
    CopyReservation(schedule, kSkipCopySystem, kScratchSlot, kSkipSourceSystem, kScratchSlot);
    Reservation& copy = schedule.at(kSkipCopySystem, kScratchSlot);
    const bool weekdayTicked = HasTickedWeekday(copy);
    for (int i = 0; i < skips; ++i) {
        // Only the start moves here; CommitSkip later puts the end back on the start's date.
        copy.startTime = TimeCode::compose(AddDays(copy.startTime.date(), 1), copy.startTime.timeOfDay());
        if (weekdayTicked) {
            // The start date itself counts as selected, so a Monday-only reservation moved from
            // Monday to Tuesday goes on to the next Monday.
            AdvanceToSelectedWeekday(schedule, kSkipCopySystem, kScratchSlot);
        }
    }
}

void CommitSkip(Schedule& schedule, int system, int slot)
{
    Reservation& copy = schedule.at(kSkipCopySystem, kScratchSlot);
    const DateCode date = copy.startTime.date();
    // The end goes on the start's date first, so NormalizeEnd puts it on the next day when its
    // time of day is not later than the start's.
    copy.startTime = TimeCode::compose(date, copy.startTime.timeOfDay());
    copy.endTime = TimeCode::compose(date, copy.endTime.timeOfDay());
    NormalizeEnd(schedule, kSkipCopySystem, kScratchSlot);
    CopyReservation(schedule, system, slot, kSkipCopySystem, kScratchSlot);
}

} // namespace quillan
