#pragma once

#include "core/event_pump.h"

#include <functional>
#include <utility>

namespace quillan::test {

class FakeClock;

// Lets time pass instead of waiting: every round of events moves the fake clock on by a fixed
// step, and a sleep by its length. The clock shows whole seconds, so the milliseconds add up
// until they make one. A hook stands for what happens in the world meanwhile (a key pressed
// in front of the unit, a button clicked).
class FakeEventPump final : public EventPump
{
public:
    explicit FakeEventPump(FakeClock& clock, int millisecondsPerRound = 100);

    void processPendingEvents() override;
    void sleep(int milliseconds) override;

    // Runs once per round of events and once per sleep, after the clock moved.
    void setOnEvents(std::function<void()> hook) { m_onEvents = std::move(hook); }

    int rounds() const { return m_rounds; }
    int sleeps() const { return m_sleeps; }
    long long elapsedMilliseconds() const { return m_elapsed; }

private:
    void pass(int milliseconds);

    FakeClock& m_clock;
    int m_millisecondsPerRound;
    int m_carry = 0; // milliseconds not yet shown by the clock
    long long m_elapsed = 0;
    int m_rounds = 0;
    int m_sleeps = 0;
    std::function<void()> m_onEvents;
};

} // namespace quillan::test
