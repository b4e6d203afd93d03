#pragma once

#include "scheduler/next_occurrence.h"

#include <QString>

namespace quillan {

class Clock;
class Schedule;

// Registers the reservation that a reservation mail's body asks for and answers the text to
// mail back: the acceptance summary, or "NG" with the reason and the body (and, for an
// overlap, what it overlaps). A refused mail changes nothing. An accepted one becomes a new
// reservation at the top of its system, settled as an entered one is, then saved; the system
// is selected and its list drawn again. `actions.checkOverlap` is not used: the overlap check
// comes before the reservation is stored.
QString ProcessReservationMail(const QString& body, Schedule& schedule, const Clock& clock,
                               const SettleActions& actions);

} // namespace quillan
