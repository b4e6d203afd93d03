/*
 * Tests TimeCode and DateCode, integers laid out as year-month-day and hour-minute-second digits,
 * against reference code that walks one day or one second at a time. Fixed examples cover month,
 * year and leap-year carries. A seeded random test compares AddDays, AddSeconds, SubtractSeconds
 * and AddMinutes with the stepwise helpers over the years 1899 to 2101. Other cases check weekday
 * numbers, the validity of stored codes, and how the next month or year for a given day is chosen.
 */
#include "core/time_code.h"

#include <gtest/gtest.h>

#include <random>

namespace quillan {
namespace {

// Day-by-day and second-by-second reference arithmetic, written as plainly as possible.
bool IsLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12; kDays holds the common-year lengths, and only February changes in
    // a leap year.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// n may be negative, and each step rolls the day over month and year ends. Example: 2024-02-28
// plus 2 gives 02-29, then 03-01.
DateCode StepDays(DateCode date, int n)
{
    int year = date.year();
    int month = date.month();
    int day = date.day();
    for (; n > 0; --n) {
        if (++day > DaysInMonth(year, month)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    for (; n < 0; ++n) {
        if (--day < 1) {
            if (--month < 1) {
                month = 12;
                --year;
            }
            // The month is stepped back before its length is read, so going back from 1 March
            // lands on the last day of that year's February.
            day = DaysInMonth(year, month);
        }
    }
    return DateCode::fromParts(year, month, day);
}

// Counts n units upward one at a time: the seconds (level 0) or the minutes (level 1), each
// field rolling over into the next and the hour into the date.
TimeCode StepUp(TimeCode t, int n, int level)
{
    DateCode date = t.date();
    int fields[] = {t.second(), t.minute(), t.hour()};
    const int limits[] = {59, 59, 23};
    for (int i = 0; i < n; ++i) {
        int k = level;
        // Fields at their limit reset to 0 and carry into the next one; if the hour overflows too,
        // k reaches 3 and the date advances instead. At level 1 the seconds are never touched, so
        // 23:59:30 plus one minute gives 00:00:30 on the next day.
        while (k < 3 && fields[k] == limits[k]) {
            fields[k++] = 0;
        }
        if (k < 3) {
            ++fields[k];
        } else {
            date = StepDays(date, 1);
        }
    }
    return TimeCode::compose(date, fields[2] * 10000 + fields[1] * 100 + fields[0]);
}

TimeCode StepAddSeconds(TimeCode t, int n)
{
    return StepUp(t, n, 0);
}

TimeCode StepAddMinutes(TimeCode t, int n)
{
    return StepUp(t, n, 1);
}

TimeCode StepSubtractSeconds(TimeCode t, int n)
{
    DateCode date = t.date();
    int hour = t.hour();
    int minute = t.minute();
    int second = t.second();
    for (int i = 0; i < n; ++i) {
        if (second > 0) {
            --second;
        } else if (second = 59; minute > 0) {
            --minute;
        } else if (minute = 59; hour > 0) {
            --hour;
        } else {
            // All three fields were zero, so the hour wraps to 23 and the date steps back one day.
            hour = 23;
            date = StepDays(date, -1);
        }
    }
    return TimeCode::compose(date, hour * 10000 + minute * 100 + second);
}

TEST(TimeCodeTest, PartsAndComposition)
{
    const TimeCode t{20240106213005};
    EXPECT_EQ(t.date().value, 20240106);
    EXPECT_EQ(t.timeOfDay(), 213005);
    EXPECT_EQ(t.hour(), 21);
    EXPECT_EQ(t.minute(), 30);
    EXPECT_EQ(t.second(), 5);
    EXPECT_EQ(TimeCode::fromParts(2024, 1, 6, 9, 30, 0).value, 20240106093000);
    // A zero code splits into a zero date and a zero time, which is not a calendar date.
    EXPECT_EQ(TimeCode{0}.date().value, 0);
    EXPECT_EQ(TimeCode{0}.timeOfDay(), 0);
}

TEST(TimeCodeTest, KnownExamples)
{
    EXPECT_EQ(AddDays(DateCode{20240228}, 1).value, 20240229);
    EXPECT_EQ(AddDays(DateCode{20230228}, 1).value, 20230301);
    EXPECT_EQ(AddDays(DateCode{20241231}, 1).value, 20250101);
    EXPECT_EQ(AddDays(DateCode{20240301}, -1).value, 20240229);
    // Example: 00:00:05 on 1 March 2024 minus 10 seconds borrows across midnight into the leap
    // day, 29 February, giving 23:59:55.
    EXPECT_EQ(SubtractSeconds(TimeCode{20240301000005}, 10).value, 20240229235955);
    EXPECT_EQ(AddSeconds(TimeCode{20231231235959}, 1).value, 20240101000000);
    EXPECT_EQ(AddMinutes(TimeCode{20240106235930}, 1).value, 20240107000030);
    EXPECT_EQ(AddDays(DateCode{21000228}, 1).value, 21000301); // 2100 is not a leap year
    EXPECT_EQ(AddDays(DateCode{20000228}, 1).value, 20000229); // 2000 is
}

TEST(TimeCodeTest, ZeroAndNegativeCountsLeaveTheTimeUnchanged)
{
    // Zero and negative counts are both expected to be no-ops, and the all-zero code passes
    // through unchanged as well.
    for (const TimeCode t : {TimeCode{0}, TimeCode{20240106213005}}) {
        EXPECT_EQ(AddSeconds(t, 0), t);
        EXPECT_EQ(SubtractSeconds(t, 0), t);
        EXPECT_EQ(AddMinutes(t, 0), t);
        EXPECT_EQ(AddSeconds(t, -5), t);
        EXPECT_EQ(SubtractSeconds(t, -5), t);
        EXPECT_EQ(AddMinutes(t, -5), t);
    }
}

TEST(TimeCodeTest, WeekdayNumbersRunFromSunday)
{
    // WeekdayOf numbers Sunday 1 through Saturday 7, and dates before 1970 are expected to work
    // too.
    EXPECT_EQ(WeekdayOf(DateCode{20240106}), 7); // Saturday
    EXPECT_EQ(WeekdayOf(DateCode{20240107}), 1); // Sunday
    EXPECT_EQ(WeekdayOf(DateCode{20240108}), 2); // Monday
    EXPECT_EQ(WeekdayOf(DateCode{19700101}), 5); // Thursday
    EXPECT_EQ(WeekdayOf(DateCode{16000101}), 7); // Saturday, before the epoch
}

TEST(TimeCodeTest, DirectArithmeticEqualsTheStepwiseRules)
{
    std::mt19937 random(20240106);
    std::uniform_int_distribution<int> year(1899, 2101);
    std::uniform_int_distribution<int> month(1, 12);
    std::uniform_int_distribution<int> hour(0, 23);
    std::uniform_int_distribution<int> sixty(0, 59);
    // Counts near the 16-bit limit and near the day, month and year boundaries.
    std::uniform_int_distribution<int> count(0, 32767);
    // 86399 and 86400 sit one second short of a day and at a full day, and 32767 is the largest
    // signed 16-bit value.
    const int boundaryCounts[] = {0, 1, 2, 59, 60, 61, 3599, 3600, 86399, 86400, 32767};

    for (int i = 0; i < 4000; ++i) {
        const int y = year(random);
        const int m = month(random);
        // Bias the day toward month ends, where the carries happen.
        const int d =
            (i % 3 == 0) ? DaysInMonth(y, m) : std::uniform_int_distribution<int>(1, DaysInMonth(y, m))(random);
        const TimeCode t = TimeCode::fromParts(y, m, d, (i % 5 == 0) ? 23 : hour(random),
                                               (i % 7 == 0) ? 59 : sixty(random), sixty(random));
        // Even iterations cycle through the boundary counts, and odd ones draw a random count.
        const int n =
            (i % 2 == 0) ? boundaryCounts[static_cast<std::size_t>(i / 2) % std::size(boundaryCounts)] : count(random);
        // This maps the count into -400 to 399 days so AddDays is also tried backwards; for
        // example, n = 32767 gives 767 - 400 = 367.
        const int days = n % 800 - 400;

        ASSERT_EQ(AddDays(t.date(), days), StepDays(t.date(), days)) << t.value << " " << days;
        ASSERT_EQ(AddSeconds(t, n), StepAddSeconds(t, n)) << t.value << " + " << n;
        ASSERT_EQ(SubtractSeconds(t, n), StepSubtractSeconds(t, n)) << t.value << " - " << n;
        ASSERT_EQ(AddMinutes(t, n), StepAddMinutes(t, n)) << t.value << " + " << n << " min";
        ASSERT_EQ(WeekdayOf(StepDays(t.date(), 7)), WeekdayOf(t.date()));
        // Mod 7 lets Saturday (7) wrap to Sunday (1): (7 + 1) % 7 is 1, and 1 % 7 is 1.
        ASSERT_EQ(WeekdayOf(StepDays(t.date(), 1)) % 7, (WeekdayOf(t.date()) + 1) % 7);
    }
}

TEST(TimeCodeTest, ValidityOfStoredCodes)
{
    EXPECT_TRUE(IsValidTimeCode(TimeCode{20240229235959}));
    EXPECT_FALSE(IsValidTimeCode(TimeCode{20230229120000}));
    EXPECT_FALSE(IsValidTimeCode(TimeCode{20241301120000}));
    EXPECT_FALSE(IsValidTimeCode(TimeCode{20240100120000}));
    EXPECT_FALSE(IsValidTimeCode(TimeCode{20240101240000}));
    EXPECT_FALSE(IsValidTimeCode(TimeCode{20240101126000}));
    EXPECT_FALSE(IsValidTimeCode(TimeCode{-20240101120000}));
    // The sentinel and zero are both expected to fail, like out-of-range months, days, hours and
    // minutes and a negative code.
    EXPECT_FALSE(IsValidTimeCode(kSentinelTime));
    EXPECT_FALSE(IsValidTimeCode(TimeCode{0}));
}

struct NextDateCase
{
    std::int64_t now;
    int month;
    int day;
    int expectedMonth;
    int expectedYear;
};

TEST(TimeCodeTest, NextMonthAndYearCountToday)
{
    // A day that has not yet passed counts as reachable, today included. On 2024-01-31, day 31
    // gives January and day 30 gives February. On 2024-12-15, 12-14 has passed, so the year
    // becomes 2025.
    const NextDateCase cases[] = {
        {20240131120000, 1, 31, 1, 2024},   {20240131120000, 2, 30, 2, 2024},  {20241215120000, 1, 10, 1, 2025},
        {20241215120000, 12, 15, 12, 2024}, {20241215120000, 12, 14, 1, 2025},
    };
    for (const NextDateCase& c : cases) {
        EXPECT_EQ(NextMonthForDay(TimeCode{c.now}, c.day), c.expectedMonth) << c.now << " day " << c.day;
        EXPECT_EQ(NextYearForDate(TimeCode{c.now}, c.month, c.day), c.expectedYear) << c.now << " " << c.month;
    }
}

} // namespace
} // namespace quillan
