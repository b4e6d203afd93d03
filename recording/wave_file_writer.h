#pragma once

#include "recording/pcm_format.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

struct sf_private_tag;

namespace quillan {

// Writes interleaved PCM into a WAVE file through libsndfile. The header is brought up to date
// every quarter second of sound, so a file whose writer was killed still plays up to then.
// Pieces need not end on a frame: a partial frame waits for the rest.
class WaveFileWriter final
{
public:
    WaveFileWriter() = default;
    ~WaveFileWriter();
    WaveFileWriter(const WaveFileWriter&) = delete;
    WaveFileWriter& operator=(const WaveFileWriter&) = delete;

    // Takes over `fileDescriptor` (an empty file opened for writing) in every case.
    std::optional<QString> open(int fileDescriptor, const PcmFormat& format);
    std::optional<QString> write(QByteArrayView bytes);
    // Completes the header and closes the file; a partial frame left over is dropped.
    std::optional<QString> finish();

    qint64 framesWritten() const { return m_framesWritten; }

private:
    std::optional<QString> writeFrames(const char* data, qint64 frames);

    sf_private_tag* m_file = nullptr;
    int m_fileDescriptor = -1;
    PcmFormat m_format;
    QByteArray m_partialFrame;
    qint64 m_framesWritten = 0;
    qint64 m_framesSinceHeader = 0;
};

} // namespace quillan
