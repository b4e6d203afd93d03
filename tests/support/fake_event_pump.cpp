/*
 * Lets fake time pass for pumped events and sleeps, and counts rounds, sleeps and total
 * milliseconds.
 */
#include "fake_event_pump.h"

#include "fake_clock.h"

namespace quillan::test {

FakeEventPump::FakeEventPump(FakeClock& clock, int millisecondsPerRound)
    : m_clock(clock), m_millisecondsPerRound(millisecondsPerRound)
{}

void FakeEventPump::processPendingEvents()
{
    ++m_rounds;
    pass(m_millisecondsPerRound);
}

void FakeEventPump::sleep(int milliseconds)
{
    ++m_sleeps;
    pass(milliseconds);
}

void FakeEventPump::pass(int milliseconds)
{
    m_elapsed += milliseconds;
    m_carry += milliseconds;
    // With 100 ms rounds, the tenth round brings the carry to 1000: the clock moves one second and
    // the carry returns to 0.
    if (m_carry >= 1000) {
        m_clock.advanceSeconds(m_carry / 1000);
        m_carry %= 1000;
    }
    if (m_onEvents) {
        m_onEvents();
    }
}

} // namespace quillan::test
