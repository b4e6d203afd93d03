#pragma once

#include "time_code.h"

#include <array>
#include <optional>

namespace quillan {

// A start date as the entry dialogs take it: the year is never entered.
struct MonthDay
{
    int month = 0;
    int day = 0;

    friend bool operator==(const MonthDay&, const MonthDay&) = default;
};

// The weekday boxes of an entry dialog, Sunday first.
using WeekdayBoxes = std::array<bool, 7>;

// Gregorian: divisible by 4 and not by 100, or by 400.
bool IsLeapYear(int year);
// 31 or 30 by the month; February, and any month outside 1..12, by the leap rule of the year.
int LastDayOfMonth(int month, int year);

// One day back or forward from a month and day. Nothing when the shift would reach today: the
// start must stay ahead of it. The year of a February is the one the date falls in.
std::optional<MonthDay> ShiftMonthDayBack(MonthDay date, DateCode today);
std::optional<MonthDay> ShiftMonthDayForward(MonthDay date, DateCode today);
// The same for a day of the month alone, whose month is the next one holding that day.
std::optional<int> ShiftDayBack(int day, DateCode today);
std::optional<int> ShiftDayForward(int day, DateCode today);

// The weekday pattern follows the date: one day earlier, Sunday's box going to Saturday, or
// one day later, Saturday's going to Sunday.
WeekdayBoxes RotateEarlier(const WeekdayBoxes& boxes);
WeekdayBoxes RotateLater(const WeekdayBoxes& boxes);

} // namespace quillan
