/*
 * Checks ChangeMaxima, which takes a system count and a reservation count. It refuses either count
 * outside 2 to 99, checking systems first, and otherwise writes Sys_Max.DAT and PGM_Max.DAT to the
 * data folder. The stored values are read back both as written and as the table sizes used on the
 * next load.
 */
#include "session/maxima_change.h"

#include "core/data_folder.h"
#include "core/schedule_files.h"
#include "support/temp_data_folder.h"

#include <QDir>

#include <gtest/gtest.h>

namespace quillan {
namespace {

TEST(MaximaChangeTest, BothCountsMustLieInTwoToNinetyNine)
{
    struct Case
    {
        int systems;
        int reservations;
        MaximaChange outcome;
    };
    const Case cases[] = {
        {1, 5, MaximaChange::SystemCountOutOfRange},
        {0, 5, MaximaChange::SystemCountOutOfRange},
        {100, 5, MaximaChange::SystemCountOutOfRange},
        {5, 1, MaximaChange::ReservationCountOutOfRange},
        {5, 100, MaximaChange::ReservationCountOutOfRange},
        {1, 1, MaximaChange::SystemCountOutOfRange}, // systems are checked first
        {2, 2, MaximaChange::Saved},
        {99, 99, MaximaChange::Saved},
    };
    for (const Case& c : cases) {
        test::TempDataFolder home;
        DataFolder folder(home.path());
        EXPECT_EQ(ChangeMaxima(c.systems, c.reservations, folder), c.outcome) << c.systems << " " << c.reservations;
        // A refused pair must write neither file.
        const bool saved = c.outcome == MaximaChange::Saved;
        EXPECT_EQ(home.exists(QStringLiteral("Sys_Max.DAT")), saved);
        EXPECT_EQ(home.exists(QStringLiteral("PGM_Max.DAT")), saved);
        if (saved) {
            const StoredTableSizes stored = LoadStoredTableSizes(folder);
            EXPECT_EQ(stored.systems, c.systems);
            EXPECT_EQ(stored.reservations, c.reservations);
            const TableSizes next = LoadTableSizes(folder);
            // The stored system count is a count; the next load turns it into the highest system
            // index.
            EXPECT_EQ(next.systemMax, c.systems - 1);
            EXPECT_EQ(next.reservationMax, c.reservations);
        }
    }
}

TEST(MaximaChangeTest, FileThatCannotBeWrittenIsReported)
{
    test::TempDataFolder home;
    DataFolder folder(home.path());
    // A directory under the file's name makes the write fail.
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("PGM_Max.DAT")));
    EXPECT_EQ(ChangeMaxima(4, 8, folder), MaximaChange::NotSaved);
}

// What the maxima dialog shows: the stored number, or nothing for a missing or damaged file.
TEST(MaximaChangeTest, StoredSizesAreReadAsTheFilesHoldThem)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        std::optional<int> shown;
    };
    // "150" is a number but out of range, so it shows as nothing, like damaged text. Empty bytes
    // also give nothing.
    const Case cases[] = {
        {"number", "12\r\n", 12},
        {"damaged", "zwölf\r\n", std::nullopt},
        {"too large", "150\r\n", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) {
        test::TempDataFolder home;
        DataFolder folder(home.path());
        home.write(QStringLiteral("PGM_Max.DAT"), c.bytes);
        const StoredTableSizes stored = LoadStoredTableSizes(folder);
        EXPECT_EQ(stored.reservations, c.shown) << c.name;
        EXPECT_EQ(stored.systems, std::nullopt) << c.name; // Sys_Max.DAT is missing
    }
}

} // namespace
} // namespace quillan
