#include "fake_clock.h"

namespace quillan::test {

void FakeClock::advanceSeconds(int seconds)
{
    m_now = AddSeconds(m_now, seconds);
}

} // namespace quillan::test
