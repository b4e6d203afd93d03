#pragma once

#include "core/schedule.h"

namespace quillan {

// The macro of one reservation: its system and slot, and whether the start or the end macro.
struct MacroRequest
{
    int system = 0;
    int slot = 0;
    MacroKind kind = MacroKind::Start;
};

enum class MacroOutcome
{
    Done,        // the macro ran to its end (a unit that did not answer still counts: it was tried)
    Interrupted, // the program is stopping; the macro stopped after its current step
    Fatal,       // the port failed past repair; the program must end
};

// Runs one macro to its end before returning. The scheduler sets currentSystem,
// currentReservation and currentMacroKind of the schedule to the request before the call.
class MacroRunner
{
public:
    virtual ~MacroRunner() = default;
    virtual MacroOutcome run(const MacroRequest& request) = 0;
};

} // namespace quillan
