/*
 * Checks how LoadSchedule fills a Schedule from the PGM files in a data folder, using the sizes
 * from LoadTableSizes and the time of a FakeClock. Each test writes files, either through the save
 * functions or by hand through TempDataFolder. It then builds a fresh Schedule of the loaded
 * sizes, loads into it, and inspects the slots, the selected system and the files left behind.
 * Systems are indexed from 0 and slots from 1, and both sizes are highest indices. A parameterised
 * suite traces how a reservation whose time passed while the program was off is moved to its next
 * occurrence.
 */
#include "scheduler/schedule_loader.h"

#include "core/data_folder.h"
#include "core/schedule.h"
#include "core/schedule_files.h"
#include "support/fake_clock.h"
#include "support/temp_data_folder.h"

#include <QDir>

#include <gtest/gtest.h>

namespace quillan {
namespace {

using test::FakeClock;
using test::TempDataFolder;

// Seven per-day flags. The weekdays_ended_friday case shows that index 0 is Sunday and index 6 is
// Saturday, since a Friday reservation seen on Saturday moves to Monday.
constexpr std::array<std::int16_t, 7> kEveryDay{1, 1, 1, 1, 1, 1, 1};
constexpr std::array<std::int16_t, 7> kMondayToFriday{0, 1, 1, 1, 1, 1, 0};

// Builds a reservation that repeats on all seven days, with a count of 5 unless one is given and
// channel 4; every other field keeps its default.
Reservation Daily(TimeCode start, TimeCode end, std::int16_t remaining = 5)
{
    Reservation r;
    r.startTime = start;
    r.endTime = end;
    r.remaining = remaining;
    r.weekdays = kEveryDay;
    r.channel = 4;
    return r;
}

class ScheduleLoaderTest : public testing::Test
{
protected:
    // Lists the plain files of the temp folder sorted by name, so tests can check which files
    // loading deleted or left alone.
    QStringList files() const { return QDir(m_temp.path()).entryList(QDir::Files, QDir::Name); }

