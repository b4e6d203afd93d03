/*
 * Tests bank files: name checks with their messages, reading a bank into a LearnedRemote, writing
 * one, and listing the banks in a data folder. Bank bytes come from WriteLearnedRecords, so these
 * tests rest on the record format tested on its own. The fixture gives each test a fresh temporary
 * folder wrapped in a DataFolder.
 */
#include "device/bank_files.h"

#include "core/data_folder.h"
#include "core/sjis_codec.h"
#include "device/learned_signal_files.h"
#include "device/macro_store.h"
#include "support/temp_data_folder.h"
#include "unit_link_fixture.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

// The message expected for any name longer than eight bytes once encoded, where a full-width
// character counts as two.
const QString kTooLong =
    QStringLiteral("ファイル名は半角換算８文字以内に納めて下さい。\n（全角１文字は半角２文字に相当します）");

// The refusal expected for a disallowed character: the character itself, followed by the fixed
// message text.
QString Refused(const QString& character)
{
    return character + QStringLiteral("　はファイル名に使えない文字です！");
}

struct NameCase
{
    QString name;
    // nullopt means the name is accepted.
    std::optional<QString> refusal;
};

// Reserved device names are refused in any letter case, while COM10 passes. A refusal names the
// first disallowed character, so "../x" reports "." and "｢ｱ｣" reports "｢".
TEST(BankNameRefusalTest, NamesAndTheirMessages)
{
    const std::vector<NameCase> cases{
        {QStringLiteral("ABC12345"), std::nullopt},
        {QStringLiteral("ABC123456"), kTooLong},   // 9 bytes
        {QStringLiteral("ＡＢＣ12345"), kTooLong}, // 3 full-width characters and 5 digits: 11 bytes
        {QStringLiteral("テレビ1"), std::nullopt}, // 7 bytes
        {QStringLiteral("ﾃﾚﾋﾞ"), std::nullopt},    // half-width katakana, 4 bytes
        {QStringLiteral("#$%&'()-"), std::nullopt},
        {QStringLiteral("^{}~@"), std::nullopt},
        {QStringLiteral("MY_BANK"), Refused(QStringLiteral("_"))},
        {QStringLiteral("clock"), QStringLiteral("clock　はシステムが使用しているので使えません！")},
        {QStringLiteral("Aux2"), QStringLiteral("Aux2　はシステムが使用しているので使えません！")},
        {QStringLiteral("nul"), QStringLiteral("nul　はシステムが使用しているので使えません！")},
        {QStringLiteral("com1"), QStringLiteral("com1　はシステムが使用しているので使えません！")},
        {QStringLiteral("LPT3"), QStringLiteral("LPT3　はシステムが使用しているので使えません！")},
        {QStringLiteral("conin$"), QStringLiteral("conin$　はシステムが使用しているので使えません！")},
        {QStringLiteral("COM10"), std::nullopt},
        // Nothing that could reach outside the folder.
        {QStringLiteral("../x"), Refused(QStringLiteral("."))},
        {QStringLiteral("a/b"), Refused(QStringLiteral("/"))},
        {QStringLiteral("a\\b"), Refused(QStringLiteral("\\"))},
        {QStringLiteral("C:x"), Refused(QStringLiteral(":"))},
        {QStringLiteral("my bank"), Refused(QStringLiteral(" "))},
        {QStringLiteral("A*"), Refused(QStringLiteral("*"))},
        {QStringLiteral("A\"B"), Refused(QStringLiteral("\""))},
        {QStringLiteral("x|y"), Refused(QStringLiteral("|"))},
        {QStringLiteral("ab`"), Refused(QStringLiteral("`"))},
        {QStringLiteral("｢ｱ｣"), Refused(QStringLiteral("｢"))}, // half-width punctuation A2
        {QStringLiteral("a\tb"), Refused(QStringLiteral("\t"))},
        // A character the code page cannot hold would be written as '?'.
        {QStringLiteral("a\U0001F600"), Refused(QStringLiteral("\U0001F600"))},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(BankNameRefusal(c.name), c.refusal) << c.name.toStdString();
    }
    // A bank's file name is its name with ".RCD" appended.
    EXPECT_EQ(BankFileName(QStringLiteral("ABC12345")), QStringLiteral("ABC12345.RCD"));
}

class BankFilesTest : public testing::Test
{
protected:
    test::TempDataFolder temp;
    // Declared after temp, so it is built from a folder path that already exists.
    DataFolder folder{temp.path()};
};

