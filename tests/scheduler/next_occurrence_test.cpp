#include "scheduler/next_occurrence.h"

#include "core/schedule.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace quillan {
namespace {

TimeCode At(std::int64_t value)
{
    return TimeCode{value};
}

// The rules written out step by step, one day at a time, as the reference the direct
// computation must agree with.
namespace stepwise {

void NormalizeEnd(Reservation& r)
{
    const int s = r.startTime.timeOfDay();
    const int e = r.endTime.timeOfDay();
    const DateCode d = r.startTime.date();
    r.endTime = TimeCode::compose(s < e ? d : AddDays(d, 1), e);
}

bool HoldsTomorrow(const QString& comment)
{
    if (comment.size() <= 9) {
        return false;
    }
    for (qsizetype i = 0; i + 10 <= comment.size(); ++i) {
        if (comment.mid(i, 10) == QStringLiteral("%tomorrow$")) {
            return true;
        }
    }
    return false;
}

void ComputeFireTimes(Reservation& r, const SystemEntry& system)
{
    TimeCode s = r.startTime;
    TimeCode e = r.endTime;
    if (HoldsTomorrow(r.comment)) {
        s = TimeCode::compose(AddDays(s.date(), -1), s.timeOfDay());
        e = TimeCode::compose(AddDays(e.date(), -1), e.timeOfDay());
    }
    r.fireEnd = AddSeconds(e, system.overrunSeconds);
    r.fireStart = SubtractSeconds(s, system.flyingSeconds);
}

void Advance(Reservation& r)
{
    bool any = false;
    for (std::int16_t flag : r.weekdays) {
        any = any || flag == 1;
    }
    if (!any) {
        r.remaining = 0;
        return;
    }
    for (;;) {
        const DateCode d = r.startTime.date();
        if (r.weekdays[static_cast<std::size_t>(WeekdayOf(d) - 1)] == 1) {
            return;
        }
        r.startTime = TimeCode::compose(AddDays(d, 1), r.startTime.timeOfDay());
        r.endTime = TimeCode::compose(AddDays(d, 1), r.endTime.timeOfDay());
        NormalizeEnd(r);
    }
}

bool CatchUp(Schedule& schedule)
{
    bool moved = false;
    for (int i = 0; i <= schedule.systemMax(); ++i) {
        for (int j = 1; j <= schedule.reservationMax(); ++j) {
            Reservation& r = schedule.at(i, j);
            if (!(r.remaining > 0 && r.running == 0 && r.fireEnd <= schedule.now)) {
                continue;
            }
            const DateCode today = schedule.now.date();
            r.startTime = TimeCode::compose(today, r.startTime.timeOfDay());
            r.endTime = TimeCode::compose(today, r.endTime.timeOfDay());
            NormalizeEnd(r);
            for (;;) {
                ComputeFireTimes(r, schedule.system(i));
                if (r.fireEnd > schedule.now) {
                    break;
                }
                r.startTime = TimeCode::compose(AddDays(r.startTime.date(), 1), r.startTime.timeOfDay());
                r.endTime = TimeCode::compose(AddDays(r.endTime.date(), 1), r.endTime.timeOfDay());
            }
            Advance(r);
            ComputeFireTimes(r, schedule.system(i));
            moved = true;
        }
    }
    return moved;
}

} // namespace stepwise

std::string Describe(const Reservation& r)
{
    return std::to_string(r.startTime.value) + " " + std::to_string(r.endTime.value) + " fire " +
           std::to_string(r.fireStart.value) + " " + std::to_string(r.fireEnd.value) + " remaining " +
           std::to_string(r.remaining);
}

void ExpectSameTables(const Schedule& actual, const Schedule& expected, const std::string& context)
{
    for (int i = 0; i <= actual.systemMax(); ++i) {
        for (int j = 1; j <= actual.reservationMax(); ++j) {
            ASSERT_EQ(Describe(actual.at(i, j)), Describe(expected.at(i, j)))
                << context << " slot " << i << "/" << j << " " << actual.at(i, j).comment.toStdString();
        }
    }
}

// Random reservations around awkward values: midnight, leap days, month and year ends,
// flying and overrun seconds that cross midnight, "%tomorrow$" and sparse weekday patterns.
class CaseGenerator
{
public:
    explicit CaseGenerator(unsigned start) : m_random(start) {}

