#pragma once

#include <cstddef>
#include <optional>

namespace quillan {

class Prompter;
class UnitLink;

// Re-arms the unit before a failed transmission is repeated, one action per tick of the
// caller's timer, both buffers discarded before each: RTS off, wake, RTS on, RTS off, r, RTS on,
// RTS off, Q, RTS on. Error 24 is shown as "ＲＳ－２３２Ｃが異常です！" and the action still
// runs; any other port failure stops the re-arm, and the link keeps it.
class ReArmStepper
{
public:
    static constexpr int kTickMs = 50;

    ReArmStepper(UnitLink& link, Prompter& prompter) : m_link(link), m_prompter(prompter) {}

    // One action. Returns the interval before the next, or nothing when the re-arm is over.
    std::optional<int> tick();
    bool failed() const { return m_failed; }

private:
    // False when the port failed past error 24.
    bool passDeviceFault();

    UnitLink& m_link;
    Prompter& m_prompter;
    std::size_t m_state = 0;
    bool m_failed = false;
};

} // namespace quillan
