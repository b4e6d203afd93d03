#pragma once

#include "core/clock.h"

namespace quillan::test {

// A clock that stands still until the test moves it.
class FakeClock final : public Clock
{
public:
    explicit FakeClock(TimeCode start) : m_now(start) {}

    TimeCode now() const override { return m_now; }
    void set(TimeCode t) { m_now = t; }
    void advanceSeconds(int seconds);

private:
    TimeCode m_now;
};

} // namespace quillan::test
