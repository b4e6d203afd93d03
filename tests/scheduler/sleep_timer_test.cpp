/*
 * Checks how a sleep-timer reservation is entered at the top of a system's table and later run.
 * EnterSleepReservation takes a schedule, a system, the current time and a duration in minutes,
 * and returns a SleepEntry result. On success it calls the settle actions in turn; on a refusal it
 * leaves the table and the actions untouched. The fixture gives system 1 two daily reservations
 * due the following morning, and the tests expect them to slide down one slot. The last test hands
 * the result to a Scheduler driven second by second from a fake clock.
 */
#include "scheduler/sleep_timer.h"

#include "core/schedule.h"
#include "scheduler/history_log.h"
#include "scheduler/list_lines.h"
#include "scheduler/macro_runner.h"
#include "scheduler/next_occurrence.h"
#include "scheduler/scheduler.h"
#include "support/fake_clock.h"
#include "support/idle_scheduler_host.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace quillan {
namespace {

// Records what the settle sequence asked for, in order.
struct SettleLog
{
    // Each action appends to calls through the captured this, so the log must outlive the
    // SettleActions it hands out. The entries are save, render of a system, and overlap of a
    // system and slot.
    SettleActions actions()
    {
        return {[this] { calls.push_back("save"); },
                [this](int system) { calls.push_back("render " + std::to_string(system)); },
                [this](int system, int slot) {
                    calls.push_back("overlap " + std::to_string(system) + "/" + std::to_string(slot));
                }};
    }

    std::vector<std::string> calls;
};

// Two systems of four slots; system 1 holds two daily reservations.
class SleepTimerTest : public testing::Test
{
protected:
    SleepTimerTest()
    {
        for (int slot = 1; slot <= 2; ++slot) {
            Reservation& r = schedule.at(1, slot);
            // Time codes are decimal YYYYMMDDhhmmss, so adding slot * 10000 adds slot hours: slot
            // 1 runs 07:00 to 07:30 on the 7th and slot 2 runs 08:00 to 08:30.
            r.startTime = TimeCode{20240107060000 + slot * 10000};
            r.endTime = TimeCode{20240107063000 + slot * 10000};
            r.weekdays.fill(1);
            r.remaining = 3;
            r.channel = 8;
            r.comment = QStringLiteral("朝 %1").arg(slot);
            // Fire times are derived from the fields set above, so this call must come after them.
            ComputeFireTimes(schedule, 1, slot);
        }
        // Now is 21:34:50 on the 6th, the evening before both reservations.
        schedule.now = TimeCode{20240106213450};
    }

