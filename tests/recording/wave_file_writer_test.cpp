/*
 * Tests WaveFileWriter, which opens on a raw file descriptor with a PcmFormat, takes sound bytes
 * through write and completes the file with finish, each call answering nullopt on success or a
 * message on failure. The sample bytes are read back raw with libsndfile, and the header facts
 * through SoX via InspectWave. Cases cover pieces that split frames, 8-bit silence, a header kept
 * current during writing, a full disk and a refused format.
 */
#include "recording/wave_file_writer.h"
#include "recording/wave_inspection.h"
#include "support/temp_data_folder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sndfile.h>

namespace quillan {
namespace {

// Returns the new descriptor, or -1 when the file cannot be made; O_CLOEXEC keeps it out of child
// processes.
int CreateFile(const QString& path)
{
    return ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
}

// The sample bytes of a WAVE file as libsndfile reads them back.
QByteArray SampleBytes(const QString& path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (file == nullptr) {
        return {};
    }
    // WAVE stores 8-bit samples as unsigned PCM_U8, and the other formats tested are 16-bit, hence
    // 2 bytes.
    const int bytesPerSample = (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_U8 ? 1 : 2;
    QByteArray bytes(static_cast<qsizetype>(info.frames * info.channels * bytesPerSample), '\0');
    // sf_read_raw copies the data bytes without conversion, and shrinking to the count read makes
    // a short file compare unequal.
    bytes.resize(static_cast<qsizetype>(sf_read_raw(file, bytes.data(), bytes.size())));
    sf_close(file);
    return bytes;
}

// Bytes that differ from frame to frame, so a frame out of place shows.
QByteArray Pattern(qsizetype size)
{
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i) {
        // For i from 0 to 6 this gives 0, 7, 14, 21, 28, 36, 43, so neighbouring bytes and frames
        // differ.
        bytes[i] = static_cast<char>((i * 7 + i / 5) & 0xff);
    }
    return bytes;
}

class WaveFileWriterFormats : public testing::TestWithParam<PcmFormat>
{
};

// The capture hands over pieces of any size; the file must hold the same bytes in order.
TEST_P(WaveFileWriterFormats, StoresOddSizedPiecesWholeAndInOrder)
{
    const PcmFormat format = GetParam();
    test::TempDataFolder folder;
    const QString path = folder.filePath(QStringLiteral("pieces.wav"));
    const QByteArray sound = Pattern(format.bytesPerFrame() * 1000);
    WaveFileWriter writer;
    ASSERT_EQ(writer.open(CreateFile(path), format), std::nullopt);
    qsizetype offset = 0;
    // Piece lengths run 1, 3, 5, 7, 2, 4, 6, 8, 3, ... bytes. Most are not whole frames (4 bytes
    // at 16-bit stereo), so frames are split across calls.
    for (qsizetype piece = 1; offset < sound.size(); piece = piece % 7 + 2) {
        // The last piece is cut to what remains.
        const qsizetype length = std::min(piece, sound.size() - offset);
        ASSERT_EQ(writer.write(QByteArrayView(sound).sliced(offset, length)), std::nullopt);
        offset += length;
    }
    // Half a frame more never reaches the file.
    ASSERT_EQ(writer.write(QByteArrayView(sound).first(format.bytesPerFrame() - 1)), std::nullopt);
    ASSERT_EQ(writer.finish(), std::nullopt);

    // The partial frame left over is not counted.
    EXPECT_EQ(writer.framesWritten(), 1000);
    EXPECT_EQ(SampleBytes(path), sound);
    const std::optional<test::WaveFacts> facts = test::InspectWave(path);
    ASSERT_TRUE(facts.has_value());
    EXPECT_EQ(facts->sampleRate, format.sampleRate);
    EXPECT_EQ(facts->bits, format.bits);
    EXPECT_EQ(facts->channels, format.channels);
    EXPECT_EQ(facts->frames, 1000);
}

INSTANTIATE_TEST_SUITE_P(Formats, WaveFileWriterFormats,
                         testing::Values(PcmFormat{48000, 16, 2}, PcmFormat{22050, 16, 1}, PcmFormat{11025, 8, 2},
                                         PcmFormat{8000, 8, 1}));

TEST(WaveFileWriter, EightBitSilenceIsTheMiddleOfTheRange)
{
    test::TempDataFolder folder;
    const QString path = folder.filePath(QStringLiteral("silence.wav"));
    WaveFileWriter writer;
    ASSERT_EQ(writer.open(CreateFile(path), PcmFormat{8000, 8, 1}), std::nullopt);
    // 0x80 is the middle of the unsigned 8-bit range, and 8000 bytes is one second at 8000 Hz
    // mono, which SoX must find to have an RMS amplitude of exactly 0.
    ASSERT_EQ(writer.write(QByteArray(8000, '\x80')), std::nullopt);
    ASSERT_EQ(writer.finish(), std::nullopt);

    const std::optional<test::WaveFacts> facts = test::InspectWave(path);
    ASSERT_TRUE(facts.has_value());
    EXPECT_EQ(facts->rmsAmplitude, 0.0);
}

// What a reader finds while the writer is still at work, as after the program was killed.
TEST(WaveFileWriter, HeaderFollowsTheSoundWhileWriting)
{
    test::TempDataFolder folder;
    const QString path = folder.filePath(QStringLiteral("growing.wav"));
    const PcmFormat format{44100, 16, 2};
    // 4 bytes per frame times 4410 frames gives 17,640 bytes, a tenth of a second.
    const QByteArray tenth = Pattern(format.bytesPerFrame() * format.sampleRate / 10);
    WaveFileWriter writer;
    ASSERT_EQ(writer.open(CreateFile(path), format), std::nullopt);
    for (int piece = 0; piece < 25; ++piece) {
        ASSERT_EQ(writer.write(tenth), std::nullopt);
    }

    const std::optional<test::WaveFacts> facts = test::InspectWave(path);

    // 25 tenths make 110,250 frames.
    const qint64 written = 25 * format.sampleRate / 10;
    ASSERT_TRUE(facts.has_value());
    EXPECT_LE(facts->frames, written);
    // The header may lag the sound by up to half a second (22,050 frames), but may never claim
    // more than was written.
    EXPECT_GE(facts->frames, written - format.sampleRate / 2);
    ASSERT_EQ(writer.finish(), std::nullopt);
    EXPECT_EQ(test::InspectWave(path)->frames, written);
}

// A disk that takes nothing more: the writer says so instead of losing the sound quietly.
TEST(WaveFileWriter, FullDiskIsReported)
{
    // Every write to /dev/full fails with no space left on the device.
    const int descriptor = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(descriptor, 0);
    WaveFileWriter writer;
    std::optional<QString> failure = writer.open(descriptor, PcmFormat{44100, 16, 2});
    for (int piece = 0; !failure && piece < 100; ++piece) {
        // Each piece is 17,640 bytes, so up to about 1.7 MB is tried and buffering cannot hide the
        // failure; the loop stops at the first message.
        failure = writer.write(Pattern(4 * 4410));
    }
    if (!failure) {
        // Sound still held back must fail at finish.
        failure = writer.finish();
    }
    ASSERT_TRUE(failure.has_value());
    EXPECT_FALSE(failure->isEmpty());
}

TEST(WaveFileWriter, RefusedFormatClosesTheDescriptor)
{
    test::TempDataFolder folder;
    const int descriptor = CreateFile(folder.filePath(QStringLiteral("refused.wav")));
    ASSERT_GE(descriptor, 0);
    WaveFileWriter writer;

    // A 24-bit format is refused, so open answers with a message.
    EXPECT_TRUE(writer.open(descriptor, PcmFormat{44100, 24, 2}).has_value());

    // F_GETFD on a closed descriptor returns -1, so this proves open closed it.
    EXPECT_EQ(::fcntl(descriptor, F_GETFD), -1);
    // A writer whose open failed also reports any later write.
    EXPECT_TRUE(writer.write(QByteArray(4, '\0')).has_value());
}

} // namespace
} // namespace quillan
