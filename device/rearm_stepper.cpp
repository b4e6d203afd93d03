#include "rearm_stepper.h"

#include "serial_port.h"
#include "unit_protocol.h"
#include "unit_sequences.h"

#include "core/prompter.h"

namespace quillan {

std::optional<int> ReArmStepper::tick()
{
    const auto steps = ResendReArmSequence();
    if (m_failed || m_state >= steps.size()) {
        return std::nullopt;
    }
    // A fault while discarding does not cost the action its byte.
    if (!m_link.discardBuffers() && !passDeviceFault()) {
        return std::nullopt;
    }
    if (!m_link.runStep(steps[m_state]) && !passDeviceFault()) {
        return std::nullopt;
    }
    return ++m_state < steps.size() ? std::optional<int>(kTickMs) : std::nullopt;
}

bool ReArmStepper::passDeviceFault()
{
    const std::optional<PortFailure>& failure = m_link.portFailure();
    if (failure && failure->number == serial_error::kDeviceIo) {
        m_link.takePortFailure();
        m_prompter.message(kPortFailureTitle.toString(), kDeviceFaultText.toString(), Prompter::Icon::Warning);
        return true;
    }
    m_failed = true;
    return false;
}

} // namespace quillan
