/*
 * Moves the wall time and the monotonic milliseconds forward by the same number of seconds.
 */
#include "fake_clock.h"

namespace quillan::test {

void FakeClock::advanceSeconds(int seconds)
{
    m_now = AddSeconds(m_now, seconds);
    m_monotonicMs += std::int64_t{seconds} * 1000;
}

} // namespace quillan::test
