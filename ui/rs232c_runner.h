#pragma once

#include "scheduler/macro_runner.h"

#include <functional>

namespace quillan {

class MacroExecutor;
class Mainform;
class Prompter;

// Runs a macro in the modal Rs232c window over the main window. A port failure the macro
// could not go past is shown as "ERROR CODE =" and then ends the program through `endProgram`,
// so the schedule and the history are saved as at any shutdown.
class Rs232cRunner final : public MacroRunner
{
public:
    Rs232cRunner(MacroExecutor& executor, Prompter& prompter, std::function<void()> endProgram);

    // The window the runner opens over; history lines also depend on whether it is shown.
    void setMainWindow(Mainform* mainWindow) { m_mainWindow = mainWindow; }
    void runMacro() override;

private:
    MacroExecutor& m_executor;
    Prompter& m_prompter;
    std::function<void()> m_endProgram;
    Mainform* m_mainWindow = nullptr;
};

} // namespace quillan
