#pragma once

#include "recording/pcm_format.h"
#include "recording/wave_file_writer.h"

#include <QAudio>
#include <QAudioDevice>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QAudioSource;
class QIODevice;

namespace quillan {

// Moves sound from an input device into a WAVE file. Lives on a thread of its own (the audio
// source delivers through that thread's event loop, so a busy user interface loses nothing);
// every call is made on that thread.
class CaptureWorker final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CaptureWorker)

public:
    CaptureWorker();
    ~CaptureWorker() override;

    // Starts capturing into `fileDescriptor` (an empty file, taken over in every case). On a
    // failure nothing is left capturing.
    std::optional<QString> start(const QAudioDevice& device, const PcmFormat& format, int fileDescriptor);
    // Takes everything the device holds, stops it and completes the file. Answers the first
    // failure seen while capturing; the file holds what arrived up to it.
    std::optional<QString> stop();

private:
    void takeAvailable();
    void onStateChanged(QAudio::State state);
    void noteFailure(const QString& text);

    std::unique_ptr<QAudioSource> m_source;
    QIODevice* m_input = nullptr;
    WaveFileWriter m_writer;
    std::optional<QString> m_failure;
};

} // namespace quillan
