#include "rs232c_runner.h"

#include "rs232c.h"

#include "core/prompter.h"
#include "device/macro_executor.h"

namespace quillan {

Rs232cRunner::Rs232cRunner(MacroExecutor& executor, Prompter& prompter, std::function<bool()> stopRequested)
    : m_executor(executor), m_prompter(prompter), m_stopRequested(std::move(stopRequested))
{}

MacroOutcome Rs232cRunner::run(const MacroRequest&)
{
    if (m_stopRequested()) {
        return MacroOutcome::Interrupted;
    }
    // The executor reads the request from the schedule's current reservation, set by the caller.
    m_executor.begin();
    Rs232c window(m_executor, m_mainWindow);
    m_window = &window;
    window.exec();
    m_window = nullptr;
    if (const std::optional<PortFailure>& failure = m_executor.failure()) {
        m_prompter.message(kPortFailureTitle.toString(), PortFailureMessage(*failure), Prompter::Icon::Critical);
        return MacroOutcome::Fatal;
    }
    // A window left because the program quits (every event loop ends) did not finish either.
    return window.result() == QDialog::Accepted ? MacroOutcome::Done : MacroOutcome::Interrupted;
}

void Rs232cRunner::interrupt()
{
    if (m_window != nullptr) {
        m_window->interrupt();
    }
}

} // namespace quillan