    Schedule schedule{1, 4};
    SettleLog settle;
};

TEST_F(SleepTimerTest, StartsAtTheCurrentMinuteAndEndsTheChosenMinutesLater)
{
    struct Case
    {
        std::int64_t now;
        int minutes;
        std::int64_t start;
        std::int64_t end;
    };
    // Seconds are dropped from now and the duration is added to that minute: 21:34:50 with 30
    // minutes gives 21:34:00 to 22:04:00. The later rows carry the end across a date, a year and
    // into 29 February.
    const std::vector<Case> cases = {
        {20240106213450, 30, 20240106213400, 20240106220400},
        {20240106150000, 540, 20240106150000, 20240107000000}, // exactly midnight
        {20240106203010, 540, 20240106203000, 20240107053000}, // on the next date
        {20241231235959, 1, 20241231235900, 20250101000000},   // into the next year
        {20240228235930, 90, 20240228235900, 20240229012900},  // a leap day
    };
    for (const Case& c : cases) {
        Schedule fresh{1, 4};
        ASSERT_EQ(EnterSleepReservation(fresh, 0, TimeCode{c.now}, c.minutes, {}), SleepEntry::Entered) << c.now;
        const Reservation& r = fresh.at(0, 1);
        EXPECT_EQ(r.startTime, TimeCode{c.start}) << c.now;
        EXPECT_EQ(r.endTime, TimeCode{c.end}) << c.now;
        EXPECT_EQ(r.remaining, 1);
        EXPECT_EQ(r.running, 1);
        std::array<std::int16_t, 7> today{};
        // Only today's weekday is set; WeekdayOf counts from 1, hence the minus one.
        today[static_cast<std::size_t>(WeekdayOf(TimeCode{c.now}.date()) - 1)] = 1;
        EXPECT_EQ(r.weekdays, today) << c.now;
    }
}

TEST_F(SleepTimerTest, GoesOnTopOfTheSystemAndIsSettledThere)
{
    schedule.system(1).flyingSeconds = 20;
    schedule.system(1).overrunSeconds = 45;
    const Reservation first = schedule.at(1, 1);
    const Reservation second = schedule.at(1, 2);

    ASSERT_EQ(EnterSleepReservation(schedule, 1, TimeCode{20240106213450}, 30, settle.actions()), SleepEntry::Entered);

    const Reservation& sleep = schedule.at(1, 1);
    EXPECT_EQ(sleep.comment, QStringLiteral("スリープ・タイマー"));
    EXPECT_EQ(sleep.channel, 0);
    // Fire start is the start less the flying seconds, 21:34:00 − 20 s = 21:33:40. Fire end is the
    // end plus the overrun, 22:04:00 + 45 s = 22:04:45.
    EXPECT_EQ(sleep.fireStart, TimeCode{20240106213340});
    EXPECT_EQ(sleep.fireEnd, TimeCode{20240106220445});
    // Each existing reservation moves down one slot, and system 0 is not touched.
    EXPECT_EQ(schedule.at(1, 2), first);
    EXPECT_EQ(schedule.at(1, 3), second);
    EXPECT_TRUE(schedule.at(1, 4).isEmpty());
    EXPECT_TRUE(schedule.at(0, 1).isEmpty());
    // Each settle action runs once, in this order, for system 1 and slot 1.
    EXPECT_EQ(settle.calls, (std::vector<std::string>{"save", "render 1", "overlap 1/1"}));

    const QStringList lines = RenderReservationList(schedule, 1);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines[0].contains(QStringLiteral("★"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("スリープ・タイマー"))) << lines[0].toStdString();
}

TEST_F(SleepTimerTest, RefusedDurationsChangeNothing)
{
    const Schedule before = schedule;
    // 0 and 541 lie just outside the 1 and 540 minutes the first test accepts. Every refusal must
    // come before anything is moved or settled.
    for (const int minutes : {0, 541, -1, 100000}) {
        EXPECT_EQ(EnterSleepReservation(schedule, 1, TimeCode{20240106213450}, minutes, settle.actions()),
                  SleepEntry::DurationOutOfRange)
            << minutes;
    }
    for (int slot = 1; slot <= 4; ++slot) {
        EXPECT_EQ(schedule.at(1, slot), before.at(1, slot)) << slot;
    }
    EXPECT_TRUE(settle.calls.empty());
}

TEST_F(SleepTimerTest, BoundsOfTheDurationAreTaken)
{
    for (const int minutes : {kShortestSleepMinutes, kLongestSleepMinutes}) {
        Schedule fresh{1, 4};
        EXPECT_EQ(EnterSleepReservation(fresh, 0, TimeCode{20240106213450}, minutes, {}), SleepEntry::Entered)
            << minutes;
    }
}

// The tables are full: making room would push the last reservation off the end.
TEST_F(SleepTimerTest, FullSystemKeepsEveryReservation)
{
    // Copies into slots 3 and 4 fill all four slots, so shifting down would drop slot 4.
    for (int slot = 3; slot <= 4; ++slot) {
        schedule.at(1, slot) = schedule.at(1, 1);
        schedule.at(1, slot).comment = QStringLiteral("夜 %1").arg(slot);
    }
    const Schedule before = schedule;
    EXPECT_EQ(EnterSleepReservation(schedule, 1, TimeCode{20240106213450}, 30, settle.actions()),
              SleepEntry::TableFull);
    for (int slot = 1; slot <= 4; ++slot) {
        EXPECT_EQ(schedule.at(1, slot), before.at(1, slot)) << slot;
    }
    EXPECT_TRUE(settle.calls.empty());
}

// A gap left by a deleted reservation is closed first, so the sleep timer still finds room.
TEST_F(SleepTimerTest, GapInTheListIsClosedBeforeMakingRoom)
{
    // Leaves 朝 1, empty, 昼, 朝 2 in slots 1 to 4. Closing the gap gives 朝 1, 昼, 朝 2, empty, and the
    // shift then fills slot 4.
    schedule.at(1, 4) = schedule.at(1, 2);
    schedule.at(1, 2) = Reservation{};
    schedule.at(1, 3) = schedule.at(1, 1);
    schedule.at(1, 3).comment = QStringLiteral("昼");
    ASSERT_EQ(EnterSleepReservation(schedule, 1, TimeCode{20240106213450}, 15, {}), SleepEntry::Entered);
    EXPECT_EQ(schedule.at(1, 1).comment, QStringLiteral("スリープ・タイマー"));
    EXPECT_EQ(schedule.at(1, 2).comment, QStringLiteral("朝 1"));
    EXPECT_EQ(schedule.at(1, 3).comment, QStringLiteral("昼"));
    EXPECT_EQ(schedule.at(1, 4).comment, QStringLiteral("朝 2"));
}

class RecordingRunner final : public MacroRunner
{
public:
    MacroOutcome run(const MacroRequest& request) override
    {
        // Keeps every request and reports Done, so the test can see which macros the scheduler
        // asked for.
        runs.push_back(request);
        return MacroOutcome::Done;
    }

    std::vector<MacroRequest> runs;
};

// No start macro runs for it; at its end the scheduler runs the end macro and empties the slot.
TEST_F(SleepTimerTest, SchedulerRunsOnlyTheEndMacroAndThenEmptiesTheSlot)
{
    test::FakeClock clock{TimeCode{20240106213450}};
    RecordingRunner runner;
    test::IdleSchedulerHost host;
    HistoryLog history{schedule};
    Scheduler scheduler{schedule, clock, runner, host, history, nullptr};
    schedule.system(1).overrunSeconds = 5;
    // Two minutes from 21:34:50 give 21:34:00 to 21:36:00, and an overrun of 5 puts the fire end
    // at 21:36:05.
    ASSERT_EQ(EnterSleepReservation(schedule, 1, clock.now(), 2, {}), SleepEntry::Entered);

    // 74 one-second steps bring the clock to 21:36:04; the next step reaches the fire end.
    for (int second = 0; second < 74; ++second) {
        clock.advanceSeconds(1);
        scheduler.SchedulerStep();
    }
    EXPECT_TRUE(runner.runs.empty()); // 21:36:04, one second before its end
    clock.advanceSeconds(1);
    scheduler.SchedulerStep();
    ASSERT_EQ(runner.runs.size(), 1U);
    EXPECT_EQ(runner.runs[0].system, 1);
    EXPECT_EQ(runner.runs[0].slot, 1);
    EXPECT_EQ(runner.runs[0].kind, MacroKind::End);
    // Once the sleep slot is emptied, 朝 1 moves back up into slot 1.
    EXPECT_NE(schedule.at(1, 1).comment, QStringLiteral("スリープ・タイマー"));
    EXPECT_EQ(schedule.at(1, 1).comment, QStringLiteral("朝 1"));
}

} // namespace
} // namespace quillan
