/*
 * Steps an entry dialog's start date one day back or forward, either as a month and day or as a
 * day of the month alone, and gives nothing at today. The year is never entered, so it is taken
 * from today: a date before today lies in the next year, which sets February's length. The weekday
 * rotations move the box pattern by the same one day.
 */
#include "start_date_rules.h"

#include <algorithm>

namespace quillan {
namespace {

int PreviousMonth(int month)
{
    return month <= 1 ? 12 : month - 1;
}

int NextMonth(int month)
{
    return month >= 12 ? 1 : month + 1;
}

bool SameMonthDay(MonthDay date, DateCode today)
{
    return date.month == today.month() && date.day == today.day();
}

// A month and day before today's lie in the next year.
bool OnOrAfterToday(MonthDay date, DateCode today)
{
    return date.month > today.month() || (date.month == today.month() && date.day >= today.day());
}

} // namespace

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int LastDayOfMonth(int month, int year)
{
    switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    default:
        return IsLeapYear(year) ? 29 : 28;
    }
}

std::optional<MonthDay> ShiftMonthDayBack(MonthDay date, DateCode today)
{
    // The date is compared as it comes in, before any shift.
    if (SameMonthDay(date, today)) {
        return std::nullopt;
    }
    if (date.day - 1 >= 1) {
        return MonthDay{date.month, date.day - 1};
    }
    // Example: today 2023-12-20 and date 3/1. 3/1 is before today, so the year is 2024, a leap
    // year, and the result is 2/29.
    const int year = today.year() + (OnOrAfterToday(date, today) ? 0 : 1);
    const int month = PreviousMonth(date.month);
    return MonthDay{month, LastDayOfMonth(month, year)};
}

std::optional<MonthDay> ShiftMonthDayForward(MonthDay date, DateCode today)
{
    MonthDay next{date.month, date.day + 1};
    // The year is judged from the candidate date. Example: today 2023-05-10, date 2/28. The
    // candidate 2/29 is before today, so it lies in 2024, which has 29 days, and 2/29 is kept.
    const bool nextYear = next.month < today.month() || (next.month == today.month() && next.day < today.day());
    if (next.day > LastDayOfMonth(next.month, today.year() + (nextYear ? 1 : 0))) {
        next = MonthDay{NextMonth(date.month), 1};
    }
    if (SameMonthDay(next, today)) {
        return std::nullopt;
    }
    return next;
}

std::optional<int> ShiftDayBack(int day, DateCode today)
{
    if (day == today.day()) {
        return std::nullopt;
    }
    if (day - 1 >= 1) {
        return day - 1;
    }
    // The day's own month is this one from today on, else the next; the day before its first
    // is the last of the month before that.
    const bool thisMonth = day >= today.day();
    const int startMonth = thisMonth ? today.month() : NextMonth(today.month());
    const int startYear = today.year() + (!thisMonth && today.month() == 12 ? 1 : 0);
    return LastDayOfMonth(PreviousMonth(startMonth), startYear);
}

std::optional<int> ShiftDayForward(int day, DateCode today)
{
    int next = day + 1;
    // The wrap uses today's month length. Example: today 2023-02-10 and day 28. 29 exceeds 28, so
    // the result is 1.
    if (next > LastDayOfMonth(today.month(), today.year())) {
        next = 1;
    }
    if (next == today.day()) {
        return std::nullopt;
    }
    return next;
}

WeekdayBoxes RotateEarlier(const WeekdayBoxes& boxes)
{
    WeekdayBoxes rotated = boxes;
    // Sunday's value moves to the last place, Saturday.
    std::rotate(rotated.begin(), rotated.begin() + 1, rotated.end());
    return rotated;
}

WeekdayBoxes RotateLater(const WeekdayBoxes& boxes)
{
    WeekdayBoxes rotated = boxes;
    // Rotating the reversed range moves Saturday's value to the front.
    std::rotate(rotated.rbegin(), rotated.rbegin() + 1, rotated.rend());
    return rotated;
}

} // namespace quillan
