#pragma once

#include "recording/audio_recorder.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace quillan::test {

// Remembers every step it is asked for ("open", "setPcm", "setFormat 44100 16 2", "record",
// "stop", "save <path>", "close") and fails the steps a test names. A save writes a short WAVE
// file of a tone in the format last set, so whatever follows has a real file to work on.
class ScriptedAudioRecorder final : public AudioRecorder
{
public:
    // The step named as in calls() (its first word) answers `text` from now on.
    void failStep(const QString& step, const QString& text) { m_failures[step] = text; }

    std::optional<QString> open() override;
    std::optional<QString> setPcm() override;
    std::optional<QString> setFormat(int sampleRate, int bits, int channels) override;
    std::optional<QString> record() override;
    std::optional<QString> stop() override;
    std::optional<QString> save(const QString& path) override;
    void close() override;

    const QStringList& calls() const { return m_calls; }
    // Recording, from a successful record() until stop() or close().
    bool capturing() const { return m_capturing; }

private:
    std::optional<QString> step(const QString& call);

    QStringList m_calls;
    std::map<QString, QString> m_failures;
    int m_sampleRate = 11025;
    int m_bits = 8;
    int m_channels = 1;
    bool m_capturing = false;
};

} // namespace quillan::test
