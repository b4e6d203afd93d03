/*
 * Checks that SwapSystems exchanges two systems' names, group masks, times, reservations and start
 * and end macros, while leaving each system's row 0 and the selected system where they were. It
 * also checks that swapping back restores the tables and that SaveSystemFiles writes files the
 * load functions read back into equal tables. The fixture gives every system and slot values of
 * their own, so any value copied to the wrong place shows in a comparison. When some files cannot
 * be written, saving is expected to return those files by name and still write the rest.
 */
#include "session/system_moves.h"

#include "core/data_folder.h"
#include "core/schedule.h"
#include "core/schedule_files.h"
#include "device/macro_files.h"
#include "device/macro_store.h"
#include "support/temp_data_folder.h"

#include <QDir>

#include <gtest/gtest.h>

namespace quillan {
namespace {

class SystemMovesTest : public testing::Test
{
protected:
    SystemMovesTest()
    {
        // Systems 0 to 2 are filled, the three that every test compares.
        for (int system = 0; system <= 2; ++system) {
            fill(system);
        }
    }

    // Every field of the system and its reservations holds a value of its own.
    void fill(int system)
    {
        SystemEntry& entry = schedule.system(system);
        entry.systemName = QStringLiteral("機器%1").arg(system);
        // 1 << system gives the masks 1, 2 and 4, one bit per system.
        entry.groupMask = static_cast<std::int16_t>(1 << system);
        entry.flyingSeconds = static_cast<std::int16_t>(10 + system);
        entry.overrunSeconds = static_cast<std::int16_t>(20 + system);
        for (int slot = 0; slot <= schedule.reservationMax(); ++slot) {
            Reservation& r = schedule.at(system, slot);
            // Each system and slot gets its own base: system 1, slot 2 adds (10 + 2) × 1000000, so
            // no two reservations share a time, and the four times of one reservation keep fixed
            // offsets from that base.
            const std::int64_t day = 20240101000000 + (system * 10 + slot) * 1000000;
            r.startTime = TimeCode{day + 210000};
            r.endTime = TimeCode{day + 220000};
            r.fireStart = TimeCode{day + 205900};
            r.fireEnd = TimeCode{day + 220100};
            // Only slot 1 is running and has a started fire start, so moving these flags to
            // another slot would show.
            r.startedFireStart = slot == 1 ? r.fireStart : TimeCode{};
            // The last weekday is system % 2, so system 1 differs there from systems 0 and 2.
            r.weekdays = {1, 0, 1, 0, 1, 0, static_cast<std::int16_t>(system % 2)};
            r.running = slot == 1 ? 1 : 0;
            r.remaining = static_cast<std::int16_t>(slot == 3 ? 0 : system + slot);
            r.channel = static_cast<std::int16_t>(100 * system + slot);
            // The comment holds a CR LF pair, so the saved-files test sees whether a two-line
            // comment survives saving and loading.
            r.comment = QStringLiteral("番組%1-%2\r\n二行目").arg(system).arg(slot);
        }
        for (const MacroKind kind : {MacroKind::Start, MacroKind::End}) {
            Macro& macro = macros.macro(system, kind);
            macro.description = QStringLiteral("説明%1-%2").arg(system).arg(static_cast<int>(kind));
            for (int step = 0; step < kMacroStepCount; ++step) {
                // Every step field depends on the system or the step (step % 40 + 1 runs 1 to 40),
                // so no two systems' macros compare equal.
                macro.steps[static_cast<std::size_t>(step)] = {static_cast<std::int16_t>(system),
                                                               static_cast<std::int16_t>(step % 40 + 1),
                                                               step * 50 + system, QStringLiteral("手順%1").arg(step)};
            }
        }
    }

