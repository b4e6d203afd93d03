#pragma once

#include <cstddef>
#include <optional>

namespace quillan {

class UnitLink;

// Re-arms the unit before a failed transmission is repeated, one action per tick of the
// caller's timer, both buffers discarded before each: RTS off, wake, RTS on, RTS off, r, RTS on,
// RTS off, Q, RTS on. Error 24 is shown as "ＲＳ－２３２Ｃが異常です！" and the action still
// runs (UnitLink::runReArmStep); any other port failure stops the re-arm, and the link keeps it.
class ReArmStepper
{
public:
    static constexpr int kTickMs = 50;

    explicit ReArmStepper(UnitLink& link) : m_link(link) {}

    // One action. Returns the interval before the next, or nothing when the re-arm is over.
    std::optional<int> tick();
    bool failed() const { return m_failed; }

private:
    UnitLink& m_link;
    std::size_t m_state = 0;
    bool m_failed = false;
};

} // namespace quillan