    TempDataFolder m_temp;
    // Declared after m_temp so that the path exists when this is built, because members are
    // constructed in declaration order.
    DataFolder m_folder{m_temp.path()};
    // TimeCode holds the moment as a YYYYMMDDhhmmss integer.
    FakeClock m_clock{TimeCode{20240110200000}}; // Wednesday 2024-01-10 20:00:00
};

TEST_F(ScheduleLoaderTest, WithNoDataFilesTwoSystemsHaveFourEmptySlots)
{
    const TableSizes sizes = LoadTableSizes(m_folder);
    Schedule schedule(sizes.systemMax, sizes.reservationMax);
    // The sizes are read twice; with no files, both reads give the default highest indices.
    LoadSchedule(schedule, m_folder, m_clock, LoadTableSizes(m_folder));

    // These are highest indices, not counts: 1 means systems 0 and 1, and 4 means slots 1 to 4.
    ASSERT_EQ(schedule.systemMax(), 1);
    ASSERT_EQ(schedule.reservationMax(), 4);
    for (int system = 0; system <= 1; ++system) {
        for (int slot = 1; slot <= 4; ++slot) {
            EXPECT_EQ(schedule.at(system, slot), Reservation());
        }
    }
    EXPECT_EQ(schedule.selectedSystem, 0);
    EXPECT_EQ(schedule.now, m_clock.now());
    // Loading with the defaults writes no file back.
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(ScheduleLoaderTest, ReducingTheSystemsFromFiveToTwoDeletesTheFilesAbove)
{
    // Highest indices 4 and 4 give five systems, numbered 0 to 4.
    Schedule five(4, 4);
    five.at(1, 1) = Daily(TimeCode{20240110210000}, TimeCode{20240110220000});
    five.selectedSystem = 3;
    ASSERT_TRUE(SaveSchedule(five, m_folder));
    // A stray data file with a system number far above any table; the expected listing shows that
    // it is deleted too.
    m_temp.write(QStringLiteral("pgm99.dat"), QByteArray("0\r\n"));

    // The maxima dialog writes the new sizes; the table is made from them at the restart.
    ASSERT_TRUE(SaveTableSizes(TableSizes{1, 4}, m_folder));
    Schedule two(1, 4);
    LoadSchedule(two, m_folder, m_clock, LoadTableSizes(m_folder));

    // Only the files of systems 0 and 1 and the two size files remain; the files above system 1
    // and pgm99.dat are gone.
    EXPECT_EQ(files(), (QStringList{QStringLiteral("PGM0.DAT"), QStringLiteral("PGM1.DAT"),
                                    QStringLiteral("PGM_Max.DAT"), QStringLiteral("Sys_Max.DAT")}));
    // System 1 still exists after the shrink, so its reservation survives unchanged.
    EXPECT_EQ(two.at(1, 1).startTime, TimeCode{20240110210000});
    EXPECT_EQ(two.selectedSystem, 0); // system 3 no longer exists
}

TEST_F(ScheduleLoaderTest, TheSelectionOfTheLastFileReadStays)
{
    // Pairs of saved and expected selection; -2 is out of range and loads as 0.
    const std::pair<int, int> cases[] = {{1, 1}, {-2, 0}};
    for (const auto& [saved, expected] : cases) {
        Schedule written(1, 2);
        written.selectedSystem = saved;
        ASSERT_TRUE(SaveSchedule(written, m_folder));
        // Every line holding just 1 in PGM0.DAT becomes 0, so for a saved selection of 1 the first
        // file disagrees; the expected value shows that the file read last decides.
        m_temp.write(QStringLiteral("PGM0.DAT"),
                     m_temp.read(QStringLiteral("PGM0.DAT")).replace("\r\n1\r\n", "\r\n0\r\n"));

        Schedule loaded(1, 2);
        LoadSchedule(loaded, m_folder, m_clock, LoadTableSizes(m_folder));
        EXPECT_EQ(loaded.selectedSystem, expected) << saved;
    }
}

// One catch-up case: the reservation as saved, the system's flying seconds, the load time, and the
// start, end and fireStart expected after loading.
struct CatchUpCase
{
    const char* name;
    Reservation stored;
    std::int16_t flyingSeconds;
    TimeCode now;
    TimeCode start;
    TimeCode end;
    TimeCode fireStart;
};

class CatchUpAtLoad : public testing::TestWithParam<CatchUpCase>
{
};

// Each case saves one reservation in slot 1 of system 0 along with the case's flying seconds,
// loads at the case's time and compares the moved times. In across_midnight_from_today, the
// Tuesday-night occurrence (23:00 to 01:00) would still be open at Wednesday 00:30, yet the
// expected start is Wednesday 23:00.
TEST_P(CatchUpAtLoad, MovesAReservationThatPassedWhileOffToItsNextOccurrence)
{
    const CatchUpCase& c = GetParam();
    // A parameterised test has no fixture, so each case makes its own folder.
    TempDataFolder temp;
    DataFolder folder(temp.path());
    Schedule written(1, 2);
    written.at(0, 1) = c.stored;
    written.system(0).flyingSeconds = c.flyingSeconds;
    ASSERT_TRUE(SaveSchedule(written, folder));
    // Flying seconds have their own save, separate from SaveSchedule.
    ASSERT_TRUE(SaveFlyingSeconds(written, folder));

    Schedule schedule(1, 2);
    LoadSchedule(schedule, folder, FakeClock(c.now), LoadTableSizes(folder));
    const Reservation& r = schedule.at(0, 1);
    EXPECT_EQ(r.startTime, c.start);
    EXPECT_EQ(r.endTime, c.end);
    EXPECT_EQ(r.fireStart, c.fireStart);
    EXPECT_EQ(r.remaining, c.stored.remaining); // passed occurrences are not counted
}

Reservation WithComment(Reservation r, const QString& comment)
{
    r.comment = comment;
    return r;
}

Reservation OnWeekdays(Reservation r, std::array<std::int16_t, 7> weekdays)
{
    r.weekdays = weekdays;
    return r;
}

// Sunday 2024-01-07, 21:00 to 22:00, three days before the fixture's Wednesday.
const Reservation kSundayNine = Daily(TimeCode{20240107210000}, TimeCode{20240107220000});

// Traced cases: from Sunday 21:00 with the clock at Wednesday 20:00, the next start is Wednesday
// 21:00, and at 22:30 it is Thursday 21:00. fireStart is the start less the flying seconds, so 60
// s gives 20:59:00. An end time of day before the start lands on the next day, so Friday 21:00
// with end 20:00 ends Saturday 20:00. With %tomorrow$, start and end move to Thursday while
// fireStart stays at Wednesday 20:59:30.
INSTANTIATE_TEST_SUITE_P(
    Cases, CatchUpAtLoad,
    testing::Values(CatchUpCase{"off_three_days_window_ahead_today", kSundayNine, 0, TimeCode{20240110200000},
                                TimeCode{20240110210000}, TimeCode{20240110220000}, TimeCode{20240110210000}},
                    CatchUpCase{"off_three_days_window_passed_today", kSundayNine, 0, TimeCode{20240110223000},
                                TimeCode{20240111210000}, TimeCode{20240111220000}, TimeCode{20240111210000}},
                    CatchUpCase{"off_ten_years", kSundayNine, 0, TimeCode{20340110200000}, TimeCode{20340110210000},
                                TimeCode{20340110220000}, TimeCode{20340110210000}},
                    CatchUpCase{"weekdays_ended_friday",
                                OnWeekdays(Daily(TimeCode{20240105210000}, TimeCode{20240105220000}), kMondayToFriday),
                                0, TimeCode{20240106100000}, TimeCode{20240108210000}, TimeCode{20240108220000},
                                TimeCode{20240108210000}},
                    CatchUpCase{"across_midnight_from_today", Daily(TimeCode{20240107230000}, TimeCode{20240108010000}),
                                0, TimeCode{20240110003000}, TimeCode{20240110230000}, TimeCode{20240111010000},
                                TimeCode{20240110230000}},
                    CatchUpCase{"tomorrow_placeholder_fires_a_day_early",
                                WithComment(kSundayNine, QStringLiteral("%tomorrow$")), 30, TimeCode{20240110200000},
                                TimeCode{20240111210000}, TimeCode{20240111220000}, TimeCode{20240110205930}},
                    CatchUpCase{"future_reservation_stays", Daily(TimeCode{20240112210000}, TimeCode{20240112200000}),
                                60, TimeCode{20240110200000}, TimeCode{20240112210000}, TimeCode{20240113200000},
                                TimeCode{20240112205900}}),
    [](const testing::TestParamInfo<CatchUpCase>& info) { return std::string(info.param.name); });

TEST_F(ScheduleLoaderTest, RunningFlagsAreLoadedAsSavedAndLeftForTheScheduler)
{
    Schedule written(1, 2);
    Reservation running = Daily(TimeCode{20240107210000}, TimeCode{20240107220000});
    running.running = 1;
    written.at(0, 1) = running;
    written.system(0).overrunSeconds = 90;
    ASSERT_TRUE(SaveSchedule(written, m_folder));
    // Overrun seconds have their own save and come back at load in fireEnd: 22:00:00 plus 90 s
    // gives 22:01:30.
    ASSERT_TRUE(SaveOverrunSeconds(written, m_folder));

    Schedule schedule(1, 2);
    LoadSchedule(schedule, m_folder, m_clock, LoadTableSizes(m_folder));
    const Reservation& r = schedule.at(0, 1);
    EXPECT_EQ(r.running, 1);
    EXPECT_EQ(r.startTime, TimeCode{20240107210000});
    EXPECT_EQ(r.fireEnd, TimeCode{20240107220130}); // passed: the scheduler ends it at its first pass
}

TEST_F(ScheduleLoaderTest, EmptiesSlotsWithoutWeekdaysAndCompacts)
{
    // One system of four slots; slot 1 stays empty so that compaction has to move entries up.
    Schedule written(0, 4);
    Reservation first = Daily(TimeCode{20240111210000}, TimeCode{20240111220000});
    first.comment = QStringLiteral("first");
    Reservation noDay = first;
    // With no weekday flag set, loading empties this slot.
    noDay.weekdays = {};
    Reservation second = first;
    second.comment = QStringLiteral("second");
    written.at(0, 2) = first;
    written.at(0, 3) = noDay;
    written.at(0, 4) = second;
    ASSERT_TRUE(SaveSchedule(written, m_folder));

    Schedule schedule(0, 4);
    LoadSchedule(schedule, m_folder, m_clock, LoadTableSizes(m_folder));
    // first moves from slot 2 to slot 1 and second from slot 4 to slot 2, keeping their order.
    EXPECT_EQ(schedule.at(0, 1).comment, QStringLiteral("first"));
    EXPECT_EQ(schedule.at(0, 2).comment, QStringLiteral("second"));
    EXPECT_TRUE(schedule.at(0, 3).isEmpty());
    EXPECT_TRUE(schedule.at(0, 4).isEmpty());
}

} // namespace
} // namespace quillan
