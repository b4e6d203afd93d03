/*
 * Tests loading and saving the copy-edit choice in CopyEdit.DAT: one decimal number on a CRLF
 * line, -1 for no system. Loading gives nothing for -1, for text that is not a plain number, for
 * an empty file and for a missing one.
 */
#include "core/copy_edit_choice.h"

#include "core/data_folder.h"
#include "support/temp_data_folder.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

const QString kCopyEditFile = QStringLiteral("CopyEdit.DAT");

TEST(CopyEditChoiceTest, ReadsTheStoredSystemAndNothingForNoneOrDamage)
{
    const struct
    {
        QByteArray bytes;
        std::optional<int> expected;
    } cases[] = {
        {"3\r\n", 3},
        {"0\r\n", 0},
        {"120\r\n", 120},
        {"-1\r\n", std::nullopt},
        {"x\r\n", std::nullopt},
        {"\"2\"\r\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        // A fresh folder per case, so no earlier case's file is read.
        test::TempDataFolder home;
        home.write(kCopyEditFile, c.bytes);
        EXPECT_EQ(LoadCopyEditChoice(DataFolder(home.path())), c.expected);
    }
    test::TempDataFolder empty;
    EXPECT_EQ(LoadCopyEditChoice(DataFolder(empty.path())), std::nullopt);
}

TEST(CopyEditChoiceTest, WritesOneDecimalLineAndMinusOneForNoSystem)
{
    test::TempDataFolder home;
    DataFolder folder(home.path());
    ASSERT_TRUE(SaveCopyEditChoice(7, folder));
    EXPECT_EQ(home.read(kCopyEditFile), QByteArray("7\r\n"));
    // The second save replaces the first line rather than adding another.
    ASSERT_TRUE(SaveCopyEditChoice(std::nullopt, folder));
    EXPECT_EQ(home.read(kCopyEditFile), QByteArray("-1\r\n"));
}

} // namespace
} // namespace quillan
