#pragma once

#include "time_code.h"

#include <QString>

#include <array>
#include <cassert>
#include <cstdint>
#include <vector>

namespace quillan {

inline constexpr int kDefaultSystemMax = 1;
inline constexpr int kDefaultReservationMax = 4;
inline constexpr int kMinTableSize = 2;  // systems or slots per system
inline constexpr int kMaxTableSize = 99; // systems or slots per system
inline constexpr int kHistoryLineCount = 1000;
inline constexpr std::int16_t kEndlessCount = 100;

struct SystemEntry
{
    QString systemName;
    std::int16_t groupMask = 0; // bit 0 = group Ａ … bit 9 = group Ｊ
    std::int16_t flyingSeconds = 0;
    std::int16_t overrunSeconds = 0;
};

struct Reservation
{
    TimeCode startTime;
    TimeCode endTime;
    TimeCode fireStart; // derived, never stored
    TimeCode fireEnd;   // derived, never stored
    // The fireStart a running reservation started with; never stored. Its fireStart moving away
    // from it means its own data changed, which alone ends it early.
    TimeCode startedFireStart;
    std::array<std::int16_t, 7> weekdays{}; // Sunday … Saturday, 1 = runs that day
    std::int16_t running = 0;
    std::int16_t remaining = 0; // 0 empty, 1..99 occurrences left, 100 endless
    std::int16_t channel = 0;
    QString comment;

    bool isEmpty() const { return remaining == 0; }
    bool runsOnWeekday(int weekday) const { return weekdays[static_cast<std::size_t>(weekday - 1)] == 1; }

    friend bool operator==(const Reservation&, const Reservation&) = default;
};

enum class MacroKind : std::int16_t
{
    Start = 0,
    End = 1
};

// Everything the timer schedules: the systems, each system's reservation slots, the
// selection and the history log. Slot 0 of every system is a scratch row, never a reservation.
class Schedule
{
public:
    Schedule(int systemMax, int reservationMax);

    int systemMax() const { return m_systemMax; }
    int reservationMax() const { return m_reservationMax; }

    // Inline: the scheduler's scans call these for every slot once a second.
    Reservation& at(int system, int slot) { return m_slots[slotIndex(system, slot)]; }
    const Reservation& at(int system, int slot) const { return m_slots[slotIndex(system, slot)]; }
    SystemEntry& system(int system);
    const SystemEntry& system(int system) const;

    TimeCode now;
    int selectedSystem = 0;
    int currentSystem = 0;
    int currentReservation = 0;
    MacroKind currentMacroKind = MacroKind::Start;
    std::vector<QString> historyLines; // index 0 is the newest line

private:
    std::size_t slotIndex(int system, int slot) const
    {
        assert(system >= 0 && system <= m_systemMax && slot >= 0 && slot <= m_reservationMax);
        return static_cast<std::size_t>(system * (m_reservationMax + 1) + slot);
    }

    int m_systemMax;
    int m_reservationMax;
    std::vector<SystemEntry> m_systems;
    std::vector<Reservation> m_slots; // (reservationMax + 1) per system
};

// Moves every system's non-empty slots to the front, keeping their order.
void CompactReservations(Schedule& schedule);
// Rotates the system's slots down by one: the last slot comes to slot 1.
void MakeRoomAtTop(Schedule& schedule, int system);
void SwapReservations(Schedule& schedule, int systemA, int slotA, int systemB, int slotB);
// Copies every field of one reservation to another slot; either may be in the scratch row.
void CopyReservation(Schedule& schedule, int toSystem, int toSlot, int fromSystem, int fromSlot);
// True when a reservation of the system, or of a system sharing a group bit with it, is running.
bool IsSystemBusy(const Schedule& schedule, int system);
// The busy test for every system at once, in one sweep over the tables.
std::vector<bool> BusySystems(const Schedule& schedule);
bool IsTableFull(const Schedule& schedule, int system);

} // namespace quillan
