/*
 * Tests WaitSeconds on a fake clock and event pump. It waits until the clock's second has changed
 * one time more than asked, lets events run on each look at the clock, and counts a clock set
 * backwards as one change.
 */
#include "mail/wait_seconds.h"

#include "core/time_code.h"
#include "support/fake_clock.h"
#include "support/fake_event_pump.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

using test::FakeClock;
using test::FakeEventPump;

TEST(WaitSecondsTest, WaitsUntilTheSecondChangedOneTimeMoreThanAsked)
{
    struct Case
    {
        int seconds;
        int millisecondsIntoTheSecond; // how far the current second had gone when the wait began
        long long waited;
    };
    // For example, asked for 5 seconds 500 ms into a second, the first change comes after 500 ms
    // and five more follow in 5000 ms, so the wait is 5500 ms. Asked for 0 at 950 ms, the one
    // change comes after 50 ms.
    const Case kCases[] = {
        {5, 0, 6000}, {5, 500, 5500}, {5, 999, 5050}, {0, 0, 1000}, {0, 950, 50}, {1, 300, 1700},
    };
    for (const Case& c : kCases) {
        // Starting two seconds before midnight makes the waits of a second or more cross into the
        // next day, and the seconds must still count across it.
        FakeClock clock(TimeCode::fromParts(2024, 1, 31, 23, 59, 58));
        FakeEventPump pump(clock);
        // Sleeping first makes the wait begin that many milliseconds into the current second.
        pump.sleep(c.millisecondsIntoTheSecond);
        const long long before = pump.elapsedMilliseconds();
        const TimeCode start = clock.now();

        WaitSeconds(c.seconds, clock, pump);

        EXPECT_EQ(pump.elapsedMilliseconds() - before, c.waited) << c.seconds << ' ' << c.millisecondsIntoTheSecond;
        EXPECT_EQ(SecondsBetween(start, clock.now()), c.seconds + 1);
    }
}

TEST(WaitSecondsTest, EventsRunWhileItWaits)
{
    FakeClock clock(TimeCode::fromParts(2024, 1, 31, 21, 30, 0));
    FakeEventPump pump(clock);
    int rounds = 0;
    pump.setOnEvents([&] { ++rounds; });
    WaitSeconds(5, clock, pump);
    // Looked at the clock many times a second, but never without letting events run.
    EXPECT_GE(rounds, 60);
    EXPECT_EQ(rounds, pump.sleeps() + pump.rounds());
}

TEST(WaitSecondsTest, AClockSetBackCountsAsOneChange)
{
    FakeClock clock(TimeCode::fromParts(2024, 1, 31, 21, 30, 0));
    FakeEventPump pump(clock);
    bool stepped = false;
    pump.setOnEvents([&] {
        if (!stepped && pump.elapsedMilliseconds() >= 2500) {
            stepped = true;
            // The clock goes back an hour between two whole seconds, yet the test expects 5000 ms,
            // the same as an undisturbed wait.
            clock.set(TimeCode::fromParts(2024, 1, 31, 20, 30, 0));
        }
    });
    WaitSeconds(5, clock, pump);
    // Changes at 1, 2, 2.5 (the step), 3, 4 and 5 seconds.
    EXPECT_EQ(pump.elapsedMilliseconds(), 5000);
}

} // namespace
} // namespace quillan