// Slot 5 holds an empty record and slot 6 a signal without the end mark. Reading must replace the
// other 38 slots and leave slots 5 and 6 as the remote already had them.
TEST_F(BankFilesTest, RecordsWithTheEndMarkReplaceSlotsAndOthersLeaveThem)
{
    LearnedRemote bank;
    for (int number = 1; number <= kSignalCount; ++number) {
        bank.setSignal(number, test::LearnedSignal(4 + number));
    }
    bank.setSignal(5, QByteArray());                      // empty record
    bank.setSignal(6, QByteArrayLiteral("\x11\x22\x33")); // never learned whole
    temp.write(QStringLiteral("Evening.rcd"), WriteLearnedRecords(bank));

    LearnedRemote remote;
    remote.setSignal(5, test::LearnedSignal(20));
    remote.setSignal(6, test::LearnedSignal(30));
    const LearnedRemote before = remote;
    const std::optional<std::vector<int>> replaced = ReadBankInto(folder, QStringLiteral("Evening.rcd"), remote);

    ASSERT_TRUE(replaced);
    // 40 signals, less the empty one and the one without an end mark, gives 38 replaced numbers.
    EXPECT_EQ(replaced->size(), 38u);
    EXPECT_EQ(std::count(replaced->begin(), replaced->end(), 5), 0);
    EXPECT_EQ(std::count(replaced->begin(), replaced->end(), 6), 0);
    EXPECT_EQ(remote.signal(5), before.signal(5));
    EXPECT_EQ(remote.signal(6), before.signal(6));
    for (const int number : {1, 4, 7, 40}) {
        EXPECT_EQ(remote.signal(number), bank.signal(number)) << number;
    }
}

// A bank that is missing or cut short returns nullopt and must change nothing in the remote.
TEST_F(BankFilesTest, MissingOrShortBankChangesNothing)
{
    LearnedRemote bank;
    bank.setSignal(1, test::LearnedSignal(8));
    const QByteArray whole = WriteLearnedRecords(bank);
    // The last of the 40 records is the empty "0000" pair. Dropping two bytes leaves only 39 whole
    // records.
    temp.write(QStringLiteral("SHORT.RCD"), whole.left(whole.size() - 2)); // the last record cut off

    LearnedRemote remote;
    remote.setSignal(2, test::LearnedSignal(9));
    const LearnedRemote before = remote;
    EXPECT_EQ(ReadBankInto(folder, QStringLiteral("SHORT.RCD"), remote), std::nullopt);
    EXPECT_EQ(ReadBankInto(folder, QStringLiteral("NONE.RCD"), remote), std::nullopt);
    // Neither failed read may leave a partial change behind.
    EXPECT_EQ(remote, before);
}

TEST_F(BankFilesTest, WrittenBankReadsBackAndIsListedAmongTheBanks)
{
    LearnedRemote remote;
    remote.setSignal(1, test::LearnedSignal(3));
    remote.setSignal(40, test::LearnedSignal(200));
    // Written under the name from BankFileName, the file holds exactly the serialised records.
    ASSERT_TRUE(WriteBank(folder, BankFileName(QStringLiteral("ABC12345")), remote));
    EXPECT_EQ(temp.read(QStringLiteral("ABC12345.RCD")), WriteLearnedRecords(remote));

    temp.write(QStringLiteral("zz.rcd"), WriteLearnedRecords(LearnedRemote()));
    temp.write(QStringLiteral("Aa.RCD"), WriteLearnedRecords(LearnedRemote()));
    temp.write(QStringLiteral("Ir0.DAT"), QByteArray());
    temp.write(QStringLiteral("RCD"), QByteArray());
    // Only names with an .rcd extension, in any letter case, are listed, so "RCD" and "Ir0.DAT"
    // are left out. The order is case-insensitive: plain byte order would put "ABC12345" before
    // "Aa".
    EXPECT_EQ(BankFileNames(folder),
              (QStringList{QStringLiteral("Aa.RCD"), QStringLiteral("ABC12345.RCD"), QStringLiteral("zz.rcd")}));

    LearnedRemote loaded;
    // The engaged optional shows the bank was read whole.
    ASSERT_TRUE(ReadBankInto(folder, QStringLiteral("ABC12345.RCD"), loaded));
    EXPECT_EQ(loaded, remote);
}

} // namespace
} // namespace quillan
