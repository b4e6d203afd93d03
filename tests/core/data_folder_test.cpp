#include "core/data_folder.h"

#include "support/temp_data_folder.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace quillan {
namespace {

using test::TempDataFolder;

QStringList FilesIn(const TempDataFolder& temp)
{
    return QDir(temp.path()).entryList(QDir::Files, QDir::Name);
}

TEST(DataFolderTest, DefaultPathIsQuillanHomeWhenSetElseTheExecutablesFolder)
{
    const QByteArray saved = qgetenv("QUILLAN_HOME");
    qputenv("QUILLAN_HOME", "/some/home");
    EXPECT_EQ(DataFolder::DefaultPath(), QStringLiteral("/some/home"));
    qputenv("QUILLAN_HOME", "");
    EXPECT_EQ(DataFolder::DefaultPath(), QCoreApplication::applicationDirPath());
    qunsetenv("QUILLAN_HOME");
    EXPECT_EQ(DataFolder::DefaultPath(), QCoreApplication::applicationDirPath());
    if (!saved.isNull()) {
        qputenv("QUILLAN_HOME", saved);
    }
}

TEST(DataFolderTest, WritesReadsAndRemovesWholeFiles)
{
    TempDataFolder temp;
    DataFolder folder(temp.path());
    EXPECT_FALSE(folder.read(QStringLiteral("PGM0.DAT")).has_value());
    EXPECT_FALSE(folder.exists(QStringLiteral("PGM0.DAT")));

    ASSERT_TRUE(folder.write(QStringLiteral("PGM0.DAT"), QByteArray("a long first content\r\n")));
    ASSERT_TRUE(folder.write(QStringLiteral("PGM0.DAT"), QByteArray("short\r\n")));
    EXPECT_EQ(temp.read(QStringLiteral("PGM0.DAT")), QByteArray("short\r\n"));
    EXPECT_EQ(folder.read(QStringLiteral("PGM0.DAT")), QByteArray("short\r\n"));
    EXPECT_EQ(FilesIn(temp), QStringList{QStringLiteral("PGM0.DAT")}); // no temporary file left behind

    EXPECT_TRUE(folder.remove(QStringLiteral("PGM0.DAT")));
    EXPECT_FALSE(temp.exists(QStringLiteral("PGM0.DAT")));
    EXPECT_FALSE(folder.remove(QStringLiteral("PGM0.DAT")));
}

TEST(DataFolderTest, FindsFilesRegardlessOfCaseAndKeepsTheirSpelling)
{
    TempDataFolder temp;
    temp.write(QStringLiteral("FRYING.DAT"), QByteArray("5\r\n"));
    DataFolder folder(temp.path());

    EXPECT_TRUE(folder.exists(QStringLiteral("Frying.DAT")));
    EXPECT_EQ(folder.read(QStringLiteral("frying.dat")), QByteArray("5\r\n"));
    ASSERT_TRUE(folder.write(QStringLiteral("Frying.DAT"), QByteArray("7\r\n")));
    EXPECT_EQ(FilesIn(temp), QStringList{QStringLiteral("FRYING.DAT")});
    EXPECT_EQ(temp.read(QStringLiteral("FRYING.DAT")), QByteArray("7\r\n"));

    ASSERT_TRUE(folder.write(QStringLiteral("OverRun.DAT"), QByteArray("1\r\n")));
    EXPECT_TRUE(temp.exists(QStringLiteral("OverRun.DAT")));
}

TEST(DataFolderTest, WhenSeveralSpellingsExistEachNameKeepsMeetingTheSameFile)
{
    TempDataFolder temp;
    temp.write(QStringLiteral("pgm1.dat"), QByteArray("lower"));
    temp.write(QStringLiteral("PGM1.DAT"), QByteArray("upper"));
    DataFolder folder(temp.path());

    EXPECT_EQ(folder.read(QStringLiteral("pgm1.dat")), QByteArray("lower"));
    EXPECT_EQ(folder.read(QStringLiteral("PGM1.DAT")), QByteArray("upper"));
    const std::optional<QByteArray> other = folder.read(QStringLiteral("Pgm1.Dat"));
    ASSERT_TRUE(other.has_value());
    ASSERT_TRUE(folder.write(QStringLiteral("Pgm1.Dat"), QByteArray("new")));
    EXPECT_EQ(folder.read(QStringLiteral("Pgm1.Dat")), QByteArray("new"));
    EXPECT_EQ(FilesIn(temp).size(), 2);

    EXPECT_TRUE(folder.remove(QStringLiteral("PGM1.DAT")));
    EXPECT_TRUE(FilesIn(temp).isEmpty());
}

TEST(DataFolderTest, RefusesNamesThatReachOutsideTheFolder)
{
    TempDataFolder outer;
    QDir(outer.path()).mkdir(QStringLiteral("data"));
    outer.write(QStringLiteral("SECRET.DAT"), QByteArray("x"));
    DataFolder folder(outer.filePath(QStringLiteral("data")));

    for (const QString& name : {QStringLiteral("../SECRET.DAT"), QStringLiteral("..\\SECRET.DAT"),
                                QStringLiteral("sub/PGM0.DAT"), QStringLiteral(".."), QString()}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(folder.read(name).has_value());
        EXPECT_FALSE(folder.exists(name));
        EXPECT_FALSE(folder.write(name, QByteArray("y")));
        EXPECT_FALSE(folder.remove(name));
    }
    EXPECT_EQ(outer.read(QStringLiteral("SECRET.DAT")), QByteArray("x"));
    EXPECT_EQ(FilesIn(outer), QStringList{QStringLiteral("SECRET.DAT")});
}

// Holds the process's file-size limit low for one scope, so that a write runs out of room
// part way as it would on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
};

TEST(DataFolderTest, AFailedWriteLeavesTheOldFileWhole)
{
    TempDataFolder temp;
    const QByteArray old = QByteArray("20240108210000,20240108220000,0,3,100,0,1,1,1,1,1,0,\"old\"\r\n").repeated(20);
    temp.write(QStringLiteral("PGM0.DAT"), old);
    DataFolder folder(temp.path());

    bool written = true;
    {
        const FileSizeLimit limit(4096);
        written = folder.write(QStringLiteral("PGM0.DAT"), QByteArray(64 * 1024, 'x'));
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(temp.read(QStringLiteral("PGM0.DAT")), old);
    EXPECT_EQ(FilesIn(temp), QStringList{QStringLiteral("PGM0.DAT")});
}

} // namespace
} // namespace quillan
