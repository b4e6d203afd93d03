/*
 * Checks MoveFileReplacing from two sides. The parameterized moves must leave the complete content
 * at the target, whether or not an older file is already there, and whether the source sits beside
 * the target or under /dev/shm. The refused targets must leave the source untouched and return a
 * non-empty reason. A nullopt return counts as success, and any returned text counts as a refusal.
 * After a successful move, to.wav must be the only file in the target folder.
 */
#include "recording/file_mover.h"
#include "support/temp_data_folder.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quillan {
namespace {

// Larger than one copy chunk, with bytes that differ along the file.
QByteArray Content()
{
    // 3 MiB plus 17 bytes gives an odd length, so the move must also write a final partial chunk.
    QByteArray bytes(3 * 1024 * 1024 + 17, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // The slowly growing i/4099 term breaks the plain 256-byte period of i*131. Byte 1 is 131,
        // but byte 4099 is (536969 + 1) & 0xff = 138, not the 137 it would be without that term. A
        // chunk written at a shifted offset therefore fails the comparison.
        bytes[i] = static_cast<char>((i * 131 + i / 4099) & 0xff);
    }
    return bytes;
}

// One move case. The name field becomes the test's name. A non-empty sourceFolder is the parent in
// which a fresh temporary folder is made for the source.
struct Move
{
    const char* name;
    const char* sourceFolder; // empty: the same folder as the target
    bool targetExists;
};

class MoveFileReplacingCases : public testing::TestWithParam<Move>
{
};

TEST_P(MoveFileReplacingCases, PutsTheWholeFileInPlace)
{
    test::TempDataFolder target;
    QTemporaryDir otherFolder(QString::fromUtf8(GetParam().sourceFolder) + QStringLiteral("/quillan-test-XXXXXX"));
    // Only the first character is tested. An empty string puts from.wav beside the target, in one
    // folder; anything else puts it in the temporary folder under sourceFolder.
    const QString sourceFolder = *GetParam().sourceFolder == '\0' ? target.path() : otherFolder.path();
    const QString from = QDir(sourceFolder).filePath(QStringLiteral("from.wav"));
    {
        // The inner scope closes the file before the move, so every written byte is on disk when
        // MoveFileReplacing handles it.
        QFile file(from);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(Content()), Content().size());
    }
    if (GetParam().targetExists) {
        // The old text is far shorter than Content(), so the comparison below fails unless the
        // whole new file ends up at the target.
        target.write(QStringLiteral("to.wav"), "an older, shorter file");
    }

    ASSERT_EQ(MoveFileReplacing(from, target.filePath(QStringLiteral("to.wav"))), std::nullopt);

    EXPECT_EQ(target.read(QStringLiteral("to.wav")), Content());
    // The source must be gone after success, both when the move crosses folders and when it stays
    // in one.
    EXPECT_FALSE(QFile::exists(from));
    // No temporary copy is left beside the target.
    const QStringList left = QDir(target.path()).entryList(QDir::Files);
    EXPECT_EQ(left, QStringList{QStringLiteral("to.wav")});
}

// The name generator labels each run with Move::name, such as CopyOverOldFile, instead of an
// index.
INSTANTIATE_TEST_SUITE_P(Moves, MoveFileReplacingCases,
                         testing::Values(Move{"Rename", "", false}, Move{"RenameOverOldFile", "", true},
                                         Move{"CopyFromMemoryFileSystem", "/dev/shm", false},
                                         Move{"CopyOverOldFile", "/dev/shm", true}),
                         [](const testing::TestParamInfo<Move>& info) { return std::string(info.param.name); });

class MoveFileRefused : public testing::TestWithParam<const char*>
{
};

TEST_P(MoveFileRefused, LeavesTheSourceAndSaysWhy)
{
    test::TempDataFolder folder;
    folder.write(QStringLiteral("from.wav"), "sound");
    folder.write(QStringLiteral("plain-file"), "x");
    // Replacing {folder} gives three targets: one whose parent folder is missing, one whose parent
    // is a plain file, and one under /proc.
    const QString to = QString::fromUtf8(GetParam()).replace(QStringLiteral("{folder}"), folder.path());

    const std::optional<QString> answer = MoveFileReplacing(folder.filePath(QStringLiteral("from.wav")), to);

    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->isEmpty());
    // A refusal must leave the source with its original bytes.
    EXPECT_EQ(folder.read(QStringLiteral("from.wav")), "sound");
    // The refused target must not appear, not even partly written.
    EXPECT_FALSE(QFile::exists(to));
}

INSTANTIATE_TEST_SUITE_P(Targets, MoveFileRefused,
                         testing::Values("{folder}/missing/to.wav", "{folder}/plain-file/to.wav",
                                         "/proc/quillan-moved.wav"));

} // namespace
} // namespace quillan
