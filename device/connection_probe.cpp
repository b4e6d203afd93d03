/*
 * Drives the connection check through ProbeSequence one step per tick. The step index, outcome and
 * reply text are kept between ticks, and restart rewinds them for another try.
 */
#include "connection_probe.h"

#include "unit_protocol.h"
#include "unit_sequences.h"

namespace quillan {
namespace {

constexpr int kReplyWaitMs = 1000;

} // namespace

std::optional<int> ConnectionProbe::tick()
{
    if (m_result == Result::Found) {
        return std::nullopt;
    }
    const auto steps = ProbeSequence();
    if (!m_link.runStep(steps[m_state])) {
        m_result = Result::PortFailed;
        return std::nullopt;
    }
    if (m_state + 1 < steps.size()) {
        // The unit gets a second to answer the probe byte.
        return m_state++ == kProbeByteStep ? kReplyWaitMs : kTickMs;
    }
    m_reply = m_link.ReadReplyText();
    if (m_link.portFailure()) {
        m_result = Result::PortFailed;
        return std::nullopt;
    }
    // Only the exact text OK counts, so an empty reply gives NotFound. A found probe asks for one
    // more tick, and that tick then returns nothing at the opening check.
    m_result = m_reply == u"OK" ? Result::Found : Result::NotFound;
    return m_result == Result::Found ? std::optional<int>(kTickMs) : std::nullopt;
}

void ConnectionProbe::restart()
{
    m_state = 0;
    m_result = Result::Pending;
    m_reply.clear();
}

} // namespace quillan
