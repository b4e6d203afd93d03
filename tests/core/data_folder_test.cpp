/*
 * Tests DataFolder, which keeps whole files by name in one folder, and its DefaultPath. Names
 * match regardless of case and keep the spelling on disk, and names that could reach outside the
 * folder are refused. A write goes through a temporary file, so a failure or crash leaves the old
 * file whole, and removeStaleTemporaryFiles clears such leftovers. A file that exists but cannot
 * be read is listed by unreadableFiles and refused for write and remove for the rest of that
 * instance's life. The failures are produced with rlimit, fork, mkfifo and chmod.
 */
#include "core/data_folder.h"
#include "core/data_folder_location.h"

#include "support/temp_data_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillan {
namespace {

using test::TempDataFolder;

// Every entry, hidden ones too, so that a temporary file left behind shows.
QStringList FilesIn(const TempDataFolder& temp)
{
    // Sorted so the comparisons below don't depend on directory order.
    QStringList names =
        QDir(temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// Sets an environment variable for one scope, or unsets it for a null value.
class ScopedEnvironment
{
public:
    // m_saved stays a null array when the variable was unset, and the destructor then unsets it
    // again instead of setting it empty.
    ScopedEnvironment(const char* name, const QByteArray& value) : m_name(name), m_saved(qgetenv(name))
    {
        // A null value unsets the variable; an empty non-null one, such as QByteArray(""), sets it
        // to the empty string.
        value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }
    ~ScopedEnvironment() { m_saved.isNull() ? qunsetenv(m_name) : qputenv(m_name, m_saved); }

private:
    const char* m_name;
    QByteArray m_saved;
};

TEST(DataFolderTest, DefaultPathCreatesThePerUserFolderOnFirstStart)
{
    if (HoldsProgramData(QCoreApplication::applicationDirPath())) {
        GTEST_SKIP() << "the test executable's folder holds data files, so it is the data folder";
    }
    TempDataFolder temp;
    // QUILLAN_HOME set but empty counts as not set (see the location tests), so DefaultPath is
    // expected to fall to quillan under XDG_DATA_HOME in the temporary folder.
    const ScopedEnvironment home("QUILLAN_HOME", QByteArray(""));
    const ScopedEnvironment dataHome("XDG_DATA_HOME", QFile::encodeName(temp.filePath(QStringLiteral("share"))));
    const QString expected = temp.filePath(QStringLiteral("share/quillan"));

    EXPECT_EQ(DataFolder::DefaultPath(), expected);
    // The folder must exist after the first call, not merely be named.
    EXPECT_TRUE(QFileInfo(expected).isDir());
    // The second start finds it.
    EXPECT_EQ(DataFolder::DefaultPath(), expected);
}

TEST(DataFolderTest, WritesReadsAndRemovesWholeFiles)
{
    TempDataFolder temp;
    DataFolder folder(temp.path());
    EXPECT_FALSE(folder.read(QStringLiteral("PGM0.DAT")).has_value());
    EXPECT_FALSE(folder.exists(QStringLiteral("PGM0.DAT")));

    // A shorter second write must replace the whole file, leaving nothing of the longer first
    // content.
    ASSERT_TRUE(folder.write(QStringLiteral("PGM0.DAT"), QByteArray("a long first content\r\n")));
    ASSERT_TRUE(folder.write(QStringLiteral("PGM0.DAT"), QByteArray("short\r\n")));
    EXPECT_EQ(temp.read(QStringLiteral("PGM0.DAT")), QByteArray("short\r\n"));
    EXPECT_EQ(folder.read(QStringLiteral("PGM0.DAT")), QByteArray("short\r\n"));
    EXPECT_EQ(FilesIn(temp), QStringList{QStringLiteral("PGM0.DAT")}); // no temporary file left behind

    EXPECT_TRUE(folder.remove(QStringLiteral("PGM0.DAT")));
    EXPECT_FALSE(temp.exists(QStringLiteral("PGM0.DAT")));
    // A second remove, with the file already gone, reports false.
    EXPECT_FALSE(folder.remove(QStringLiteral("PGM0.DAT")));
}

TEST(DataFolderTest, FindsFilesRegardlessOfCaseAndKeepsTheirSpelling)
{
    TempDataFolder temp;
    temp.write(QStringLiteral("FRYING.DAT"), QByteArray("5\r\n"));
    DataFolder folder(temp.path());

    EXPECT_TRUE(folder.exists(QStringLiteral("Frying.DAT")));
    EXPECT_EQ(folder.read(QStringLiteral("frying.dat")), QByteArray("5\r\n"));
    // Writing under another spelling replaces FRYING.DAT in place instead of creating Frying.DAT
    // beside it.
    ASSERT_TRUE(folder.write(QStringLiteral("Frying.DAT"), QByteArray("7\r\n")));
    EXPECT_EQ(FilesIn(temp), QStringList{QStringLiteral("FRYING.DAT")});
    EXPECT_EQ(temp.read(QStringLiteral("FRYING.DAT")), QByteArray("7\r\n"));

    // A name with no existing file is created with the spelling given.
    ASSERT_TRUE(folder.write(QStringLiteral("OverRun.DAT"), QByteArray("1\r\n")));
    EXPECT_TRUE(temp.exists(QStringLiteral("OverRun.DAT")));
}

TEST(DataFolderTest, WhenSeveralSpellingsExistEachNameKeepsMeetingTheSameFile)
{
    TempDataFolder temp;
    temp.write(QStringLiteral("pgm1.dat"), QByteArray("lower"));
    temp.write(QStringLiteral("PGM1.DAT"), QByteArray("upper"));
    DataFolder folder(temp.path());

    // Each exact spelling reaches its own file.
    EXPECT_EQ(folder.read(QStringLiteral("pgm1.dat")), QByteArray("lower"));
    EXPECT_EQ(folder.read(QStringLiteral("PGM1.DAT")), QByteArray("upper"));
    // A spelling that matches neither exactly still finds one of them. Which one is not fixed
    // here, but the write and the read after it must meet the same file.
    const std::optional<QByteArray> other = folder.read(QStringLiteral("Pgm1.Dat"));
    ASSERT_TRUE(other.has_value());
    ASSERT_TRUE(folder.write(QStringLiteral("Pgm1.Dat"), QByteArray("new")));
    EXPECT_EQ(folder.read(QStringLiteral("Pgm1.Dat")), QByteArray("new"));
    // Still two files: the write reused one of them.
    EXPECT_EQ(FilesIn(temp).size(), 2);

    // One remove leaves no spelling behind; the test expects the folder empty afterwards.
    EXPECT_TRUE(folder.remove(QStringLiteral("PGM1.DAT")));
    EXPECT_TRUE(FilesIn(temp).isEmpty());
}

TEST(DataFolderTest, RefusesNamesThatReachOutsideTheFolder)
{
    TempDataFolder outer;
    QDir(outer.path()).mkdir(QStringLiteral("data"));
    outer.write(QStringLiteral("SECRET.DAT"), QByteArray("x"));
    DataFolder folder(outer.filePath(QStringLiteral("data")));

    // Parent steps with either separator, a subfolder, ".." alone and the empty name: every
    // operation on them is refused.
    for (const QString& name : {QStringLiteral("../SECRET.DAT"), QStringLiteral("..\\SECRET.DAT"),
                                QStringLiteral("sub/PGM0.DAT"), QStringLiteral(".."), QString()}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(folder.read(name).has_value());
        EXPECT_FALSE(folder.exists(name));
        EXPECT_FALSE(folder.write(name, QByteArray("y")));
        EXPECT_FALSE(folder.remove(name));
    }
    EXPECT_EQ(outer.read(QStringLiteral("SECRET.DAT")), QByteArray("x"));
    // Nothing was written outside data, and nothing inside it.
    EXPECT_EQ(FilesIn(outer), QStringList({QStringLiteral("SECRET.DAT"), QStringLiteral("data")}));
    EXPECT_TRUE(QDir(outer.filePath(QStringLiteral("data"))).isEmpty());
}

// Holds the process's file-size limit low for one scope, so that a write runs out of room
// part way as it would on a full disk.
class FileSizeLimit
{
public:
    // Only the soft limit is lowered, and the saved limit and handler come back in the destructor.
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process.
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
        // The limit covers the write alone, so the reads and gtest's own output afterwards are not
        // capped.
        const FileSizeLimit limit(4096);
        // 65536 bytes pass the 4096-byte limit part way through the write.
        written = folder.write(QStringLiteral("PGM0.DAT"), QByteArray(64 * 1024, 'x'));
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(temp.read(QStringLiteral("PGM0.DAT")), old);
    // No temporary file is left behind by the failed write.
    EXPECT_EQ(FilesIn(temp), QStringList{QStringLiteral("PGM0.DAT")});
}

// Ways a data file can exist and yet not be readable, which also hold when the tests run as
// root (root reads a file of any permissions).
enum class Obstacle
{
    Folder,
    Fifo
};

// Folder places a folder by that name with a file inside, so a later check can show it was not
// removed. Fifo places a named pipe with mode 0600. The encoded path is used only for mkfifo.
void PlaceObstacle(const TempDataFolder& temp, const QString& name, Obstacle obstacle)
{
    const QByteArray path = QFile::encodeName(temp.filePath(name));
    if (obstacle == Obstacle::Folder) {
        ASSERT_TRUE(QDir(temp.path()).mkdir(name));
        temp.write(name + QStringLiteral("/inside.txt"), QByteArray("kept"));
    } else {
        ASSERT_EQ(mkfifo(path.constData(), 0600), 0);
    }
}

TEST(DataFolderTest, AFileThatExistsButCannotBeReadIsNeverWrittenOverOrRemoved)
{
    for (const Obstacle obstacle : {Obstacle::Folder, Obstacle::Fifo}) {
        SCOPED_TRACE(obstacle == Obstacle::Folder ? "folder" : "fifo");
        TempDataFolder temp;
        // The obstacle is spelled in lower case while the calls use other spellings. It is
        // therefore found through case-insensitive matching and reported under its own spelling.
        PlaceObstacle(temp, QStringLiteral("pgm0.dat"), obstacle);
        DataFolder folder(temp.path());

        // Writing first, before anything was read, is refused as well.
        EXPECT_FALSE(folder.write(QStringLiteral("PGM0.DAT"), QByteArray("empty slots\r\n")));
        // The refused write alone is enough to list the file, under its on-disk name.
        EXPECT_EQ(folder.unreadableFiles(), QStringList{QStringLiteral("pgm0.dat")});
        EXPECT_FALSE(folder.read(QStringLiteral("PGM0.DAT")).has_value());
        // exists is true even though read fails.
        EXPECT_TRUE(folder.exists(QStringLiteral("PGM0.DAT")));
        EXPECT_FALSE(folder.remove(QStringLiteral("Pgm0.Dat")));

        const QFileInfo still(temp.filePath(QStringLiteral("pgm0.dat")));
        EXPECT_EQ(still.isDir(), obstacle == Obstacle::Folder);
        EXPECT_EQ(still.exists() && !still.isFile() && !still.isDir(), obstacle == Obstacle::Fifo);
        EXPECT_EQ(FilesIn(temp), QStringList{QStringLiteral("pgm0.dat")});
        if (obstacle == Obstacle::Folder) {
            EXPECT_EQ(temp.read(QStringLiteral("pgm0.dat/inside.txt")), QByteArray("kept"));
        }
    }
}

TEST(DataFolderTest, AMissingFileIsNotUnreadable)
{
    TempDataFolder temp;
    DataFolder folder(temp.path());
    // A missing file reads as nothing but is not listed as unreadable, and it may be written.
    EXPECT_FALSE(folder.read(QStringLiteral("PGM0.DAT")).has_value());
    EXPECT_TRUE(folder.unreadableFiles().isEmpty());
    EXPECT_TRUE(folder.write(QStringLiteral("PGM0.DAT"), QByteArray("new")));
    EXPECT_TRUE(folder.unreadableFiles().isEmpty());
}

TEST(DataFolderTest, AFileOnceUnreadableStaysProtectedForTheSession)
{
    TempDataFolder temp;
    PlaceObstacle(temp, QStringLiteral("PGM0.DAT"), Obstacle::Folder);
    DataFolder folder(temp.path());
    // This first read marks PGM0.DAT as unreadable for this instance.
    ASSERT_FALSE(folder.read(QStringLiteral("PGM0.DAT")).has_value());

    // The obstacle goes away while the program runs; what the program holds in memory is
    // still the defaults, so the file must not be replaced by them.
    ASSERT_TRUE(QDir(temp.filePath(QStringLiteral("PGM0.DAT"))).removeRecursively());
    temp.write(QStringLiteral("PGM0.DAT"), QByteArray("the user's reservations"));
    EXPECT_FALSE(folder.write(QStringLiteral("PGM0.DAT"), QByteArray("defaults")));
    EXPECT_FALSE(folder.remove(QStringLiteral("PGM0.DAT")));
    EXPECT_EQ(temp.read(QStringLiteral("PGM0.DAT")), QByteArray("the user's reservations"));

    // Other files are written as usual, and a new session reads the file again.
    EXPECT_TRUE(folder.write(QStringLiteral("PGM1.DAT"), QByteArray("x")));
    DataFolder nextSession(temp.path());
    EXPECT_EQ(nextSession.read(QStringLiteral("PGM0.DAT")), QByteArray("the user's reservations"));
    EXPECT_TRUE(nextSession.unreadableFiles().isEmpty());
}

TEST(DataFolderTest, AFileWithoutReadPermissionIsNeverWrittenOver)
{
    TempDataFolder temp;
    const QByteArray old("20240108210000,20240108220000,0,3,100,0,1,1,1,1,1,0,\"old\"\r\n");
    temp.write(QStringLiteral("PGM0.DAT"), old);
    const QByteArray path = QFile::encodeName(temp.filePath(QStringLiteral("PGM0.DAT")));
    // 0200 leaves write permission only and 0000 leaves none. Each mode gets a new DataFolder, so
    // an earlier instance's marking does not carry over.
    for (const mode_t mode : {mode_t{0200}, mode_t{0000}}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(chmod(path.constData(), mode), 0);
        if (access(path.constData(), R_OK) == 0) {
            // Root reads it anyway; the folder and FIFO cases cover this path then.
            continue;
        }
        DataFolder folder(temp.path());
        EXPECT_FALSE(folder.read(QStringLiteral("PGM0.DAT")).has_value());
        EXPECT_EQ(folder.unreadableFiles(), QStringList{QStringLiteral("PGM0.DAT")});
        EXPECT_FALSE(folder.write(QStringLiteral("PGM0.DAT"), QByteArray("empty slots")));
        EXPECT_FALSE(folder.remove(QStringLiteral("PGM0.DAT")));
    }
    // Read permission is given back so the content can be checked and the folder cleaned up.
    ASSERT_EQ(chmod(path.constData(), 0600), 0);
    EXPECT_EQ(temp.read(QStringLiteral("PGM0.DAT")), old);
    EXPECT_EQ(FilesIn(temp), QStringList{QStringLiteral("PGM0.DAT")});
}

// Runs a write in a child process that the kernel kills part way through it (SIGXFSZ at the
// file-size limit), as a crash or kill -9 during a save would.
void WriteAndDieInAChild(const QString& folderPath, const QString& name)
{
    // In the child, core dumps are off, the file-size limit is 16 bytes and SIGXFSZ has its
    // default action, so writing 4096 bytes kills the child part way. _exit is reached only if the
    // write returns, and it skips exit handlers and stdio flushes copied from the parent. The
    // parent's checks then fail, because the child did not end by a signal.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        rlimit tiny{16, 16};
        setrlimit(RLIMIT_FSIZE, &tiny);
        std::signal(SIGXFSZ, SIG_DFL);
        DataFolder(folderPath).write(name, QByteArray(4096, 'x'));
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGXFSZ);
}

TEST(DataFolderTest, ASaveCutOffByACrashLeavesTheOldFileAndALeftoverThatStartUpRemoves)
{
    TempDataFolder temp;
    temp.write(QStringLiteral("PGM0.DAT"), QByteArray("old"));
    WriteAndDieInAChild(temp.path(), QStringLiteral("PGM0.DAT"));
    EXPECT_EQ(temp.read(QStringLiteral("PGM0.DAT")), QByteArray("old"));
    // The leftover is the temporary file the killed child was writing; its name is not checked
    // here.
    ASSERT_EQ(FilesIn(temp).size(), 2); // the file and the leftover

    DataFolder folder(temp.path());
    // One leftover is removed and counted.
    EXPECT_EQ(folder.removeStaleTemporaryFiles(), 1);
    EXPECT_EQ(FilesIn(temp), QStringList{QStringLiteral("PGM0.DAT")});
    EXPECT_EQ(folder.read(QStringLiteral("PGM0.DAT")), QByteArray("old"));
}

TEST(DataFolderTest, RemovingLeftoversKeepsEveryFileThatOnlyLooksLikeOne)
{
    TempDataFolder temp;
    // Each of these looks like a leftover but is not: no leading dot, an upper-case tag, a
    // seven-character tag, nothing after the tag, or another pattern altogether. All must stay.
    const QStringList usersFiles = {
        QStringLiteral(".quillan-save.PGM0.DAT"),
        QStringLiteral("quillan-save.k3v9x0qa.PGM0.DAT"),
        QStringLiteral(".quillan-save.K3V9X0QA.PGM0.DAT"),
        QStringLiteral(".quillan-save.k3v9x0q.PGM0.DAT"),
        QStringLiteral(".quillan-save.k3v9x0qa."),
        QStringLiteral("PGM0.DAT.IgLZYT"),
        QStringLiteral("PGM0.DAT"),
        QStringLiteral("notes.quillan-save.k3v9x0qa.txt"),
    };
    for (const QString& name : usersFiles) {
        temp.write(name, QByteArray("mine"));
    }
    // Two real leftovers, one of them empty, and a folder named in leftover form, which is kept.
    temp.write(QStringLiteral(".quillan-save.k3v9x0qa.PGM0.DAT"), QByteArray("half a save"));
    temp.write(QStringLiteral(".quillan-save.0000zzzz.SYSNAME.DAT"), QByteArray());
    ASSERT_TRUE(QDir(temp.path()).mkdir(QStringLiteral(".quillan-save.abcdefgh.Folder")));
    DataFolder folder(temp.path());

    // Only the two files are counted and removed.
    EXPECT_EQ(folder.removeStaleTemporaryFiles(), 2);
    QStringList expected = usersFiles;
    expected.append(QStringLiteral(".quillan-save.abcdefgh.Folder"));
    expected.sort();
    EXPECT_EQ(FilesIn(temp), expected);
    for (const QString& name : usersFiles) {
        EXPECT_EQ(temp.read(name), QByteArray("mine")) << name.toStdString();
    }
}

} // namespace
} // namespace quillan
