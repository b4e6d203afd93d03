#include "rs232c_runner.h"

#include "mainform.h"
#include "rs232c.h"

#include "core/prompter.h"
#include "device/macro_executor.h"

namespace quillan {

Rs232cRunner::Rs232cRunner(MacroExecutor& executor, Prompter& prompter, std::function<void()> endProgram)
    : m_executor(executor), m_prompter(prompter), m_endProgram(std::move(endProgram))
{}

void Rs232cRunner::runMacro()
{
    m_executor.begin(m_mainWindow == nullptr || m_mainWindow->mainWindowShown());
    Rs232c window(m_executor, m_mainWindow);
    window.exec();
    if (const std::optional<PortFailure>& failure = m_executor.failure()) {
        m_prompter.message(kPortFailureTitle.toString(), PortFailureMessage(*failure), Prompter::Icon::Critical);
        m_endProgram();
    }
}

} // namespace quillan
