/*
 * Checks the refusal messages given before a new reservation or a sleep timer is entered.
 * RefuseNewReservation first compacts the system's table and refuses only if it is still full.
 * RefuseSleepTimer also weighs running reservations in the system and in any system sharing a
 * group bit. No refusal is std::nullopt; a refusal carries a title and a text.
 */
#include "session/entry_refusals.h"

#include "core/schedule.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

// Remaining runs and all weekdays make the slot count as taken; running marks it as in progress.
void Fill(Schedule& schedule, int system, int slot, bool running = false)
{
    Reservation& r = schedule.at(system, slot);
    r.remaining = 3;
    r.weekdays.fill(1);
    r.running = running ? 1 : 0;
}

const Refusal kFull{QStringLiteral("注意！"), QStringLiteral("予約が満杯です！")};
const Refusal kGroupBusy{QStringLiteral("注意"), QStringLiteral("グループ内で動作中の予約があるため登録できません！")};
const Refusal kOwnBusy{QStringLiteral("注意"), QStringLiteral("動作中の予約があるため登録できません！")};

TEST(EntryRefusalsTest, FullTableIsRefusedAfterCompacting)
{
    Schedule schedule(1, 3);
    Fill(schedule, 0, 1);
    Fill(schedule, 0, 3);
    // A gap in the middle: compacting frees the last slot.
    EXPECT_EQ(RefuseNewReservation(schedule, 0), std::nullopt);
    // Compacting moved slot 3's reservation into slot 2.
    EXPECT_FALSE(schedule.at(0, 2).isEmpty());
    EXPECT_TRUE(schedule.at(0, 3).isEmpty());
    Fill(schedule, 0, 3);
    EXPECT_EQ(RefuseNewReservation(schedule, 0), kFull);
    // System 1 stays empty, so only system 0 counts as full.
    EXPECT_EQ(RefuseNewReservation(schedule, 1), std::nullopt);
}

TEST(EntryRefusalsTest, SleepTimerWaitsForItsSystemAndGroup)
{
    struct Case
    {
        std::int16_t mask0;
        std::int16_t mask1;
        bool otherRuns; // system 1 runs a reservation
        bool ownRuns;   // system 0 runs one
        bool full;
        std::optional<Refusal> expected;
    };
    // Masks 3 and 2 share bit 2, so a running reservation on either side gives the group message,
    // even when it is system 0's own. Masks 1 and 2 share nothing, so system 1's run is ignored. A
    // full table with its own reservation running gives kOwnBusy, so running is checked before
    // fullness.
    const Case cases[] = {
        {0, 0, false, false, false, std::nullopt}, {0, 0, true, false, false, std::nullopt},
        {0, 0, false, true, false, kOwnBusy},      {3, 2, true, false, false, kGroupBusy},
        {3, 2, false, true, false, kGroupBusy},    {1, 2, true, false, false, std::nullopt},
        {0, 0, false, false, true, kFull},         {0, 0, false, true, true, kOwnBusy},
    };
    for (const Case& c : cases) {
        Schedule schedule(1, 2);
        schedule.system(0).groupMask = c.mask0;
        schedule.system(1).groupMask = c.mask1;
        if (c.otherRuns) {
            Fill(schedule, 1, 1, true);
        }
        if (c.ownRuns) {
            Fill(schedule, 0, 1, true);
        }
        if (c.full) {
            // Slot 1 keeps ownRuns, so a full table can still have a running reservation.
            Fill(schedule, 0, 1, c.ownRuns);
            Fill(schedule, 0, 2);
        }
        EXPECT_EQ(RefuseSleepTimer(schedule, 0), c.expected)
            << c.mask0 << "/" << c.mask1 << " " << c.otherRuns << c.ownRuns << c.full;
    }
}

} // namespace
} // namespace quillan
