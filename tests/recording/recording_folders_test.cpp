// Output folders, the temporary folder and the room left to record.
#include "recording/free_space_provider.h"
#include "recording/recording_folders.h"
#include "recording/recording_settings.h"

#include "core/data_folder.h"
#include "core/sjis_codec.h"
#include "support/fixed_free_space.h"
#include "support/temp_data_folder.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace quillan {
namespace {

// Each test gets a fresh temporary data folder in home, with folder reading and writing option
// files there, and a second temporary folder, elsewhere, that one test points TMPDIR at.
class RecordingFoldersTest : public testing::Test
{
protected:
    // Creates the subfolder, with any missing parents, under home and returns its full path
    // without a trailing slash.
    QString made(const QString& name) const
    {
        QDir(home.path()).mkpath(name);
        return home.filePath(name);
    }

    // home must stay declared before folder, because members are built in declaration order and
    // folder's initializer reads home.path().
    test::TempDataFolder home;
    DataFolder folder{home.path()};
    test::TempDataFolder elsewhere;
};

TEST_F(RecordingFoldersTest, ShortNameIsTheFolderEndingInASlashOrTheDataFolder)
{
    // An existing folder gets one slash appended and an already slashed one keeps it. A missing
    // path, an ordinary file or an empty string all give the data folder with a slash, and the
    // root stays a single "/".
    const QString rec = made(QStringLiteral("rec"));
    // A file named plain exists, so its case below proves that only a folder is accepted, not just
    // any existing path.
    home.write(QStringLiteral("plain"), "x");
    const std::vector<std::pair<QString, QString>> cases{
        {rec, rec + u'/'},
        {rec + u'/', rec + u'/'},
        {home.filePath(QStringLiteral("missing")), home.path() + u'/'},
        {home.filePath(QStringLiteral("plain")), home.path() + u'/'},
        {QString(), home.path() + u'/'},
        {QStringLiteral("/"), QStringLiteral("/")},
    };
    for (const auto& [path, expected] : cases) {
        // Streaming the path names the failing case.
        EXPECT_EQ(GetShortName(path, home.path()), expected) << path.toStdString();
    }
}

TEST_F(RecordingFoldersTest, ValidFolderIsLeftAloneAndNothingIsWritten)
{
    RecordingSettings settings;
    // Only the Wave folder is checked here, so the missing MP3 folder must survive unchanged.
    settings.waveFolder = made(QStringLiteral("rec"));
    settings.mp3Folder = QStringLiteral("/missing/mp3");
    ValidateFolder(settings, OutputFolder::Wave, folder);
    EXPECT_EQ(settings.waveFolder, home.filePath(QStringLiteral("rec")));
    EXPECT_EQ(settings.mp3Folder, QStringLiteral("/missing/mp3"));
    // Nothing was replaced, so no folder file is written at all.
    EXPECT_FALSE(home.exists(QStringLiteral("FilePath.DAT")));
}

TEST_F(RecordingFoldersTest, UnusableFolderBecomesTheDataFolderAndAllThreeAreWritten)
{
    home.write(QStringLiteral("plain"), "x");
    // An old folder file under a lower-case spelling, whose content must be replaced whole.
    home.write(QStringLiteral("filepath.dat"), "\"old\"\r\n");
    // A missing folder, an empty path and an ordinary file are each unusable.
    for (const QString& unusable :
         {QStringLiteral("/missing/mp3"), QString(), home.filePath(QStringLiteral("plain"))}) {
        RecordingSettings settings;
        settings.waveFolder = QStringLiteral("/w");
        settings.mp3Folder = unusable;
        settings.wmaFolder = QStringLiteral("/録音/wma");
        ValidateFolder(settings, OutputFolder::Mp3, folder);
        // The replacement is the data folder path itself, without the slash that GetShortName
        // adds.
        EXPECT_EQ(settings.mp3Folder, home.path());
        EXPECT_EQ(settings.waveFolder, QStringLiteral("/w"));
        // Written over under the spelling the folder already has.
        EXPECT_EQ(home.read(QStringLiteral("filepath.dat")),
                  EncodeSjis(QStringLiteral("\"/w\"\r\n\"") + home.path() + QStringLiteral("\"\r\n\"/録音/wma\"\r\n")));
        // No second file with the mixed-case spelling may appear beside it.
        EXPECT_FALSE(folder.fileNames().contains(QStringLiteral("FilePath.DAT")));
    }
}

TEST_F(RecordingFoldersTest, TempFolderFallsBackToTheDataFolderWhenTheSystemOneIsMissing)
{
    // TMPDIR is saved and put back at the end. A null value means it was unset, so it is unset
    // again rather than set to an empty string.
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", elsewhere.path().toLocal8Bit());
    // Comparing canonical paths keeps symlinks or trailing slashes from failing the match.
    EXPECT_EQ(QDir(TempFolder(home.path())).canonicalPath(), QDir(elsewhere.path()).canonicalPath());
    // A TMPDIR naming a folder that does not exist makes TempFolder give the data folder path
    // exactly.
    qputenv("TMPDIR", elsewhere.filePath(QStringLiteral("gone")).toLocal8Bit());
    EXPECT_EQ(TempFolder(home.path()), home.path());
    if (saved.isNull()) {
        qunsetenv("TMPDIR");
    } else {
        qputenv("TMPDIR", saved);
    }
}

struct SpaceCase
{
    // nullopt is a provider that could not tell the free space.
    std::optional<qint64> free;
    bool room;
};

TEST_F(RecordingFoldersTest, RoomMeansStrictlyMoreThanAHundredMillionBytes)
{
    // The limit is 100,000,000 bytes and must be exceeded. One byte more passes, while the exact
    // value, zero, a negative value and no answer all fail. Five billion checks values past the
    // 32-bit range.
    const std::vector<SpaceCase> cases{
        {qint64{100'000'001}, true}, {qint64{100'000'000}, false}, {qint64{0}, false},
        {std::nullopt, false},       {qint64{-1}, false},          {qint64{5'000'000'000}, true},
    };
    RecordingSettings settings;
    settings.waveFolder = QStringLiteral("/rec");
    for (const SpaceCase& c : cases) {
        test::FixedFreeSpace space;
        space.set(c.free);
        // -99 labels the case with no answer in a failure message.
        EXPECT_EQ(CheckFreeSpace(settings, space, home.path()), c.room) << c.free.value_or(-99);
    }
}

TEST_F(RecordingFoldersTest, ChecksTheTemporaryFolderWhenRecordingHereAndTheWaveFolderOtherwise)
{
    RecordingSettings settings;
    settings.waveFolder = QStringLiteral("/rec");
    test::FixedFreeSpace space;
    // Method 0 should make CheckFreeSpace ask about the temporary folder, and method 1 about the
    // wave folder.
    settings.recordMethod = 0;
    (void)CheckFreeSpace(settings, space, home.path());
    settings.recordMethod = 1;
    (void)CheckFreeSpace(settings, space, home.path());
    // asked() lists the folders queried in call order, so the list must match the two calls above.
    EXPECT_EQ(space.asked(), (QStringList{TempFolder(home.path()), QStringLiteral("/rec")}));
}

TEST_F(RecordingFoldersTest, StorageAnswersForAFolderThatIsNotMadeYetByTheDriveItWouldBeOn)
{
    // Uses the real provider; actual free space varies, so only whether an answer is given and
    // that it is positive are checked.
    const StorageFreeSpace storage;
    const std::optional<qint64> here = storage.bytesAvailable(home.path());
    // A path below home that was never created must still get an answer from the volume it would
    // be on, while an empty path gets none.
    const std::optional<qint64> below = storage.bytesAvailable(home.filePath(QStringLiteral("not/made/yet")));
    ASSERT_TRUE(here.has_value());
    ASSERT_TRUE(below.has_value());
    EXPECT_GT(*here, 0);
    EXPECT_GT(*below, 0);
    EXPECT_FALSE(storage.bytesAvailable(QString()).has_value());
}

} // namespace
} // namespace quillan
