#pragma once

#include "core/clock.h"

namespace quillan::test {

// A clock that stands still until the test moves it. Moving it on lets time pass on both
// clocks; setting it is a step of the wall clock alone, as a correction would make.
class FakeClock final : public Clock
{
public:
    explicit FakeClock(TimeCode start) : m_now(start) {}

    TimeCode now() const override { return m_now; }
    std::int64_t monotonicMs() const override { return m_monotonicMs; }
    void set(TimeCode t) { m_now = t; }
    void advanceSeconds(int seconds);

private:
    TimeCode m_now;
    std::int64_t m_monotonicMs = 0;
};

} // namespace quillan::test
