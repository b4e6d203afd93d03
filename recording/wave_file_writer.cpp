/*
 * Streams raw PCM bytes into a WAVE file opened on a descriptor the caller hands over. open checks
 * the format with libsndfile and resets the counters. write holds back trailing bytes that do not
 * fill a frame and passes whole frames to writeFrames, which writes them raw and refreshes the
 * header on a frame count. finish closes both the library handle and the descriptor; m_file being
 * non-null is what marks the file as open.
 */
#include "wave_file_writer.h"

#include "core/log.h"

#include <sndfile.h>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace quillan {
namespace {

// How often the header catches up with the sound: what a killed writer can lose. Each update
// is one small write at the start of the file.
constexpr int kHeaderUpdatesPerSecond = 4;

QString LibraryError(SNDFILE* file)
{
    return QString::fromLocal8Bit(sf_strerror(file));
}

} // namespace

WaveFileWriter::~WaveFileWriter()
{
    finish();
}

std::optional<QString> WaveFileWriter::open(int fileDescriptor, const PcmFormat& format)
{
    if (m_file != nullptr) {
        ::close(fileDescriptor);
        return QStringLiteral("WAVEファイルはすでに開かれています。");
    }
    SF_INFO info{};
    info.samplerate = format.sampleRate;
    info.channels = format.channels;
    // Any bit depth other than 8 is written as 16-bit PCM; 8-bit WAVE samples are unsigned.
    info.format = SF_FORMAT_WAV | (format.bits == 8 ? SF_FORMAT_PCM_U8 : SF_FORMAT_PCM_16);
    if (!format.isRecordable() || sf_format_check(&info) == 0) {
        ::close(fileDescriptor);
        return QStringLiteral("この形式のWAVEファイルは作れません。");
    }
    // The descriptor stays ours: closed exactly once, here or in finish().
    m_file = sf_open_fd(fileDescriptor, SFM_WRITE, &info, SF_FALSE);
    if (m_file == nullptr) {
        ::close(fileDescriptor);
        // sf_strerror with a null handle reports the error of the last failed open.
        return QStringLiteral("WAVEファイルを作れません: ") + LibraryError(nullptr);
    }
    m_fileDescriptor = fileDescriptor;
    m_format = format;
    m_partialFrame.clear();
    m_framesWritten = 0;
    m_framesSinceHeader = 0;
    return std::nullopt;
}

std::optional<QString> WaveFileWriter::write(QByteArrayView bytes)
{
    if (m_file == nullptr) {
        return QStringLiteral("WAVEファイルが開かれていません。");
    }
    const qint64 frameBytes = m_format.bytesPerFrame();
    if (!m_partialFrame.isEmpty()) {
        const qint64 missing = frameBytes - m_partialFrame.size();
        // With 4-byte frames, 3 bytes waiting and a 6-byte piece: 1 byte completes the waiting
        // frame, which is written, then 1 whole frame is written and the last byte waits.
        m_partialFrame.append(bytes.first(std::min(missing, bytes.size())));
        bytes = bytes.sliced(std::min(missing, bytes.size()));
        if (m_partialFrame.size() < frameBytes) {
            return std::nullopt;
        }
        if (std::optional<QString> failure = writeFrames(m_partialFrame.constData(), 1)) {
            return failure;
        }
        m_partialFrame.clear();
    }
    const qint64 wholeFrames = bytes.size() / frameBytes;
    m_partialFrame.append(bytes.sliced(wholeFrames * frameBytes));
    return writeFrames(bytes.data(), wholeFrames);
}

std::optional<QString> WaveFileWriter::writeFrames(const char* data, qint64 frames)
{
    if (frames == 0) {
        return std::nullopt;
    }
    const sf_count_t bytes = frames * m_format.bytesPerFrame();
    if (sf_write_raw(m_file, data, bytes) != bytes) {
        return QStringLiteral("WAVEファイルに書き込めません: ") + LibraryError(m_file);
    }
    m_framesWritten += frames;
    m_framesSinceHeader += frames;
    // At 44100 Hz the header is rewritten once 11025 frames have been written since the last
    // update.
    if (m_framesSinceHeader >= m_format.sampleRate / kHeaderUpdatesPerSecond) {
        sf_command(m_file, SFC_UPDATE_HEADER_NOW, nullptr, 0);
        m_framesSinceHeader = 0;
    }
    return std::nullopt;
}

std::optional<QString> WaveFileWriter::finish()
{
    if (m_file == nullptr) {
        return std::nullopt;
    }
    if (!m_partialFrame.isEmpty()) {
        qCWarning(lcRecording) << "dropping" << m_partialFrame.size() << "bytes of an incomplete frame";
    }
    const int result = sf_close(m_file);
    m_file = nullptr;
    // The descriptor is closed even when sf_close failed, and a close error is reported ahead of
    // the library's error.
    const bool closed = ::close(m_fileDescriptor) == 0;
    m_fileDescriptor = -1;
    if (!closed) {
        return QStringLiteral("WAVEファイルを閉じられません: ") + QString::fromLocal8Bit(strerror(errno));
    }
    if (result != 0) {
        return QStringLiteral("WAVEファイルを閉じられません: ") + QString::fromLocal8Bit(sf_error_number(result));
    }
    return std::nullopt;
}

} // namespace quillan
