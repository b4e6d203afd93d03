/*
 * Records from an audio input into a file descriptor through m_writer. start opens the writer and
 * then a push-mode QAudioSource whose readyRead signal feeds takeAvailable, which hands each chunk
 * to the writer. stop drains what remains, tears the source down and finishes the file. Failures
 * from writes, from the source or from finishing are kept in m_failure, only the first one, and
 * stop hands that back and clears it.
 */
#include "capture_worker.h"

#include "core/log.h"

#include <QAudioFormat>
#include <QAudioSource>
#include <QIODevice>

#include <unistd.h>

#include <utility>

namespace quillan {
namespace {

// Sound the source may hold before we take it. The backend's larger default dropped the last
// part of a recording at stop; a tenth of a second keeps the tail.
constexpr qint64 kBufferMicroseconds = 100'000;

QAudioFormat ToAudioFormat(const PcmFormat& format)
{
    QAudioFormat audio;
    audio.setSampleRate(format.sampleRate);
    audio.setChannelCount(format.channels);
    // Any sample width other than 8 bits is recorded as signed 16-bit samples.
    audio.setSampleFormat(format.bits == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    return audio;
}

QString SourceError(QAudio::Error error)
{
    switch (error) {
    case QAudio::OpenError:
        return QStringLiteral("入力装置を開けません。");
    case QAudio::IOError:
        return QStringLiteral("入力装置から読み取れません。");
    case QAudio::UnderrunError:
        return QStringLiteral("入力装置からの音が途切れました。");
    case QAudio::FatalError:
        return QStringLiteral("入力装置が使えなくなりました。");
    case QAudio::NoError:
        break;
    }
    return QStringLiteral("入力装置で不明なエラーが起きました。");
}

} // namespace

CaptureWorker::CaptureWorker() = default;

CaptureWorker::~CaptureWorker()
{
    // Stopping here drains the device and finishes the file when the worker is destroyed in the
    // middle of a recording.
    stop();
}

std::optional<QString> CaptureWorker::start(const QAudioDevice& device, const PcmFormat& format, int fileDescriptor)
{
    if (m_source) {
        ::close(fileDescriptor);
        return QStringLiteral("すでに録音中です。");
    }
    if (std::optional<QString> failure = m_writer.open(fileDescriptor, format)) {
        return failure;
    }
    const QAudioFormat audioFormat = ToAudioFormat(format);
    m_failure.reset();
    m_source = std::make_unique<QAudioSource>(device, audioFormat);
    // At 44100 Hz, 16 bits and two channels this comes to 17640 bytes.
    m_source->setBufferSize(audioFormat.bytesForDuration(kBufferMicroseconds));
    m_input = m_source->start();
    if (m_input == nullptr || m_source->error() != QAudio::NoError) {
        const QString text = SourceError(m_source->error());
        m_source.reset();
        m_input = nullptr;
        // The writer's result is dropped here, because the source error is what gets reported.
        m_writer.finish();
        return text;
    }
    connect(m_input, &QIODevice::readyRead, this, &CaptureWorker::takeAvailable);
    connect(m_source.get(), &QAudioSource::stateChanged, this, &CaptureWorker::onStateChanged);
    qCInfo(lcRecording) << "capturing from" << device.description() << format.sampleRate << "Hz" << format.bits
                        << "bits" << format.channels << "channels";
    return std::nullopt;
}

std::optional<QString> CaptureWorker::stop()
{
    if (!m_source) {
        return std::nullopt;
    }
    // What the device still holds belongs to the recording: take it before stopping.
    takeAvailable();
    // Disconnecting first keeps the StoppedState signal from stop() away from onStateChanged,
    // which would otherwise read a source that is about to be reset.
    m_source->disconnect(this);
    m_source->stop();
    m_source.reset();
    m_input = nullptr;
    if (std::optional<QString> failure = m_writer.finish()) {
        noteFailure(*failure);
    }
    qCInfo(lcRecording) << "capture stopped after" << m_writer.framesWritten() << "frames";
    // The failure is handed back once and cleared, so the next recording starts without it.
    return std::exchange(m_failure, std::nullopt);
}

void CaptureWorker::takeAvailable()
{
    if (m_input == nullptr) {
        return;
    }
    const QByteArray bytes = m_input->readAll();
    if (bytes.isEmpty()) {
        return;
    }
    if (std::optional<QString> failure = m_writer.write(bytes)) {
        noteFailure(*failure);
    }
}

void CaptureWorker::onStateChanged(QAudio::State state)
{
    if (state == QAudio::StoppedState && m_source->error() != QAudio::NoError) {
        noteFailure(SourceError(m_source->error()));
    }
}

void CaptureWorker::noteFailure(const QString& text)
{
    // A full disk fails every later write too: the first failure is the one worth telling.
    if (!m_failure) {
        qCWarning(lcRecording) << "capture:" << text;
        m_failure = text;
    }
}

} // namespace quillan
