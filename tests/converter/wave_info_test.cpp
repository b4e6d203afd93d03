/*
 * Tests readWaveInfo, which reads a WAVE file's format and data length from disk into a WaveInfo,
 * and WaveInfo::durationUs. Each test writes bytes made by test::waveFile, sometimes altered in
 * place, to one file in a temporary folder and reads it back.
 */
#include "converter/wave_info.h"

#include "tests/converter/converter_test_support.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace quillan {
namespace {

class WaveInfoTest : public testing::Test
{
protected:
    QString write(const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("f.WAV"));
        test::writeFile(path, bytes);
        return path;
    }

    QTemporaryDir m_dir;
};

TEST_F(WaveInfoTest, ReadsTheFormatAndLength)
{
    // 48000 frames of 2 channels at 16 bits hold 48000 × 4 = 192000 bytes, which at 192000 bytes
    // per second last 1,000,000 us.
    const std::optional<WaveInfo> info = readWaveInfo(write(test::waveFile(48000, 2, 16, 48000)));

    ASSERT_TRUE(info);
    EXPECT_EQ(info->sampleRate, 48000);
    EXPECT_EQ(info->channels, 2);
    EXPECT_EQ(info->bitsPerSample, 16);
    EXPECT_EQ(info->dataBytes, 192000);
    EXPECT_EQ(info->durationUs(), 1'000'000);
}

TEST_F(WaveInfoTest, SkipsOtherChunksWithTheirPadding)
{
    // The chunk inserted below is 12 bytes: an 8-byte header giving length 3, three data bytes and
    // one pad byte, which must be skipped as well.
    QByteArray bytes = test::waveFile(32000, 1, 16, 16000);
    // An odd-length "LIST" chunk between the header and "fmt ", padded to an even length.
    bytes.insert(12, QByteArray("LIST\x03\x00\x00\x00"
                                "abc\x00",
                                12));

    const std::optional<WaveInfo> info = readWaveInfo(write(bytes));

    ASSERT_TRUE(info);
    EXPECT_EQ(info->sampleRate, 32000);
    // 16000 mono 16-bit frames are 32000 bytes; at 64000 bytes per second that is 500,000 us.
    EXPECT_EQ(info->durationUs(), 500'000);
}

TEST_F(WaveInfoTest, ALengthPastTheEndIsCutToTheFile)
{
    QByteArray bytes = test::waveFile(44100, 2, 16, 100);
    // Offset 40 is the data chunk's length field in the plain 44-byte layout; the claimed
    // 0xfffffff0 bytes are cut to the 400 present.
    qToLittleEndian<quint32>(0xfffffff0u, bytes.data() + 40);

    const std::optional<WaveInfo> info = readWaveInfo(write(bytes));

    ASSERT_TRUE(info);
    EXPECT_EQ(info->dataBytes, 400);
}

TEST_F(WaveInfoTest, RejectsWhatIsNotAWaveFile)
{
    const QByteArray wave = test::waveFile(44100, 2, 16, 10);
    QByteArray noFormat = wave;
    // Replacing the "fmt " id leaves no format chunk. Offset 16 is that chunk's length, set so
    // large that it runs past the file.
    noFormat.replace(12, 4, "junk");
    QByteArray hugeChunk = wave;
    qToLittleEndian<quint32>(0xffffffffu, hugeChunk.data() + 16);

    // Also rejected: an empty file, a header alone, a big-endian RIFX header, and a file cut off
    // at 30 bytes inside its format chunk.
    for (const QByteArray& bytes :
         {QByteArray(), QByteArray("RIFF"), QByteArray("RIFX\0\0\0\0WAVE", 12), wave.left(30), noFormat, hugeChunk}) {
        EXPECT_FALSE(readWaveInfo(write(bytes))) << bytes.left(16).toHex().constData();
    }
    EXPECT_FALSE(readWaveInfo(m_dir.filePath(QStringLiteral("missing.WAV"))));
}

TEST(WaveInfoDurationTest, IsZeroWithoutAByteRate)
{
    // The first has sample rate zero. In the second, 4 bits is less than a byte per sample, and
    // the test expects it counted as no byte rate as well.
    EXPECT_EQ((WaveInfo{0, 2, 16, 1000}.durationUs()), 0);
    EXPECT_EQ((WaveInfo{44100, 2, 4, 1000}.durationUs()), 0);
}

} // namespace
} // namespace quillan
