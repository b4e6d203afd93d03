#pragma once

#include "scheduler/macro_runner.h"

#include <functional>

class QWidget;

namespace quillan {

class MacroExecutor;
class Prompter;
class Rs232c;

// Runs a macro in the modal Rs232c window over the main window. A port failure the macro could
// not go past is shown as "ERROR CODE =" and reported as fatal; the caller ends the program
// through its normal shutdown, so the schedule and the history are saved.
class Rs232cRunner final : public MacroRunner
{
public:
    // `stopRequested` answers whether the program is stopping; no macro starts then.
    Rs232cRunner(MacroExecutor& executor, Prompter& prompter, std::function<bool()> stopRequested);

    // The window the macro window opens over.
    void setMainWindow(QWidget* mainWindow) { m_mainWindow = mainWindow; }
    MacroOutcome run(const MacroRequest& request) override;
    // The program is stopping: a macro running now stops after its current step.
    void interrupt();

private:
    MacroExecutor& m_executor;
    Prompter& m_prompter;
    std::function<bool()> m_stopRequested;
    QWidget* m_mainWindow = nullptr;
    Rs232c* m_window = nullptr; // while a macro runs
};

} // namespace quillan
