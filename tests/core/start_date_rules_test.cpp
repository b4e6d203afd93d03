/*
 * Tests the start-date rules against a fixed today of 2026-12-13: leap years and month lengths,
 * stepping a month-day or a bare day once back or forward, and rotating weekday check boxes. A
 * month-day is read as lying in the year that starts today, from 12-13 up to the next 12-12, so a
 * date earlier in the calendar than today falls in the next year, and that year decides February's
 * length. A step that would cross either end of that span returns nullopt.
 */
#include "core/start_date_rules.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

constexpr DateCode kToday{20261213};

TEST(StartDateRulesTest, LeapYearsFollowTheGregorianRule)
{
    EXPECT_TRUE(IsLeapYear(2028));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(2100));
    EXPECT_FALSE(IsLeapYear(2027));
    EXPECT_EQ(LastDayOfMonth(2, 2028), 29);
    EXPECT_EQ(LastDayOfMonth(2, 2100), 28);
    EXPECT_EQ(LastDayOfMonth(4, 2027), 30);
    EXPECT_EQ(LastDayOfMonth(12, 2027), 31);
    EXPECT_EQ(LastDayOfMonth(13, 2028), 29); // out of range: the February rule
}

// One row holds the today the rules are read against, a starting month-day, and the expected
// result of one step back and one step forward, with nullopt where the step is refused.
struct MonthDayShift
{
    DateCode today;
    MonthDay from;
    std::optional<MonthDay> back;
    std::optional<MonthDay> forward;
};

class MonthDayShiftTest : public testing::TestWithParam<MonthDayShift>
{
};

TEST_P(MonthDayShiftTest, MovesOneDayOrRefusesToReachToday)
{
    const MonthDayShift& c = GetParam();
    EXPECT_EQ(ShiftMonthDayBack(c.from, c.today), c.back);
    EXPECT_EQ(ShiftMonthDayForward(c.from, c.today), c.forward);
}

// 12-31 forward to 1-1, and 1-1 back to 12-31, both stay inside the span that starts at today's
// 12-13; only 12-13 back and 12-12 forward would cross its edge.
INSTANTIATE_TEST_SUITE_P(Cases, MonthDayShiftTest,
                         testing::Values(MonthDayShift{kToday, {12, 20}, MonthDay{12, 19}, MonthDay{12, 21}},
                                         MonthDayShift{kToday, {12, 13}, std::nullopt, MonthDay{12, 14}},
                                         MonthDayShift{kToday, {12, 12}, MonthDay{12, 11}, std::nullopt},
                                         // March 1 before today's month-day lies in 2027, a common year.
                                         MonthDayShift{kToday, {3, 1}, MonthDay{2, 28}, MonthDay{3, 2}},
                                         MonthDayShift{kToday, {2, 28}, MonthDay{2, 27}, MonthDay{3, 1}},
                                         // From 2027-12-13, February lies in 2028, a leap year.
                                         MonthDayShift{DateCode{20271213}, {3, 1}, MonthDay{2, 29}, MonthDay{3, 2}},
                                         MonthDayShift{DateCode{20271213}, {2, 28}, MonthDay{2, 27}, MonthDay{2, 29}},
                                         MonthDayShift{kToday, {12, 31}, MonthDay{12, 30}, MonthDay{1, 1}},
                                         MonthDayShift{kToday, {1, 1}, MonthDay{12, 31}, MonthDay{1, 2}},
                                         MonthDayShift{kToday, {5, 1}, MonthDay{4, 30}, MonthDay{5, 2}}));

TEST(StartDateRulesTest, DayOnlyShiftsUseTheMonthTheDayFallsIn)
{
    // A bare day is placed in today's month when it is not earlier than today's day, otherwise in
    // the next month. Example: with today 2027-02-10, day 1 falls in March 2027, and one day back
    // is 28 February.
    EXPECT_EQ(ShiftDayBack(13, kToday), std::nullopt);
    EXPECT_EQ(ShiftDayBack(20, kToday), 19);
    EXPECT_EQ(ShiftDayBack(1, kToday), 31);             // January 2027: the day before is 31 December
    EXPECT_EQ(ShiftDayBack(1, DateCode{20270210}), 28); // March 2027
    EXPECT_EQ(ShiftDayBack(1, DateCode{20280210}), 29); // March 2028
    EXPECT_EQ(ShiftDayBack(1, DateCode{20270510}), 31); // June 2027: the day before is 31 May
    EXPECT_EQ(ShiftDayForward(12, kToday), std::nullopt);
    EXPECT_EQ(ShiftDayForward(31, kToday), 1);
    EXPECT_EQ(ShiftDayForward(28, DateCode{20270205}), 1);
    EXPECT_EQ(ShiftDayForward(28, DateCode{20280205}), 29);
}

TEST(StartDateRulesTest, WeekdaysRotateWithTheDate)
{
    // Index 0 is Sunday, so Monday is index 1 and Saturday index 6.
    const WeekdayBoxes mondayAndSaturday{false, true, false, false, false, false, true};
    // Earlier moves each box one index down, Monday to Sunday and Saturday to Friday; later moves
    // each one up, and Saturday wraps round to Sunday.
    EXPECT_EQ(RotateEarlier(mondayAndSaturday), (WeekdayBoxes{true, false, false, false, false, true, false}));
    EXPECT_EQ(RotateLater(mondayAndSaturday), (WeekdayBoxes{true, false, true, false, false, false, false}));
}

} // namespace
} // namespace quillan
