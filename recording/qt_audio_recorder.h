#pragma once

#include "recording/audio_recorder.h"
#include "recording/pcm_format.h"

#include <QAudioDevice>
#include <QString>
#include <QThread>

#include <memory>
#include <optional>

namespace quillan {

class CaptureWorker;

// Records the default sound input into a WAVE file in a temporary folder and moves the file to
// where save() is told. Any step asked for out of order is refused with a text, and a refusal
// never leaves the input capturing: the caller may give up after any failed step. A record()
// after a refused setFormat() is refused too, rather than recording in some other format.
// Used from one thread, under a QCoreApplication; the capture runs on a thread of its own.
class QtAudioRecorder final : public AudioRecorder
{
public:
    explicit QtAudioRecorder(QString temporaryFolder);
    ~QtAudioRecorder() override;
    QtAudioRecorder(const QtAudioRecorder&) = delete;
    QtAudioRecorder& operator=(const QtAudioRecorder&) = delete;

    std::optional<QString> open() override;
    std::optional<QString> setPcm() override;
    std::optional<QString> setFormat(int sampleRate, int bits, int channels) override;
    std::optional<QString> record() override;
    std::optional<QString> stop() override;
    std::optional<QString> save(const QString& path) override;
    void close() override;

    bool isCapturing() const { return m_capturing; }
    // The file being recorded, or recorded and not yet saved; empty otherwise.
    QString unsavedFile() const { return m_unsavedFile; }

private:
    std::optional<QString> refuse(const QString& text);
    std::optional<QString> requireOpenAndIdle();
    std::optional<QString> stopCapture();
    void discardUnsaved();

    QString m_temporaryFolder;
    QThread m_thread;
    std::unique_ptr<CaptureWorker> m_worker;
    std::optional<QAudioDevice> m_device;
    std::optional<PcmFormat> m_format;
    QString m_unsavedFile;
    bool m_capturing = false;
};

} // namespace quillan
