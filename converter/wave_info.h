#pragma once

#include <QString>

#include <optional>

namespace quillan {

// The format of a WAVE file, read from its header.
struct WaveInfo
{
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    qint64 dataBytes = 0;

    // Length of the sound in microseconds; 0 when the format gives no byte rate.
    qint64 durationUs() const;
};

// nullopt when the file cannot be read or is not a RIFF WAVE file with "fmt " and "data" chunks.
// Lengths written into a header that do not fit the file are cut to what the file holds.
std::optional<WaveInfo> readWaveInfo(const QString& path);

} // namespace quillan
