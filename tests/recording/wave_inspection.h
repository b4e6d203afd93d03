#pragma once

#include <QString>

#include <optional>

namespace quillan::test {

// What SoX reads from a sound file: its format, its length and its level (amplitudes from -1 to 1).
struct WaveFacts
{
    int sampleRate = 0;
    int channels = 0;
    int bits = 0;
    qint64 frames = 0;
    double seconds = 0;
    double rmsAmplitude = 0;
    double meanAmplitude = 0;
};

// Answers nothing when SoX cannot read the file.
std::optional<WaveFacts> InspectWave(const QString& path);

} // namespace quillan::test
