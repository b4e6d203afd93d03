#include "time_code.h"

namespace quillan {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil);
// month out of 1..12 and any day value carry as a calendar built from the three parts would.
std::int64_t DaysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day)
{
    year += FloorDiv(month - 1, 12);
    month = month - 1 - FloorDiv(month - 1, 12) * 12 + 1;
    year -= month <= 2;
    const std::int64_t era = FloorDiv(year, 400);
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468 + (day - 1);
}

DateCode CivilFromDays(std::int64_t days)
{
    days += 719468;
    const std::int64_t era = FloorDiv(days, 146097);
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    const std::int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2);
    return DateCode::fromParts(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
}

std::int64_t DaysOf(DateCode date)
{
    return DaysFromCivil(date.year(), date.month(), date.day());
}

// Moves t by a number of seconds: the time of day carries into the date through AddDays only
// when a midnight is crossed, so a date is left untouched as long as the day does not change.
TimeCode ShiftSeconds(TimeCode t, std::int64_t seconds)
{
    const std::int64_t total = t.hour() * 3600 + t.minute() * 60 + t.second() + seconds;
    const std::int64_t dayShift = FloorDiv(total, kSecondsPerDay);
    const auto rest = static_cast<int>(total - dayShift * kSecondsPerDay);
    const DateCode date = dayShift == 0 ? t.date() : CivilFromDays(DaysOf(t.date()) + dayShift);
    return TimeCode::compose(date, rest / 3600 * 10000 + rest % 3600 / 60 * 100 + rest % 60);
}

} // namespace

bool IsValidTimeCode(TimeCode t)
{
    if (t.value < 0 || t.hour() > 23 || t.minute() > 59 || t.second() > 59) {
        return false;
    }
    const DateCode date = t.date();
    return date.month() >= 1 && date.month() <= 12 && date.day() >= 1 && AddDays(date, 0) == date;
}

DateCode AddDays(DateCode date, int n)
{
    return CivilFromDays(DaysOf(date) + n);
}

TimeCode AddSeconds(TimeCode t, int n)
{
    // Counting upward a negative number of times moves nothing.
    if (n <= 0) {
        return t;
    }
    return ShiftSeconds(t, n);
}

TimeCode SubtractSeconds(TimeCode t, int n)
{
    if (n <= 0) {
        return t;
    }
    return ShiftSeconds(t, -static_cast<std::int64_t>(n));
}

TimeCode AddMinutes(TimeCode t, int n)
{
    if (n <= 0) {
        return t;
    }
    return ShiftSeconds(t, static_cast<std::int64_t>(n) * 60);
}

std::int64_t SecondsBetween(TimeCode from, TimeCode to)
{
    const auto secondsOf = [](TimeCode t) {
        return DaysOf(t.date()) * 86400 + t.hour() * 3600 + t.minute() * 60 + t.second();
    };
    return secondsOf(to) - secondsOf(from);
}

int WeekdayOf(DateCode date)
{
    // 1970-01-01 was a Thursday (5).
    const std::int64_t sinceSunday = DaysOf(date) + 4;
    return static_cast<int>(sinceSunday - FloorDiv(sinceSunday, 7) * 7) + 1;
}

int NextMonthForDay(TimeCode now, int day)
{
    const DateCode today = now.date();
    if (day >= today.day()) {
        return today.month();
    }
    return today.month() == 12 ? 1 : today.month() + 1;
}

int NextYearForDate(TimeCode now, int month, int day)
{
    const DateCode today = now.date();
    const int todayMonthDay = today.month() * 100 + today.day();
    return todayMonthDay > month * 100 + day ? today.year() + 1 : today.year();
}

} // namespace quillan
