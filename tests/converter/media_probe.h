#pragma once

#include <QString>

#include <optional>

namespace quillan::test {

// What ffprobe says about the first audio stream of a file.
struct MediaFacts
{
    QString codec;
    int sampleRate = 0;
    int channels = 0;
    double durationSeconds = 0;
};

std::optional<MediaFacts> probeMedia(const QString& path);
// The largest sample value of a sound file, 0…1, as SoX measures it.
std::optional<double> peakAmplitude(const QString& path);
// Makes a 16-bit stereo WAVE file of a sine tone with SoX.
bool synthesiseTone(const QString& path, int sampleRate, double seconds, int frequency, double volume);

} // namespace quillan::test
