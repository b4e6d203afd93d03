/*
 * Lays out the timer's reservation table as one flat array and provides the slot operations and
 * busy tests built on it. Every helper works through Schedule::at and Schedule::system, which
 * assert their bounds, and reservations move only by whole-value swap or copy. Compaction,
 * rotation and the busy tests count slots from 1 and leave slot 0 of each system alone.
 */
#include "schedule.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace quillan {

// With the default sizes 1 and 4 this gives 2 systems of 5 slots each, 10 reservations in all, and
// 1000 empty history lines.
Schedule::Schedule(int systemMax, int reservationMax)
    : historyLines(kHistoryLineCount), m_systemMax(systemMax), m_reservationMax(reservationMax),
      m_systems(static_cast<std::size_t>(systemMax + 1)),
      m_slots(static_cast<std::size_t>((systemMax + 1) * (reservationMax + 1)))
{
    assert(systemMax >= 0 && reservationMax >= 1);
}

SystemEntry& Schedule::system(int system)
{
    // Routes through the const overload so the bounds assertion lives in one place.
    return const_cast<SystemEntry&>(std::as_const(*this).system(system));
}

const SystemEntry& Schedule::system(int system) const
{
    assert(system >= 0 && system <= m_systemMax);
    return m_systems[static_cast<std::size_t>(system)];
}

void CompactReservations(Schedule& schedule)
{
    const int last = schedule.reservationMax();
    for (int system = 0; system <= schedule.systemMax(); ++system) {
        // A stable partition: filled slots keep their order, empty ones (with their stale
        // contents) move behind them.
        int target = 1;
        // Example: [A, empty, B, empty] moves B from slot 3 to slot 2, giving [A, B, empty,
        // empty].
        for (int slot = 1; slot <= last; ++slot) {
            if (!schedule.at(system, slot).isEmpty()) {
                if (slot != target) {
                    SwapReservations(schedule, system, target, system, slot);
                }
                ++target;
            }
        }
    }
}

void MakeRoomAtTop(Schedule& schedule, int system)
{
    // Swapping from the bottom up carries the last slot to slot 1: [A, B, C, D] becomes [D, A, B,
    // C].
    for (int slot = schedule.reservationMax(); slot >= 2; --slot) {
        SwapReservations(schedule, system, slot, system, slot - 1);
    }
}

void SwapReservations(Schedule& schedule, int systemA, int slotA, int systemB, int slotB)
{
    std::swap(schedule.at(systemA, slotA), schedule.at(systemB, slotB));
}

void CopyReservation(Schedule& schedule, int toSystem, int toSlot, int fromSystem, int fromSlot)
{
    schedule.at(toSystem, toSlot) = schedule.at(fromSystem, fromSlot);
}

namespace {

bool HasRunningSlot(const Schedule& schedule, int system)
{
    for (int slot = 1; slot <= schedule.reservationMax(); ++slot) {
        if (schedule.at(system, slot).running == 1) {
            return true;
        }
    }
    return false;
}

bool SharesGroup(const Schedule& schedule, int system, int other)
{
    const std::int16_t mask = schedule.system(system).groupMask;
    // Mask 0 means no group, so the system shares only with itself; otherwise any common bit links
    // two systems.
    return mask == 0 ? other == system : (schedule.system(other).groupMask & mask) != 0;
}

} // namespace

bool IsSystemBusy(const Schedule& schedule, int system)
{
    for (int other = 0; other <= schedule.systemMax(); ++other) {
        if (SharesGroup(schedule, system, other) && HasRunningSlot(schedule, other)) {
            return true;
        }
    }
    return false;
}

std::vector<bool> BusySystems(const Schedule& schedule)
{
    const auto count = static_cast<std::size_t>(schedule.systemMax() + 1);
    // Each system's slots are scanned once here, so the pair loop below tests only group masks.
    std::vector<bool> running(count);
    for (int system = 0; system <= schedule.systemMax(); ++system) {
        running[static_cast<std::size_t>(system)] = HasRunningSlot(schedule, system);
    }
    std::vector<bool> busy(count);
    for (int system = 0; system <= schedule.systemMax(); ++system) {
        for (int other = 0; other <= schedule.systemMax(); ++other) {
            if (running[static_cast<std::size_t>(other)] && SharesGroup(schedule, system, other)) {
                busy[static_cast<std::size_t>(system)] = true;
                break;
            }
        }
    }
    return busy;
}

bool IsTableFull(const Schedule& schedule, int system)
{
    // Once the table is compacted, the last slot is filled only when every slot is.
    return !schedule.at(system, schedule.reservationMax()).isEmpty();
}

} // namespace quillan
