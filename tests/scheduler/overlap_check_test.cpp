#include "scheduler/overlap_check.h"

#include "core/schedule.h"
#include "scheduler/next_occurrence.h"
#include "scheduler/overlap_warning.h"
#include "support/scripted_prompter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillan {
namespace {

// 2026-12-13 is a Sunday.
constexpr TimeCode kNow = TimeCode::fromParts(2026, 12, 13, 8, 0, 0);

struct Entry
{
    int system;
    int slot;
    int date;         // YYYYMMDD of the stored occurrence
    int start;        // hhmmss
    int end;          // hhmmss
    const char* days; // Sunday … Saturday, '1' = selected
    int remaining;
    int running = 0;
};

struct Expected
{
    int system;
    int slot;
    OverlapKind kind;
};

struct OverlapCase
{
    std::string name;
    std::vector<Entry> entries; // the first one is checked
    std::vector<Expected> findings;
    std::vector<std::int16_t> groupMasks{0, 0, 0};
    std::int16_t overrunSeconds = 0;
    TimeCode now = kNow;
};

Schedule MakeSchedule(const OverlapCase& c)
{
    Schedule schedule(2, 4);
    schedule.now = c.now;
    for (int k = 0; k <= 2; ++k) {
        schedule.system(k).systemName = QStringLiteral("系統%1").arg(k);
        schedule.system(k).groupMask = c.groupMasks[static_cast<std::size_t>(k)];
        schedule.system(k).overrunSeconds = c.overrunSeconds;
    }
    for (const Entry& e : c.entries) {
        Reservation& r = schedule.at(e.system, e.slot);
        r.startTime = TimeCode::compose(DateCode{e.date}, e.start);
        r.endTime = TimeCode::compose(DateCode{e.date}, e.end);
        for (std::size_t d = 0; d < 7; ++d) {
            r.weekdays[d] = e.days[d] == '1' ? 1 : 0;
        }
        r.remaining = static_cast<std::int16_t>(e.remaining);
        r.running = static_cast<std::int16_t>(e.running);
        r.comment = QStringLiteral("予約%1-%2").arg(e.system).arg(e.slot);
        NormalizeEnd(schedule, e.system, e.slot);
        ComputeFireTimes(schedule, e.system, e.slot);
    }
    return schedule;
}

class OverlapCheckTest : public testing::TestWithParam<OverlapCase>
{
};

TEST_P(OverlapCheckTest, FindsExactlyTheOverlappingReservations)
{
    const OverlapCase& c = GetParam();
    const Schedule schedule = MakeSchedule(c);
    const Entry& subject = c.entries.front();

    const std::vector<OverlapFinding> findings = CheckOverlap(schedule, subject.system, subject.slot);

    ASSERT_EQ(findings.size(), c.findings.size());
    for (std::size_t i = 0; i < findings.size(); ++i) {
        EXPECT_EQ(findings[i].subject.system, subject.system);
        EXPECT_EQ(findings[i].subject.slot, subject.slot);
        EXPECT_EQ(findings[i].other.system, c.findings[i].system) << "finding " << i;
        EXPECT_EQ(findings[i].other.slot, c.findings[i].slot) << "finding " << i;
        EXPECT_EQ(findings[i].kind, c.findings[i].kind) << "finding " << i;
    }
}

constexpr const char* kDaily = "1111111";
constexpr const char* kMondays = "0100000";
constexpr const char* kTuesdays = "0010000";
constexpr OverlapKind A = OverlapKind::Recording;
constexpr OverlapKind B = OverlapKind::MacroWindow;

INSTANTIATE_TEST_SUITE_P(
    Cases, OverlapCheckTest,
    testing::Values(
        OverlapCase{"DailyAgainstMondaysWarnsOnce",
                    {{0, 1, 20261213, 210000, 220000, kDaily, 100}, {0, 2, 20261214, 213000, 223000, kMondays, 100}},
                    {{0, 2, A}}},
        OverlapCase{"MondaysAgainstTuesdaysEndsSilently",
                    {{0, 1, 20261214, 100000, 110000, kMondays, 100}, {0, 2, 20261215, 100000, 110000, kTuesdays, 100}},
                    {}},
        OverlapCase{"TouchingWindowsWithOverrunGiveOnlyB",
                    {{0, 1, 20261213, 210000, 220000, kDaily, 100}, {0, 2, 20261213, 220000, 230000, kDaily, 100}},
                    {{0, 2, B}},
                    {0, 0, 0},
                    60},
        OverlapCase{"TouchingWindowsWithoutOverrunAreApart",
                    {{0, 1, 20261213, 210000, 220000, kDaily, 100}, {0, 2, 20261213, 220000, 230000, kDaily, 100}},
                    {}},
        OverlapCase{"NoGroupComparesOnlyItsOwnSystem",
                    {{0, 1, 20261213, 210000, 220000, kDaily, 100},
                     {1, 1, 20261213, 210000, 220000, kDaily, 100},
                     {0, 3, 20261213, 213000, 223000, kDaily, 100}},
                    {{0, 3, A}}},
        OverlapCase{"GroupComparesEverySystemSharingABitInAscendingOrder",
                    {{1, 2, 20261213, 210000, 220000, kDaily, 100},
                     {2, 1, 20261213, 210000, 220000, kDaily, 100},
                     {1, 1, 20261213, 213000, 223000, kDaily, 100},
                     {0, 1, 20261213, 210000, 220000, kDaily, 100}},
                    {{1, 1, A}, {2, 1, A}},
                    {2, 1, 3}},
        OverlapCase{"LastOccurrenceBeforeTheSubjectIsNotAdvanced",
                    {{0, 1, 20261214, 100000, 110000, kMondays, 100}, {0, 2, 20261213, 103000, 113000, "1100000", 1}},
                    {}},
        OverlapCase{"SecondOccurrenceOfTheOtherOverlaps",
                    {{0, 1, 20261214, 100000, 110000, kMondays, 100}, {0, 2, 20261213, 103000, 113000, "1100000", 2}},
                    {{0, 2, A}}},
        OverlapCase{"SubjectRunsOutBeforeTheOtherBegins",
                    {{0, 1, 20261213, 100000, 110000, kDaily, 3}, {0, 2, 20261220, 100000, 110000, kDaily, 100}},
                    {}},
        OverlapCase{"ThreeOverlappingGiveTwoWarnings",
                    {{0, 2, 20261213, 210000, 220000, kDaily, 100},
                     {0, 1, 20261213, 203000, 213000, kDaily, 100},
                     {0, 4, 20261213, 214500, 230000, kDaily, 5}},
                    {{0, 1, A}, {0, 4, A}}},
        // Edited while running: the stored occurrence lies ahead, the run in progress still counts.
        OverlapCase{"RunningEditedIntoTheFutureWithOneLeftIsNotCompared",
                    {{0, 1, 20261214, 210000, 220000, kDaily, 1, 1}, {0, 2, 20261214, 213000, 223000, kDaily, 100}},
                    {}},
        OverlapCase{"RunningEditedIntoTheFutureWithTwoLeftIsCompared",
                    {{0, 1, 20261214, 210000, 220000, kDaily, 2, 1}, {0, 2, 20261214, 213000, 223000, kDaily, 100}},
                    {{0, 2, A}}},
        OverlapCase{"RunningNowWithOneLeftIsCompared",
                    {{0, 1, 20261213, 210000, 220000, kDaily, 1, 1}, {0, 2, 20261213, 213000, 223000, kDaily, 100}},
                    {{0, 2, A}},
                    {0, 0, 0},
                    0,
                    TimeCode::fromParts(2026, 12, 13, 21, 10, 0)},
        // A start stored on an unselected weekday keeps the cycle mark from ever closing.
        OverlapCase{"EndsForAStartOnAnUnselectedWeekday",
                    {{0, 1, 20261214, 100000, 110000, kMondays, 100}, {0, 2, 20261220, 100000, 110000, kTuesdays, 100}},
                    {}},
        OverlapCase{"EndsForAFiniteCountWithNoSelectedWeekday",
                    {{0, 1, 20261220, 100000, 110000, kDaily, 100}, {0, 2, 20261213, 100000, 110000, "0000000", 5}},
                    {}}),
    [](const testing::TestParamInfo<OverlapCase>& info) { return info.param.name; });

TEST(OverlapWarningTest, ShowsNineLinesJoinedByCarriageReturnsPerFinding)
{
    OverlapCase c{"",
                  {{0, 3, 20261213, 210000, 220000, kDaily, 100},
                   {0, 1, 20261213, 210000, 220000, kDaily, 100},
                   {0, 2, 20261213, 220000, 230000, kDaily, 100}},
                  {},
                  {0, 0, 0},
                  30};
    Schedule schedule = MakeSchedule(c);
    schedule.at(0, 3).comment = QStringLiteral("ニュース\r\n二行目");
    test::ScriptedPrompter prompter;

    OverlapWarningStep(schedule, prompter)(0, 3);

    ASSERT_EQ(prompter.prompts().size(), 2u);
    const QString subject = QStringLiteral("系統0　の\r予約番号  3\rニュース\r\n二行目\rの予約は\r\r系統0　の\r");
    EXPECT_EQ(prompter.prompts()[0].title, QStringLiteral("オーバーラップの警告"));
    EXPECT_EQ(prompter.prompts()[0].icon, Prompter::Icon::Warning);
    EXPECT_EQ(prompter.prompts()[0].text, subject + QStringLiteral("予約番号  1\r予約0-1\rと時間が重なります"));
    EXPECT_EQ(prompter.prompts()[1].text,
              subject + QStringLiteral("予約番号  2\r予約0-2\rとフライング／オーバーラン時間で重なります"));
}

TEST(OverlapWarningTest, ChangesNothingInTheTables)
{
    OverlapCase c{
        "", {{0, 1, 20261213, 210000, 220000, kDaily, 100}, {0, 2, 20261214, 213000, 223000, kMondays, 100}}, {}};
    Schedule schedule = MakeSchedule(c);
    const Reservation before1 = schedule.at(0, 1);
    const Reservation before2 = schedule.at(0, 2);

    EXPECT_EQ(CheckOverlap(schedule, 0, 1).size(), 1u);

    EXPECT_EQ(schedule.at(0, 1), before1);
    EXPECT_EQ(schedule.at(0, 2), before2);
}

} // namespace
} // namespace quillan
