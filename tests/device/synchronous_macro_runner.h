#pragma once

#include "core/event_pump.h"
#include "device/macro_executor.h"
#include "scheduler/macro_runner.h"

namespace quillan::test {

// Walks the macro to its end before returning, letting the fake time pass between ticks.
class SynchronousMacroRunner final : public MacroRunner
{
public:
    SynchronousMacroRunner(MacroExecutor& executor, EventPump& pump) : m_executor(executor), m_pump(pump) {}

    MacroOutcome run(const MacroRequest&) override
    {
        m_executor.begin();
        for (std::optional<int> interval = MacroExecutor::kFirstTickMs; interval; interval = m_executor.tick()) {
            m_pump.sleep(*interval);
        }
        return m_executor.failure() ? MacroOutcome::Fatal : MacroOutcome::Done;
    }

private:
    MacroExecutor& m_executor;
    EventPump& m_pump;
};

} // namespace quillan::test
