#pragma once

#include <QString>

#include <optional>

namespace quillan {

// The PC's own recorder, driven in the order a recording needs: open a new PCM recording, set
// its format, record, stop, save it under a path, close. Each step answers nothing when it
// worked, or the text to show the user when it did not.
class AudioRecorder
{
public:
    virtual ~AudioRecorder() = default;

    virtual std::optional<QString> open() = 0;
    virtual std::optional<QString> setPcm() = 0;
    virtual std::optional<QString> setFormat(int sampleRate, int bits, int channels) = 0;
    virtual std::optional<QString> record() = 0;
    virtual std::optional<QString> stop() = 0;
    // Puts the recorded sound, a complete WAVE file, at `path` (replacing a file there).
    virtual std::optional<QString> save(const QString& path) = 0;
    // Lets go of the device and of anything unsaved. Safe to call in any state.
    virtual void close() = 0;
};

} // namespace quillan
