#pragma once

#include "scheduler/macro_runner.h"

namespace quillan::test {

// A runner with no unit: every macro is done at once; it only counts them.
class IdleMacroRunner final : public MacroRunner
{
public:
    MacroOutcome run(const MacroRequest&) override
    {
        ++runs;
        return MacroOutcome::Done;
    }

    int runs = 0;
};

} // namespace quillan::test
