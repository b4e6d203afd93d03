/*
 * Runs the re-arm sequence one step per call, advancing m_state only after a step succeeds.
 */
#include "rearm_stepper.h"

#include "unit_protocol.h"
#include "unit_sequences.h"

namespace quillan {

std::optional<int> ReArmStepper::tick()
{
    const auto steps = ResendReArmSequence();
    // After a failed step, every later call does nothing.
    if (m_failed || m_state >= steps.size()) {
        return std::nullopt;
    }
    if (!m_link.runReArmStep(steps[m_state])) {
        m_failed = true;
        return std::nullopt;
    }
    return ++m_state < steps.size() ? std::optional<int>(kTickMs) : std::nullopt;
}

} // namespace quillan
