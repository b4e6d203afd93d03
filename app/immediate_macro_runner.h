#pragma once

#include "scheduler/macro_runner.h"

namespace quillan {

// Runs no steps: with no infrared unit attached, a macro has nothing to send.
class ImmediateMacroRunner final : public MacroRunner
{
public:
    void runMacro() override {}
};

} // namespace quillan