    Schedule schedule()
    {
        Schedule schedule(1, 4);
        for (int i = 0; i <= 1; ++i) {
            schedule.system(i).flyingSeconds = pick<std::int16_t>({0, 0, 30, 600, 9999, -5, 32767});
            schedule.system(i).overrunSeconds = pick<std::int16_t>({0, 0, 90, 3600, 9999, -5, 32767});
            for (int j = 1; j <= 4; ++j) {
                fill(schedule.at(i, j), schedule.system(i));
            }
        }
        const DateCode storedDate = schedule.at(0, 1).startTime.date();
        const int daysOff = pick<int>({-2, -1, 0, 0, 1, 1, 2, 3, 6, 7, 8, 400, 3653});
        schedule.now = TimeCode::compose(AddDays(storedDate, daysOff), timeOfDay());
        return schedule;
    }

private:
    template <typename T> T pick(std::initializer_list<T> values)
    {
        std::uniform_int_distribution<std::size_t> index(0, values.size() - 1);
        return *(values.begin() + index(m_random));
    }

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    int timeOfDay()
    {
        if (below(3) == 0) {
            return pick<int>({0, 1, 10, 235959, 235900, 235930, 120000, 210000, 220000});
        }
        return below(24) * 10000 + below(60) * 100 + below(60);
    }

    DateCode date()
    {
        if (below(4) == 0) {
            return DateCode{pick<std::int32_t>({20240228, 20240229, 20240301, 20231231, 20230228, 21000228, 20000229})};
        }
        return AddDays(DateCode{20000101}, below(15000));
    }

    void fill(Reservation& r, const SystemEntry& system)
    {
        const DateCode d = date();
        const int start = timeOfDay();
        const int end = below(4) == 0 ? start : timeOfDay();
        r.startTime = TimeCode::compose(d, start);
        r.endTime = TimeCode::compose(d, end);
        stepwise::NormalizeEnd(r);
        const int mask = pick<int>({0, 127, 127, 1, 64, 62, 65, 8}) | (below(5) == 0 ? below(128) : 0);
        for (int w = 0; w < 7; ++w) {
            r.weekdays[static_cast<std::size_t>(w)] = static_cast<std::int16_t>((mask >> w) & 1);
        }
        r.remaining = pick<std::int16_t>({1, 5, 100, 100, 0, -1});
        r.running = static_cast<std::int16_t>(below(6) == 0 ? 1 : 0);
        r.comment = pick<QString>({QString(), QStringLiteral("ニュース"), QStringLiteral("%tomorrow$"),
                                   QStringLiteral("深夜\r\n%tomorrow$ の番組"), QStringLiteral("%Tomorrow$ 大文字"),
                                   QStringLiteral("%tomorrow 欠け")});
        stepwise::ComputeFireTimes(r, system);
    }

