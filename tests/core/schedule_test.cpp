/*
 * Tests the reservation table helpers by writing slot patterns into a Schedule with Fill and
 * reading them back with Pattern, so each case states a table's before and after as a short
 * string. The cases cover a fresh table starting empty, the order compaction keeps and what it
 * leaves in emptied slots, making room at the top, swapping reservations across systems, and how
 * group mask bits decide which systems count as busy.
 */
#include "core/schedule.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

// Fills the system's slots from a pattern: a letter is a reservation with that comment, '.' an
// empty slot whose stale comment is the letter that follows in lower case.
void Fill(Schedule& schedule, int system, const QString& pattern)
{
    // Slots run from 1 to reservationMax and each reads pattern[slot - 1], so the pattern needs
    // one character per slot.
    for (int slot = 1; slot <= schedule.reservationMax(); ++slot) {
        Reservation& r = schedule.at(system, slot);
        const QChar c = pattern[slot - 1];
        r.remaining = c == u'.' ? 0 : 1;
        // Each empty slot gets a comment naming its own slot number, so a test can see where
        // compaction moved it.
        r.comment = c == u'.' ? QStringLiteral("stale%1").arg(slot) : QString(c);
    }
}

QString Pattern(const Schedule& schedule, int system)
{
    QString pattern;
    for (int slot = 1; slot <= schedule.reservationMax(); ++slot) {
        const Reservation& r = schedule.at(system, slot);
        // Empty slots read as '.' whatever comment they still hold, so a pattern shows only which
        // slots hold reservations.
        pattern += r.isEmpty() ? QStringLiteral(".") : r.comment;
    }
    return pattern;
}

TEST(ScheduleTest, TablesStartZeroedWithFullHistory)
{
    Schedule schedule(1, 4);
    // The loops start at system 0 and slot 0, so index 0 of each table exists and is also expected
    // to start empty.
    EXPECT_EQ(schedule.historyLines.size(), 1000u);
    for (int system = 0; system <= 1; ++system) {
        for (int slot = 0; slot <= 4; ++slot) {
            EXPECT_TRUE(schedule.at(system, slot).isEmpty());
            EXPECT_EQ(schedule.at(system, slot).startTime.value, 0);
        }
    }
}

TEST(ScheduleTest, CompactionKeepsOrderAndMovesEmptySlotsBack)
{
    struct Case
    {
        const char16_t* before;
        const char16_t* after;
    };
    // Example: A..B.C becomes ABC..., with the filled slots in their old relative order and every
    // empty slot after them.
    const Case cases[] = {
        {u"A..B.C", u"ABC..."}, {u"ABCDEF", u"ABCDEF"}, {u"AB....", u"AB...."},
        {u".....A", u"A....."}, {u"......", u"......"}, {u".A.B.C", u"ABC..."},
    };
    for (const Case& c : cases) {
        Schedule schedule(0, 6);
        Fill(schedule, 0, QString::fromUtf16(c.before));
        CompactReservations(schedule);
        EXPECT_EQ(Pattern(schedule, 0), QString::fromUtf16(c.after)) << QString::fromUtf16(c.before).toStdString();
    }
}

TEST(ScheduleTest, CompactionKeepsStaleContentsOfEmptySlots)
{
    Schedule schedule(0, 4);
    // Trace: swapping slot 1 (stale1) with A gives A, stale1, stale3, B; swapping slot 2 (stale1)
    // with B gives A, B, stale3, stale1.
    Fill(schedule, 0, QStringLiteral(".A.B"));
    CompactReservations(schedule);
    // Each step swaps the first empty slot with the next filled one.
    EXPECT_EQ(schedule.at(0, 3).comment, QStringLiteral("stale3"));
    EXPECT_EQ(schedule.at(0, 4).comment, QStringLiteral("stale1"));
}

TEST(ScheduleTest, MakeRoomAtTopRotatesTheLastSlotToTheTop)
{
    Schedule schedule(1, 4);
    Fill(schedule, 1, QStringLiteral("ABC."));
    // ABC. becomes .ABC, with the last slot moved to the top and the rest shifted down one;
    // IsTableFull is expected true even though slot 1 is empty.
    MakeRoomAtTop(schedule, 1);
    EXPECT_EQ(Pattern(schedule, 1), QStringLiteral(".ABC"));
    EXPECT_TRUE(IsTableFull(schedule, 1));
    Fill(schedule, 1, QStringLiteral("AB.."));
    MakeRoomAtTop(schedule, 1);
    EXPECT_EQ(Pattern(schedule, 1), QStringLiteral(".AB."));
    EXPECT_FALSE(IsTableFull(schedule, 1));
}

TEST(ScheduleTest, SwapExchangesEveryFieldAcrossSystems)
{
    Schedule schedule(1, 2);
    Reservation& a = schedule.at(0, 1);
    a.startTime = TimeCode{20240106210000};
    a.fireStart = TimeCode{20240106205930};
    a.weekdays[3] = 1;
    a.running = 1;
    a.remaining = 100;
    a.channel = 12;
    a.comment = QStringLiteral("a");
    // The target slot starts empty, so after the swap the source must be empty and every field set
    // above must arrive in system 1, slot 2.
    SwapReservations(schedule, 0, 1, 1, 2);
    EXPECT_TRUE(schedule.at(0, 1).isEmpty());
    const Reservation& moved = schedule.at(1, 2);
    EXPECT_EQ(moved.startTime.value, 20240106210000);
    EXPECT_EQ(moved.fireStart.value, 20240106205930);
    EXPECT_EQ(moved.weekdays[3], 1);
    EXPECT_EQ(moved.running, 1);
    EXPECT_EQ(moved.remaining, 100);
    EXPECT_EQ(moved.channel, 12);
    EXPECT_EQ(moved.comment, QStringLiteral("a"));
}

TEST(ScheduleTest, BusyFollowsSharedGroupBits)
{
    struct Case
    {
        std::int16_t maskRunning;
        std::int16_t maskAsked;
        bool busy;
    };
    // System 0 runs a reservation; is system 1 busy?
    const Case cases[] = {{3, 2, true}, {1, 2, false}, {0, 0, false}, {0, 1, false}, {512, 513, true}};
    for (const Case& c : cases) {
        Schedule schedule(2, 3);
        schedule.system(0).groupMask = c.maskRunning;
        schedule.system(1).groupMask = c.maskAsked;
        schedule.at(0, 2).remaining = 1;
        schedule.at(0, 2).running = 1;
        EXPECT_EQ(IsSystemBusy(schedule, 1), c.busy) << c.maskRunning << " " << c.maskAsked;
        EXPECT_TRUE(IsSystemBusy(schedule, 0));
        EXPECT_FALSE(IsSystemBusy(schedule, 2));
        const std::vector<bool> all = BusySystems(schedule);
        EXPECT_EQ(all, (std::vector<bool>{true, c.busy, false}));
    }
}

} // namespace
} // namespace quillan
