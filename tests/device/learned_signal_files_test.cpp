/*
 * Tests the learned record format and the per-remote Ir files. A record is a two-byte
 * little-endian length followed by that many signal bytes, and a file holds kSignalCount records
 * in slot order. The tests build the expected bytes by hand with Record and kEmptyRecord and read
 * them back with ReadLearnedRecords. They check how damage, oversized signals, missing files and
 * file-name letter case are handled.
 */
#include "device/learned_signal_files.h"

#include "core/data_folder.h"
#include "support/temp_data_folder.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillan {
namespace {

using test::TempDataFolder;

// Its last three bytes equal the end mark that Learned appends, so it counts as a complete signal.
const QByteArray kInitBlock = QByteArray::fromHex("0c004000");

// A learned signal of the given length whose last bytes are the end mark.
QByteArray Learned(qsizetype length)
{
    // Callers pass lengths of at least three. Filler fills all but the last three bytes, which
    // hold the end mark.
    QByteArray data(length - 3, '\x5a');
    data.append(QByteArray::fromHex("004000"));
    return data;
}

QByteArray Record(const QByteArray& data)
{
    // Low byte first: 300 bytes gives 2C 01, and 4 bytes gives 04 00.
    const auto length = static_cast<quint16>(data.size());
    return QByteArray(1, static_cast<char>(length & 0xff)) + QByteArray(1, static_cast<char>(length >> 8)) + data;
}

const QByteArray kEmptyRecord = QByteArray::fromHex("0000");

TEST(LearnedRecordsTest, AreALittleEndianLengthAndTheBytesPerSignal)
{
    LearnedRemote remote;
    remote.setSignal(1, kInitBlock);
    remote.setSignal(3, Learned(300)); // length 012C
    remote.setSignal(40, QByteArray::fromHex("0102"));
    const QByteArray bytes = WriteLearnedRecords(remote);

    // Slot 1 gives 04 00 and the block, slot 2 is empty, and slot 3 gives 2C 01 with 300 bytes.
    // The 36 empty records cover slots 4 to 39, and slot 40 gives 02 00 01 02.
    const QByteArray expected = QByteArray::fromHex("04000c004000") + kEmptyRecord + QByteArray::fromHex("2c01") +
                                Learned(300) + kEmptyRecord.repeated(36) + QByteArray::fromHex("02000102");
    EXPECT_EQ(bytes, expected);

    const LearnedRecords read = ReadLearnedRecords(bytes);
    EXPECT_EQ(read.count, kSignalCount);
    EXPECT_EQ(read.remote, remote);
    EXPECT_TRUE(HasEndMark(read.remote.signal(3)));
    // Signal 40 has no end mark, yet it is written and read back unchanged.
    EXPECT_FALSE(HasEndMark(read.remote.signal(40))); // kept as it was stored; the unit never gets it
}

struct DamagedRecordsCase
{
    const char* name;
    QByteArray file;
    int count;                        // records read whole
    std::vector<QByteArray> expected; // signals 1.. as read; the rest must be empty
};

class DamagedLearnedRecords : public testing::TestWithParam<DamagedRecordsCase>
{
};

TEST_P(DamagedLearnedRecords, StopAtTheFirstDamagedRecordAndKeepWhatCameBefore)
{
    const DamagedRecordsCase& c = GetParam();
    const LearnedRecords read = ReadLearnedRecords(c.file);
    EXPECT_EQ(read.count, c.count);
    // All 40 slots are checked, so the slots after a damaged record must read back empty.
    for (int number = 1; number <= kSignalCount; ++number) {
        const auto at = static_cast<std::size_t>(number - 1);
        EXPECT_EQ(read.remote.signal(number), at < c.expected.size() ? c.expected[at] : QByteArray()) << number;
    }
}

// As a signed 16-bit value, ffff is -1 and 0080 (0x8000) is the most negative length. ff7f is
// 32767, far more than the bytes that follow. A length that ends exactly at the end of the file is
// still whole. Bytes after the fortieth record are ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedLearnedRecords,
    testing::Values(
        DamagedRecordsCase{"empty", QByteArray(), 0, {}},
        DamagedRecordsCase{"halfALength", QByteArray::fromHex("04"), 0, {}},
        DamagedRecordsCase{
            "negativeLength", Record(kInitBlock) + QByteArray::fromHex("ffff") + kInitBlock, 1, {kInitBlock}},
        DamagedRecordsCase{"mostNegativeLength", QByteArray::fromHex("0080") + Learned(200), 0, {}},
        DamagedRecordsCase{
            "hugeLength", Record(kInitBlock) + QByteArray::fromHex("ff7f") + Learned(100), 1, {kInitBlock}},
        DamagedRecordsCase{"cutShort", Record(kInitBlock) + Record(Learned(70)).chopped(1), 1, {kInitBlock}},
        DamagedRecordsCase{"lengthExactlyToTheEnd", kEmptyRecord + Record(Learned(70)), 2, {QByteArray(), Learned(70)}},
        DamagedRecordsCase{"withoutEndMark", Record(QByteArray::fromHex("010203")), 1, {QByteArray::fromHex("010203")}},
        DamagedRecordsCase{"bytesAfterTheFortieth",
                           Record(kInitBlock) + kEmptyRecord.repeated(39) + QByteArray::fromHex("0400ffffffff"),
                           kSignalCount,
                           {kInitBlock}}),
    [](const testing::TestParamInfo<DamagedRecordsCase>& info) { return info.param.name; });

