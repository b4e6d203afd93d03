/*
 * Reads a WAVE file's header to learn its format and the length of its audio. readWaveInfo checks
 * the RIFF and WAVE marks, then walks the chunks from byte 12, taking fields from the fmt chunk
 * and stopping at the data chunk. It gives nullopt for a file it cannot open, a short read, a data
 * chunk before any fmt chunk, or no data chunk within 64 chunks.
 */
#include "converter/wave_info.h"

#include <QFile>
#include <QtEndian>

namespace quillan {

namespace {

constexpr int kChunkHeaderBytes = 8;
constexpr int kFmtBytes = 16;
// A damaged file must not keep the reader busy: real files have a handful of chunks.
constexpr int kMaxChunks = 64;

} // namespace

qint64 WaveInfo::durationUs() const
{
    // Example: 44100 Hz, 2 channels and 16 bits give 176400 bytes per second, so 1764000 data
    // bytes last 10000000 µs; fewer than 8 bits per sample gives 0.
    const qint64 bytesPerSecond = qint64(sampleRate) * channels * (bitsPerSample / 8);
    if (bytesPerSecond <= 0) {
        return 0;
    }
    return dataBytes * 1'000'000 / bytesPerSecond;
}

std::optional<WaveInfo> readWaveInfo(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray riff = file.read(12);
    if (riff.size() != 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE") {
        return std::nullopt;
    }
    WaveInfo info;
    bool haveFormat = false;
    qint64 position = 12;
    for (int chunk = 0; chunk < kMaxChunks && position + kChunkHeaderBytes <= file.size(); ++chunk) {
        if (!file.seek(position)) {
            return std::nullopt;
        }
        const QByteArray header = file.read(kChunkHeaderBytes);
        if (header.size() != kChunkHeaderBytes) {
            return std::nullopt;
        }
        const QByteArray id = header.left(4);
        // The size counts only the chunk's body, not its 8-byte header.
        const qint64 size = qFromLittleEndian<quint32>(header.constData() + 4);
        const qint64 body = position + kChunkHeaderBytes;
        if (id == "fmt ") {
            const QByteArray fmt = file.read(kFmtBytes);
            if (fmt.size() != kFmtBytes) {
                return std::nullopt;
            }
            info.channels = qFromLittleEndian<quint16>(fmt.constData() + 2);
            // The top bit is masked off so the rate fits a non-negative int.
            info.sampleRate = int(qFromLittleEndian<quint32>(fmt.constData() + 4) & 0x7fffffff);
            info.bitsPerSample = qFromLittleEndian<quint16>(fmt.constData() + 14);
            haveFormat = true;
        } else if (id == "data") {
            // A stated size beyond the end of the file is cut to what the file actually holds.
            info.dataBytes = std::min(size, file.size() - body);
            return haveFormat ? std::optional<WaveInfo>(info) : std::nullopt;
        }
        // Chunks are padded to an even length.
        position = body + size + (size & 1);
    }
    return std::nullopt;
}

} // namespace quillan
