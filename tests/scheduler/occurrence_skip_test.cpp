#include "scheduler/occurrence_skip.h"

#include "core/schedule.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

using Weekdays = std::array<std::int16_t, 7>;

constexpr Weekdays kMondayThursday = {0, 1, 0, 0, 1, 0, 0};
constexpr Weekdays kSaturday = {0, 0, 0, 0, 0, 0, 1};
constexpr Weekdays kNone = {0, 0, 0, 0, 0, 0, 0};

// A reservation in slot 2 of system 1 starting Monday 2024-01-08 at 23:30, ending 01:00.
Schedule MondayReservation(const Weekdays& weekdays)
{
    Schedule schedule(2, 4);
    Reservation& r = schedule.at(1, 2);
    r.startTime = TimeCode{20240108233000};
    r.endTime = TimeCode{20240109010000};
    r.weekdays = weekdays;
    r.remaining = 5;
    r.channel = 12;
    r.comment = QStringLiteral("深夜");
    return schedule;
}

TEST(OccurrenceSkipTest, SkipsMoveTheStartPastThatManyOccurrences)
{
    const struct
    {
        Weekdays weekdays;
        int skips;
        TimeCode start;
        TimeCode end;
    } cases[] = {
        {kMondayThursday, 0, TimeCode{20240108233000}, TimeCode{20240109010000}},
        {kMondayThursday, 1, TimeCode{20240111233000}, TimeCode{20240112010000}},
        {kMondayThursday, 2, TimeCode{20240115233000}, TimeCode{20240116010000}},
        {kSaturday, 1, TimeCode{20240113233000}, TimeCode{20240114010000}},
        {kSaturday, 9, TimeCode{20240309233000}, TimeCode{20240310010000}},
        // Without a ticked weekday each skip is one day, and the reservation is kept.
        {kNone, 3, TimeCode{20240111233000}, TimeCode{20240112010000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "skips " << c.skips << " start " << c.start.value);
        Schedule schedule = MondayReservation(c.weekdays);
        const Reservation before = schedule.at(1, 2);
        BeginSkip(schedule, 1, 2);
        ShiftSkipCopy(schedule, 7); // a digit typed before the last one leaves no trace
        ShiftSkipCopy(schedule, c.skips);
        EXPECT_EQ(schedule.at(kSkipSourceSystem, 0), before);
        CommitSkip(schedule, 1, 2);
        const Reservation& after = schedule.at(1, 2);
        EXPECT_EQ(after.startTime, c.start);
        EXPECT_EQ(after.endTime, c.end);
        EXPECT_EQ(after.remaining, before.remaining);
        EXPECT_EQ(after.channel, before.channel);
        EXPECT_EQ(after.weekdays, before.weekdays);
        EXPECT_EQ(after.comment, before.comment);
    }
}

TEST(OccurrenceSkipTest, CommitRebuildsTheEndFromTheStartDate)
{
    Schedule schedule = MondayReservation(kMondayThursday);
    schedule.at(1, 2).endTime = TimeCode{20240120010000}; // a stray end date
    BeginSkip(schedule, 1, 2);
    ShiftSkipCopy(schedule, 0);
    CommitSkip(schedule, 1, 2);
    EXPECT_EQ(schedule.at(1, 2).startTime, TimeCode{20240108233000});
    EXPECT_EQ(schedule.at(1, 2).endTime, TimeCode{20240109010000});
}

} // namespace
} // namespace quillan