// One byte over kMaxLearnedRecordSize is written as an empty record, not truncated. Exactly the
// limit is kept, and slot 3 reading back shows the later records stay aligned.
TEST(LearnedRecordsTest, ASignalTooLongForItsRecordIsWrittenAsNeverLearned)
{
    LearnedRemote remote;
    remote.setSignal(1, Learned(kMaxLearnedRecordSize + 1));
    remote.setSignal(2, Learned(kMaxLearnedRecordSize));
    remote.setSignal(3, kInitBlock);
    const LearnedRecords read = ReadLearnedRecords(WriteLearnedRecords(remote));
    EXPECT_EQ(read.count, kSignalCount);
    EXPECT_TRUE(read.remote.signal(1).isEmpty());
    EXPECT_EQ(read.remote.signal(2), Learned(kMaxLearnedRecordSize));
    EXPECT_EQ(read.remote.signal(3), kInitBlock);
}

class LearnedSignalFilesTest : public testing::Test
{
protected:
    TempDataFolder m_temp;
    DataFolder m_folder{m_temp.path()};
};

// One Ir<n>.DAT is written for every remote, even one with nothing learned. Such a file holds 40
// empty records.
TEST_F(LearnedSignalFilesTest, EveryRemoteHasItsFileAndAMissingOneGivesNoSignals)
{
    MacroTables saved(0);
    saved.learnedSignals[0].setSignal(1, kInitBlock);
    saved.learnedSignals[19].setSignal(40, Learned(65));
    ASSERT_TRUE(SaveLearnedSignals(saved, m_folder));
    for (int remote = 0; remote < kLearnedRemoteCount; ++remote) {
        EXPECT_TRUE(m_temp.exists(QStringLiteral("Ir%1.DAT").arg(remote))) << remote;
    }
    EXPECT_EQ(m_temp.read(QStringLiteral("Ir5.DAT")), kEmptyRecord.repeated(kSignalCount));

    ASSERT_TRUE(m_folder.remove(QStringLiteral("Ir5.DAT")));
    MacroTables loaded(0);
    // This preloaded signal must be cleared, because Ir5.DAT is removed before loading.
    loaded.learnedSignals[5].setSignal(1, kInitBlock); // a missing file empties the remote
    LoadLearnedSignals(loaded, m_folder);
    // Saved remote 5 was empty, so after the clearing the whole tables compare equal.
    EXPECT_EQ(loaded.learnedSignals, saved.learnedSignals);
    EXPECT_EQ(loaded.learnedSignal(0, 1), kInitBlock);
    EXPECT_EQ(loaded.learnedSignal(19, 40), Learned(65));
    EXPECT_TRUE(loaded.learnedSignal(5, 1).isEmpty());
}

TEST_F(LearnedSignalFilesTest, FilesAreFoundInAnyLetterCaseAndRewrittenInPlace)
{
    // A lowercase file holds one good record and then a damaged length. It must be found by a
    // case-insensitive match, keep the first record and leave the rest empty.
    m_temp.write(QStringLiteral("ir3.dat"), Record(kInitBlock) + QByteArray::fromHex("ffff"));
    MacroTables tables(0);
    LoadLearnedSignals(tables, m_folder);
    EXPECT_EQ(tables.learnedSignal(3, 1), kInitBlock);
    EXPECT_TRUE(tables.learnedSignal(3, 2).isEmpty());

    // Saving rewrites the existing lowercase name instead of adding Ir3.DAT, and the damaged tail
    // becomes 39 empty records.
    ASSERT_TRUE(SaveLearnedSignals(tables, m_folder));
    EXPECT_FALSE(m_temp.exists(QStringLiteral("Ir3.DAT")));
    EXPECT_EQ(m_temp.read(QStringLiteral("ir3.dat")), Record(kInitBlock) + kEmptyRecord.repeated(39));
}

} // namespace
} // namespace quillan
