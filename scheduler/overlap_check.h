#pragma once

#include <QString>

#include <vector>

namespace quillan {

class Schedule;
struct Reservation;

enum class OverlapKind
{
    Recording,   // the recording windows overlap (warning A)
    MacroWindow, // only the windows widened by flying and overrun seconds do (warning B)
};

// One reservation as a warning names it.
struct OverlapParty
{
    int system = 0;
    int slot = 0;
    QString systemName;
    QString comment;

    friend bool operator==(const OverlapParty&, const OverlapParty&) = default;
};

// One other reservation found overlapping the checked one; at most one per other reservation.
struct OverlapFinding
{
    OverlapKind kind = OverlapKind::Recording;
    OverlapParty subject;
    OverlapParty other;

    friend bool operator==(const OverlapFinding&, const OverlapFinding&) = default;
};

// Walks the future occurrences of the reservation (system, slot) beside those of every other
// reservation of its system or of a system sharing a group with it, systems and slots in
// ascending order, and returns the ones that overlap. Changes nothing.
std::vector<OverlapFinding> CheckOverlap(const Schedule& schedule, int system, int slot);
// The same walk for a reservation that is not in the tables yet and would join `system`; its
// remaining count is the number of occurrences compared. The findings name it as slot 0.
std::vector<OverlapFinding> CheckOverlapOfNew(const Schedule& schedule, int system, const Reservation& candidate);

} // namespace quillan
