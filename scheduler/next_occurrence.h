#pragma once

#include <functional>

namespace quillan {

class Schedule;

// Re-derives endTime from startTime's date: the same day when the end time of day is later
// than the start's, otherwise the next day (equal times mean 24 hours).
void NormalizeEnd(Schedule& schedule, int system, int slot);
// fireStart = start less the system's flying seconds, fireEnd = end plus its overrun seconds,
// both one day earlier when the comment holds "%tomorrow$".
void ComputeFireTimes(Schedule& schedule, int system, int slot);
// Moves the occurrence forward to the first selected weekday, the start date included;
// empties the slot when no weekday is selected. Fire times are left to the caller.
void AdvanceToSelectedWeekday(Schedule& schedule, int system, int slot);
// Moves every idle reservation whose fireEnd has passed to its next occurrence, from today on.
// Returns true when any reservation moved, so the caller can redraw the list.
bool CatchUpReservations(Schedule& schedule);

// The three table-wide passes run at load and after the flying or overrun seconds changed.
void NormalizeAllEnds(Schedule& schedule);
void ComputeAllFireTimes(Schedule& schedule);
void AdvanceAllToSelectedWeekday(Schedule& schedule);

// What follows a change of a reservation besides the table work; each is filled by the caller.
struct SettleActions
{
    std::function<void()> saveSchedule;
    std::function<void(int system)> renderList;
    std::function<void(int system, int slot)> checkOverlap;
};

// The sequence run after a reservation was entered or changed.
void SettleReservation(Schedule& schedule, int system, int slot, const SettleActions& actions);

} // namespace quillan
