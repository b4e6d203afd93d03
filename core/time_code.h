#pragma once

#include <cstdint>
// Needed for the defaulted comparisons under clang; moc cannot parse what it brings in.
#ifndef Q_MOC_RUN
#include <compare>
#endif

namespace quillan {

// A local date held as the decimal number YYYYMMDD.
struct DateCode
{
    std::int32_t value = 0;

    constexpr int year() const { return value / 10000; }
    constexpr int month() const { return (value % 10000) / 100; }
    constexpr int day() const { return value % 100; }

    static constexpr DateCode fromParts(int year, int month, int day)
    {
        return DateCode{year * 10000 + month * 100 + day};
    }

    friend constexpr auto operator<=>(DateCode, DateCode) = default;
};

// A local date-time held as the decimal number YYYYMMDDhhmmss; 0 means "never set".
struct TimeCode
{
    std::int64_t value = 0;

    constexpr DateCode date() const { return DateCode{static_cast<std::int32_t>(value / 1000000)}; }
    // The time of day as the integer hhmmss.
    constexpr int timeOfDay() const { return static_cast<int>(value % 1000000); }
    constexpr int hour() const { return timeOfDay() / 10000; }
    constexpr int minute() const { return (timeOfDay() % 10000) / 100; }
    constexpr int second() const { return timeOfDay() % 100; }

    static constexpr TimeCode compose(DateCode date, int timeOfDay)
    {
        return TimeCode{static_cast<std::int64_t>(date.value) * 1000000 + timeOfDay};
    }
    static constexpr TimeCode fromParts(int year, int month, int day, int hour, int minute, int second)
    {
        return compose(DateCode::fromParts(year, month, day), hour * 10000 + minute * 100 + second);
    }

    friend constexpr auto operator<=>(TimeCode, TimeCode) = default;
};

// Later than any real time; marks "no candidate yet" in the firing scans.
inline constexpr TimeCode kSentinelTime{99999999999999};

// True when the code names a real calendar date and a time of day within 00:00:00..23:59:59.
bool IsValidTimeCode(TimeCode t);

// The calendar date n days later (earlier for negative n). Day and month values out of range
// carry into the neighbouring months and years, as a calendar built from year, month and day would.
DateCode AddDays(DateCode date, int n);
TimeCode AddSeconds(TimeCode t, int n);
// Negative n leaves t unchanged.
TimeCode SubtractSeconds(TimeCode t, int n);
// n minutes later; the second is kept.
TimeCode AddMinutes(TimeCode t, int n);
// The seconds from `from` to `to`, negative when `to` comes first.
std::int64_t SecondsBetween(TimeCode from, TimeCode to);
// 1 = Sunday … 7 = Saturday.
int WeekdayOf(DateCode date);

// The month (1..12) in which the given day of the month next comes, today included.
int NextMonthForDay(TimeCode now, int day);
// The year in which the given month and day next come, today included.
int NextYearForDate(TimeCode now, int month, int day);

} // namespace quillan