    std::mt19937 m_random;
};

TEST(NextOccurrenceTest, CatchUpMatchesTheDayByDayRules)
{
    CaseGenerator generator(20240106);
    for (int n = 0; n < 4000; ++n) {
        Schedule direct = generator.schedule();
        Schedule reference = direct;
        const bool moved = CatchUpReservations(direct);
        const bool referenceMoved = stepwise::CatchUp(reference);
        const std::string context = "case " + std::to_string(n) + " now " + std::to_string(direct.now.value);
        ASSERT_EQ(moved, referenceMoved) << context;
        ExpectSameTables(direct, reference, context);
        if (HasFatalFailure()) {
            return;
        }
    }
}

TEST(NextOccurrenceTest, WeekdayAdvanceMatchesTheDayByDayRules)
{
    CaseGenerator generator(7);
    for (int n = 0; n < 4000; ++n) {
        Schedule direct = generator.schedule();
        Schedule reference = direct;
        AdvanceAllToSelectedWeekday(direct);
        for (int i = 0; i <= 1; ++i) {
            for (int j = 1; j <= 4; ++j) {
                if (reference.at(i, j).remaining > 0) {
                    stepwise::Advance(reference.at(i, j));
                }
            }
        }
        ExpectSameTables(direct, reference, "case " + std::to_string(n));
        if (HasFatalFailure()) {
            return;
        }
    }
}

TEST(NextOccurrenceTest, EndFollowsTheStartDate)
{
    struct Case
    {
        std::int64_t start;
        std::int64_t end;
        std::int64_t expected;
    };
    const Case cases[] = {
        {20240106230000, 20240106010000, 20240107010000}, // crosses midnight
        {20240106210000, 20240106210000, 20240107210000}, // equal times mean 24 hours
        {20240106210000, 20230101220000, 20240106220000}, // a stale end date is replaced
        {20240229235959, 20240229000000, 20240301000000}, {20241231120000, 20241231115959, 20250101115959},
    };
    for (const Case& c : cases) {
        Schedule schedule(0, 2);
        schedule.at(0, 1).startTime = At(c.start);
        schedule.at(0, 1).endTime = At(c.end);
        NormalizeEnd(schedule, 0, 1);
        EXPECT_EQ(schedule.at(0, 1).endTime.value, c.expected) << c.start;
    }
}

TEST(NextOccurrenceTest, FireTimesFollowFlyingOverrunAndTomorrow)
{
    struct Case
    {
        std::int16_t flying;
        std::int16_t overrun;
        const char16_t* comment;
        std::int64_t start;
        std::int64_t end;
        std::int64_t fireStart;
        std::int64_t fireEnd;
    };
    const Case cases[] = {
        {30, 90, u"", 20240107000010, 20240106235900, 20240106235940, 20240107000030},
        {60, 0, u"朝 %tomorrow$ 放送", 20240107210000, 20240107220000, 20240106205900, 20240106220000},
        {0, 0, u"%tomorrow$", 20240301210000, 20240301220000, 20240229210000, 20240229220000},
        {0, 0, u"%TOMORROW$ 放送", 20240107210000, 20240107220000, 20240107210000, 20240107220000},
        {0, 0, u"%tomorrow", 20240107210000, 20240107220000, 20240107210000, 20240107220000},
        {-30, -90, u"", 20240107210000, 20240107220000, 20240107210000, 20240107220000},
    };
    for (const Case& c : cases) {
        Schedule schedule(0, 2);
        schedule.system(0).flyingSeconds = c.flying;
        schedule.system(0).overrunSeconds = c.overrun;
        Reservation& r = schedule.at(0, 1);
        r.comment = QString::fromUtf16(c.comment);
        r.startTime = At(c.start);
        r.endTime = At(c.end);
        ComputeFireTimes(schedule, 0, 1);
        EXPECT_EQ(r.fireStart.value, c.fireStart) << r.comment.toStdString();
        EXPECT_EQ(r.fireEnd.value, c.fireEnd) << r.comment.toStdString();
    }
}

// Daily 21:00–22:00 unless a pattern is given; mask bit 0 is Sunday.
Reservation& PutReservation(Schedule& schedule, int slot, std::int64_t start, int endTimeOfDay, int mask = 127,
                            const QString& comment = {})
{
    Reservation& r = schedule.at(0, slot);
    r.startTime = At(start);
    r.endTime = TimeCode::compose(r.startTime.date(), endTimeOfDay);
    r.remaining = 5;
    r.comment = comment;
    for (int w = 0; w < 7; ++w) {
        r.weekdays[static_cast<std::size_t>(w)] = static_cast<std::int16_t>((mask >> w) & 1);
    }
    NormalizeEnd(schedule, 0, slot);
    ComputeFireTimes(schedule, 0, slot);
    return r;
}

TEST(NextOccurrenceTest, CatchUpMovesPassedOccurrencesFromTodayOn)
{
    struct Case
    {
        const char* what;
        std::int64_t start;
        int end;
        int mask;
        const char16_t* comment;
        std::int64_t now;
        std::int64_t expectedStart;
    };
    const Case cases[] = {
        {"weekdays, ended Friday night", 20240105210000, 220000, 0b0111110, u"", 20240105220000, 20240108210000},
        {"off three days, window today ahead", 20240103210000, 220000, 127, u"", 20240106200000, 20240106210000},
        {"off three days, window today passed", 20240103210000, 220000, 127, u"", 20240106223000, 20240107210000},
        {"window today still open", 20240103210000, 220000, 127, u"", 20240106213000, 20240106210000},
        {"fires the day before", 20240110210000, 220000, 127, u"%tomorrow$", 20240112100000, 20240113210000},
        {"across midnight", 20240101230000, 10000, 127, u"", 20240106003000, 20240106230000},
        {"ten years off", 20140106210000, 220000, 0b1000000, u"", 20240106230000, 20240113210000},
    };
    for (const Case& c : cases) {
        Schedule schedule(0, 2);
        Reservation& r = PutReservation(schedule, 1, c.start, c.end, c.mask, QString::fromUtf16(c.comment));
        schedule.now = At(c.now);
        EXPECT_TRUE(CatchUpReservations(schedule)) << c.what;
        EXPECT_EQ(r.startTime.value, c.expectedStart) << c.what;
        EXPECT_GT(r.fireEnd, schedule.now) << c.what;
        EXPECT_EQ(r.remaining, 5) << c.what;
    }
}

TEST(NextOccurrenceTest, CatchUpLeavesRunningFutureAndEmptySlots)
{
    Schedule schedule(0, 4);
    PutReservation(schedule, 1, 20240103210000, 220000).running = 1;
    PutReservation(schedule, 2, 20240107210000, 220000);
    PutReservation(schedule, 3, 20240103210000, 220000).remaining = 0;
    const Schedule before = schedule;
    schedule.now = At(20240106120000);
    EXPECT_FALSE(CatchUpReservations(schedule));
    ExpectSameTables(schedule, before, "untouched");
}

TEST(NextOccurrenceTest, WeekdayAdvanceWithoutFlagsEmptiesTheSlot)
{
    Schedule schedule(0, 2);
    PutReservation(schedule, 1, 20240106210000, 220000, 0);
    AdvanceToSelectedWeekday(schedule, 0, 1);
    EXPECT_EQ(schedule.at(0, 1).remaining, 0);
}

TEST(NextOccurrenceTest, TableWidePassesSkipEmptySlots)
{
    Schedule schedule(0, 3);
    schedule.system(0).flyingSeconds = 10;
    for (int slot = 1; slot <= 3; ++slot) {
        Reservation& r = schedule.at(0, slot);
        r.startTime = At(20240106230000); // a Saturday
        r.endTime = At(20240106010000);
        r.weekdays[1] = 1; // Monday only
    }
    schedule.at(0, 1).remaining = 0;
    schedule.at(0, 2).remaining = -1;
    schedule.at(0, 3).remaining = 2;
    NormalizeAllEnds(schedule);
    ComputeAllFireTimes(schedule);
    AdvanceAllToSelectedWeekday(schedule);

    EXPECT_EQ(Describe(schedule.at(0, 1)), "20240106230000 20240106010000 fire 0 0 remaining 0");
    EXPECT_EQ(Describe(schedule.at(0, 2)),
              "20240106230000 20240106010000 fire 20240106225950 20240106010000 remaining -1");
    EXPECT_EQ(Describe(schedule.at(0, 3)),
              "20240108230000 20240109010000 fire 20240106225950 20240107010000 remaining 2");
}

struct SettleCalls
{
    std::vector<std::string> calls;

