/*
 * Tests WriteWholeFile and IsWholeFileTemporaryName against a real temporary folder. Each test
 * writes through the file system, then checks the resulting bytes, permission bits, link status or
 * leftover directory entries. Qt's User permission bits describe whichever class the current user
 * falls in, so they overlap the Owner bits and are masked out before any permission comparison.
 */
#include "core/whole_file_writer.h"

#include "support/temp_data_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace quillan {
namespace {

using test::TempDataFolder;

// An existing file written without an access argument must keep the mode of the file it replaces:
// owner read and write only.
TEST(WholeFileWriterTest, AnExistingFileKeepsItsPermissions)
{
    TempDataFolder temp;
    temp.write(QStringLiteral("Mail.DAT"), QByteArray("secret"));
    const QString path = temp.filePath(QStringLiteral("Mail.DAT"));
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(path, ownerOnly));

    ASSERT_TRUE(WriteWholeFile(path, QByteArray("new secret")));
    EXPECT_EQ(temp.read(QStringLiteral("Mail.DAT")), QByteArray("new secret"));
    // With the User bits cleared, exactly ReadOwner and WriteOwner must remain. Any group or other
    // bit here would mean the replacement got a default mode.
    EXPECT_EQ(QFileInfo(path).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), ownerOnly);
}

TEST(WholeFileWriterTest, OwnerOnlyTakesEveryoneElsesAccessAway)
{
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QFileDevice::Permissions userBits = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    // Both a path that did not exist and a file that was group-readable, world-readable and
    // world-writable must end with only the owner's read and write bits.
    for (const bool existed : {false, true}) {
        TempDataFolder temp;
        const QString path = temp.filePath(QStringLiteral("Mail.DAT"));
        if (existed) {
            temp.write(QStringLiteral("Mail.DAT"), QByteArray("old"));
            ASSERT_TRUE(QFile::setPermissions(path, ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                                        QFileDevice::WriteOther));
        }
        ASSERT_TRUE(WriteWholeFile(path, QByteArray("secret"), FileAccess::OwnerOnly));
        EXPECT_EQ(temp.read(QStringLiteral("Mail.DAT")), QByteArray("secret"));
        // existed is streamed into the failure message so the failing variant shows.
        EXPECT_EQ(QFileInfo(path).permissions() & ~userBits, ownerOnly) << existed;
    }
}

// The path is a symbolic link into a subfolder. Writing must change the target's contents and
// leave the link itself in place rather than a regular file.
TEST(WholeFileWriterTest, ALinkIsFollowedAndStaysALink)
{
    TempDataFolder temp;
    ASSERT_TRUE(QDir(temp.path()).mkdir(QStringLiteral("elsewhere")));
    temp.write(QStringLiteral("elsewhere/PGM0.DAT"), QByteArray("old"));
    const QString link = temp.filePath(QStringLiteral("PGM0.DAT"));
    ASSERT_TRUE(QFile::link(temp.filePath(QStringLiteral("elsewhere/PGM0.DAT")), link));

    ASSERT_TRUE(WriteWholeFile(link, QByteArray("new")));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(temp.read(QStringLiteral("elsewhere/PGM0.DAT")), QByteArray("new"));
}

TEST(WholeFileWriterTest, AFailedRenameLeavesNoTemporaryFile)
{
    TempDataFolder temp;
    // A non-empty directory named PGM0.DAT makes the final rename onto that name fail. The write
    // therefore fails after any temporary file would already exist.
    ASSERT_TRUE(QDir(temp.path()).mkpath(QStringLiteral("PGM0.DAT/full")));
    EXPECT_FALSE(WriteWholeFile(temp.filePath(QStringLiteral("PGM0.DAT")), QByteArray("x")));
    // Hidden entries are listed too, because temporary names start with a dot. Only the directory
    // may remain.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("PGM0.DAT")});
}

// The cases fix the pattern: a leading ".quillan-save.", then exactly eight lowercase letters or
// digits, a dot and a non-empty name. Uppercase, seven or nine characters, an empty tail, a
// missing leading dot or any prefix are all rejected.
TEST(WholeFileWriterTest, RecognisesOnlyItsOwnTemporaryNames)
{
    struct Case
    {
        const char* name;
        bool ours;
    };
    const Case kCases[] = {
        {".quillan-save.a1b2c3d4.PGM0.DAT", true},
        {".quillan-save.zzzzzzzz.Sys_Max.DAT", true},
        {".quillan-save.00000000.x", true},
        {".quillan-save.a1b2c3d4.", false},
        {".quillan-save.A1B2C3D4.PGM0.DAT", false},
        {".quillan-save.a1b2c3d.PGM0.DAT", false},
        {".quillan-save.a1b2c3d4e.PGM0.DAT", false},
        {"quillan-save.a1b2c3d4.PGM0.DAT", false},
        {"x.quillan-save.a1b2c3d4.PGM0.DAT", false},
        {"PGM0.DAT.IgLZYT", false},
        {"PGM0.DAT", false},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(IsWholeFileTemporaryName(QLatin1String(c.name)), c.ours) << c.name;
    }
}

} // namespace
} // namespace quillan