    Schedule schedule{2, 3};
    MacroTables macros{2};
};

// Two tables, one original and one moved, compared system by system.
void ExpectSameSystem(const Schedule& schedule, const MacroTables& macros, int system, const Schedule& original,
                      const MacroTables& originalMacros, int originalSystem)
{
    const SystemEntry& entry = schedule.system(system);
    const SystemEntry& was = original.system(originalSystem);
    EXPECT_EQ(entry.systemName, was.systemName) << system;
    EXPECT_EQ(entry.groupMask, was.groupMask) << system;
    EXPECT_EQ(entry.flyingSeconds, was.flyingSeconds) << system;
    EXPECT_EQ(entry.overrunSeconds, was.overrunSeconds) << system;
    // Slot 0 is skipped: it is the scratch row, which a swap leaves with its own system.
    for (int slot = 1; slot <= schedule.reservationMax(); ++slot) {
        EXPECT_EQ(schedule.at(system, slot), original.at(originalSystem, slot)) << system << " " << slot;
    }
    for (const MacroKind kind : {MacroKind::Start, MacroKind::End}) {
        EXPECT_EQ(macros.macro(system, kind), originalMacros.macro(originalSystem, kind)) << system;
    }
}

TEST_F(SystemMovesTest, SwapExchangesEverythingButTheScratchRow)
{
    const Schedule original = schedule;
    const MacroTables originalMacros = macros;
    // Selecting system 2 before swapping 0 and 1 shows that the swap leaves the selection
    // unchanged.
    schedule.selectedSystem = 2;

    SwapSystems(schedule, macros, 0, 1);

    ExpectSameSystem(schedule, macros, 0, original, originalMacros, 1);
    ExpectSameSystem(schedule, macros, 1, original, originalMacros, 0);
    ExpectSameSystem(schedule, macros, 2, original, originalMacros, 2);
    for (int system = 0; system <= 2; ++system) {
        // Row 0 of every system, the two swapped ones included, keeps its values.
        EXPECT_EQ(schedule.at(system, 0), original.at(system, 0)) << system;
    }
    EXPECT_EQ(schedule.selectedSystem, 2);
}

TEST_F(SystemMovesTest, SwappingTwiceRestoresTheTables)
{
    const Schedule original = schedule;
    const MacroTables originalMacros = macros;
    SwapSystems(schedule, macros, 2, 1);
    SwapSystems(schedule, macros, 1, 2);
    for (int system = 0; system <= 2; ++system) {
        ExpectSameSystem(schedule, macros, system, original, originalMacros, system);
    }
}

TEST_F(SystemMovesTest, SavedFilesLoadBackIntoTheSameTables)
{
    test::TempDataFolder home;
    DataFolder folder(home.path());
    // After 0 and 2 are swapped, the loaded values can match only if the files were written from
    // the swapped tables.
    SwapSystems(schedule, macros, 0, 2);
    schedule.selectedSystem = 1;

    // An empty list means that every file was written.
    EXPECT_TRUE(SaveSystemFiles(schedule, macros, folder).isEmpty());

    Schedule loaded(2, 3);
    MacroTables loadedMacros(2);
    LoadSystemNames(loaded, folder);
    LoadGroups(loaded, folder);
    LoadFlyingSeconds(loaded, folder);
    LoadOverrunSeconds(loaded, folder);
    LoadMacros(loadedMacros, folder);
    for (int system = 0; system <= 2; ++system) {
        // Each system's reservation file is expected to load with the result 1.
        EXPECT_EQ(LoadReservationFile(loaded, system, folder), std::optional<int>(1));
        const SystemEntry& entry = loaded.system(system);
        EXPECT_EQ(entry.systemName, schedule.system(system).systemName);
        EXPECT_EQ(entry.groupMask, schedule.system(system).groupMask);
        EXPECT_EQ(entry.flyingSeconds, schedule.system(system).flyingSeconds);
        EXPECT_EQ(entry.overrunSeconds, schedule.system(system).overrunSeconds);
        for (int slot = 1; slot <= 3; ++slot) {
            const Reservation& r = loaded.at(system, slot);
            const Reservation& saved = schedule.at(system, slot);
            EXPECT_EQ(r.startTime, saved.startTime);
            EXPECT_EQ(r.remaining, saved.remaining);
            EXPECT_EQ(r.comment, saved.comment);
            EXPECT_EQ(r.weekdays, saved.weekdays);
        }
        for (const MacroKind kind : {MacroKind::Start, MacroKind::End}) {
            EXPECT_EQ(loadedMacros.macro(system, kind), macros.macro(system, kind));
        }
    }
    // System 0 now carries the name filled in for system 2.
    EXPECT_EQ(loaded.system(0).systemName, QStringLiteral("機器2"));
}

// A file that cannot be written is named; the others are written all the same.
TEST_F(SystemMovesTest, FilesThatCannotBeWrittenAreNamed)
{
    test::TempDataFolder home;
    DataFolder folder(home.path());
    // A directory with a file's name makes that file unwritable: OverRun.DAT and the reservation
    // file of system 1.
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("OverRun.DAT")));
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("PGM1.DAT")));

    // The blocked reservation file is reported as the pattern PGM*.DAT, not by its own name.
    EXPECT_EQ(SaveSystemFiles(schedule, macros, folder),
              (QStringList{QStringLiteral("OverRun.DAT"), QStringLiteral("PGM*.DAT")}));
    // The other files, the reservation files of systems 0 and 2 among them, are still written.
    for (const char* name :
         {"Macro0S.DAT", "Macro2E.DAT", "Frying.DAT", "PGM0.DAT", "PGM2.DAT", "Groups.DAT", "SYSNAME.DAT"}) {
        EXPECT_TRUE(home.exists(QString::fromLatin1(name))) << name;
    }
}

} // namespace
} // namespace quillan
