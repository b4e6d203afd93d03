/*
 * Tests how ChooseDataFolder picks the data folder from a home setting, the executable's folder
 * and a default. A non-empty home wins; next comes the executable's folder if HoldsProgramData
 * finds data files in it; otherwise the default is used. HoldsProgramData accepts certain names in
 * any case, and regular files only.
 */
#include "core/data_folder_location.h"

#include "support/temp_data_folder.h"

#include <QDir>

#include <gtest/gtest.h>

namespace quillan {
namespace {

using test::TempDataFolder;

TEST(DataFolderLocationTest, QuillanHomeWinsWhenSet)
{
    TempDataFolder executable;
    // A data file sits in the executable's folder, showing that home wins even over a folder that
    // would otherwise be chosen.
    executable.write(QStringLiteral("PGM0.DAT"), QByteArray());
    EXPECT_EQ(ChooseDataFolder(QStringLiteral("/some/home"), executable.path(), QStringLiteral("/data/quillan")),
              QStringLiteral("/some/home"));
    // Set but empty counts as not set.
    EXPECT_EQ(ChooseDataFolder(QString(), executable.path(), QStringLiteral("/data/quillan")), executable.path());
}

TEST(DataFolderLocationTest, TheExecutablesFolderOnlyWhenItAlreadyHoldsTheData)
{
    struct Case
    {
        const char* file; // in the executable's folder; null for none
        bool portable;
    };
    // PGM names take one or two digits, so PGM.DAT and PGM100.DAT don't count; names with anything
    // before or after don't count either.
    const Case kCases[] = {
        {"PGM0.DAT", true},      {"pgm17.dat", true},       {"Pgm98.Dat", true},   {"Sys_Max.DAT", true},
        {"SYS_MAX.DAT", true},   {"PGM_Max.DAT", true},     {"SYSNAME.DAT", true}, {"sysname.dat", true},
        {nullptr, false},        {"quillan", false},        {"PGM.DAT", false},    {"PGM100.DAT", false},
        {"PGM0.DAT.bak", false}, {"CMakeCache.txt", false}, {"x_PGM0.DAT", false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.file ? c.file : "(empty)");
        TempDataFolder executable;
        if (c.file) {
            executable.write(QLatin1String(c.file), QByteArray("1\r\n"));
        }
        const QString chosen = ChooseDataFolder(QString(), executable.path(), QStringLiteral("/data/quillan"));
        EXPECT_EQ(chosen, c.portable ? executable.path() : QStringLiteral("/data/quillan"));
        EXPECT_EQ(HoldsProgramData(executable.path()), c.portable);
    }
}

TEST(DataFolderLocationTest, AFolderNamedLikeADataFileIsNoData)
{
    TempDataFolder executable;
    ASSERT_TRUE(QDir(executable.path()).mkdir(QStringLiteral("PGM0.DAT")));
    EXPECT_FALSE(HoldsProgramData(executable.path()));
    // A folder that does not exist holds no data.
    EXPECT_FALSE(HoldsProgramData(executable.filePath(QStringLiteral("missing"))));
}

} // namespace
} // namespace quillan
