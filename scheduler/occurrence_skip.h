#pragma once

namespace quillan {

class Schedule;

// Skipping occurrences works in the scratch rows: the unchanged source stands in slot 0 of
// system 0, the shifted copy in slot 0 of system 1.
inline constexpr int kSkipSourceSystem = 0;
inline constexpr int kSkipCopySystem = 1;

// Puts the reservation into both scratch rows.
void BeginSkip(Schedule& schedule, int system, int slot);
// The copy becomes the source moved past `skips` occurrences: each one moves the start to the
// next day and on to the next ticked weekday. Without a ticked weekday every day counts, so a
// skip never empties the reservation.
void ShiftSkipCopy(Schedule& schedule, int skips);
// Writes the copy's start date back to the reservation with its own times of day; its count,
// channel, weekdays and comment stay, and skipping uses up no occurrence. Settling the
// reservation (fire times, compaction, saving) is the caller's.
void CommitSkip(Schedule& schedule, int system, int slot);

} // namespace quillan