    SettleActions actions()
    {
        return {[this] { calls.push_back("save"); },
                [this](int system) { calls.push_back("render " + std::to_string(system)); },
                [this](int system, int slot) {
                    calls.push_back("overlap " + std::to_string(system) + "/" + std::to_string(slot));
                }};
    }
};

TEST(NextOccurrenceTest, SettleMovesAPassedEntryAndChecksItWhereItEndsUp)
{
    Schedule schedule(0, 4);
    schedule.now = At(20240106120000);
    PutReservation(schedule, 2, 20240106210000, 220000);
    // Entered for 09:00 today, which has passed: the next day.
    PutReservation(schedule, 3, 20240106090000, 100000);
    SettleCalls calls;
    SettleReservation(schedule, 0, 3, calls.actions());

    EXPECT_EQ(schedule.at(0, 2).startTime.value, 20240107090000);
    EXPECT_EQ(schedule.at(0, 2).fireEnd.value, 20240107100000);
    EXPECT_EQ(calls.calls, (std::vector<std::string>{"save", "render 0", "overlap 0/2"}));
}

TEST(NextOccurrenceTest, SettleOfAnEntryWithoutWeekdaysChecksNothing)
{
    Schedule schedule(0, 4);
    schedule.now = At(20240106120000);
    PutReservation(schedule, 1, 20240106210000, 220000, 0);
    PutReservation(schedule, 2, 20240106220000, 230000);
    SettleCalls calls;
    SettleReservation(schedule, 0, 1, calls.actions());

    EXPECT_EQ(schedule.at(0, 1).startTime.value, 20240106220000);
    EXPECT_TRUE(schedule.at(0, 2).isEmpty());
    EXPECT_EQ(calls.calls, (std::vector<std::string>{"save", "render 0"}));
}

} // namespace
} // namespace quillan
