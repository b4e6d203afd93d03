#pragma once

namespace quillan {

// Runs one macro to its end before returning. The scheduler sets currentSystem,
// currentReservation and currentMacroKind of the schedule before the call.
class MacroRunner
{
public:
    virtual ~MacroRunner() = default;
    virtual void runMacro() = 0;
};

} // namespace quillan
