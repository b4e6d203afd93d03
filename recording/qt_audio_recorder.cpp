/*
 * Records the default sound input into a private temporary WAVE file and later moves that file to
 * the path given to save(). The capture itself runs in a CaptureWorker on its own QThread, and
 * each call into it blocks until the worker has answered. The recorder's state is four members:
 * m_device is set by open(), m_format by an accepted setFormat(), m_unsavedFile by a successful
 * record(), and m_capturing is true between record() and stopping. Steps are expected in the order
 * open, setPcm, setFormat, record, stop, save and close. close() unwinds whatever is set, so
 * open() can then start over.
 */
#include "qt_audio_recorder.h"

#include "core/log.h"
#include "recording/capture_worker.h"
#include "recording/file_mover.h"

#include <QDir>
#include <QFile>
#include <QMediaDevices>
#include <QTemporaryFile>

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quillan {
namespace {

// Runs `function` on the worker's thread and waits for it.
template <typename Function> void RunOn(CaptureWorker& worker, Function&& function)
{
    // The caller waits until the worker's thread has run the function, so anything the lambda
    // captured by reference is still alive and already set when this returns. Calling it from the
    // worker's own thread would deadlock.
    QMetaObject::invokeMethod(&worker, std::forward<Function>(function), Qt::BlockingQueuedConnection);
}

// An empty file only the user can read (a recording may be private), opened for writing; the
// descriptor belongs to the caller. Answers -1 when none could be made.
int CreateRecordingFile(const QString& folder, QString& path, QString& failure)
{
    // QTemporaryFile puts random characters in place of the XXXXXX and creates the file readable
    // and writable by its owner only.
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("quillan-rec-XXXXXX.wav")));
    // Without this the file would be deleted when `file` goes out of scope at the end of the
    // function.
    file.setAutoRemove(false);
    if (!file.open()) {
        failure = file.errorString();
        return -1;
    }
    // QTemporaryFile closes its own handle when it is destroyed, so the caller gets a duplicate
    // that stays open after this function returns.
    const int descriptor = ::dup(file.handle());
    if (descriptor < 0) {
        failure = QString::fromLocal8Bit(std::strerror(errno));
        // No descriptor means no recording, so the empty file is removed rather than left in the
        // folder.
        file.remove();
        return -1;
    }
    path = file.fileName();
    return descriptor;
}

} // namespace

// The worker is moved to the thread before the thread starts, so every call that RunOn makes into
// it runs on the capture thread.
QtAudioRecorder::QtAudioRecorder(QString temporaryFolder)
    : m_temporaryFolder(std::move(temporaryFolder)), m_worker(std::make_unique<CaptureWorker>())
{
    m_thread.setObjectName(QStringLiteral("capture"));
    m_worker->moveToThread(&m_thread);
    m_thread.start();
}

// close() must come before quit(): stopping a capture blocks on the worker's thread, and that
// thread has to be running to answer.
QtAudioRecorder::~QtAudioRecorder()
{
    close();
    m_thread.quit();
    m_thread.wait();
}

std::optional<QString> QtAudioRecorder::open()
{
    if (m_device) {
        return refuse(QStringLiteral("録音装置はすでに開かれています。"));
    }
    // Only the choice of device is remembered here; the input is not read until record().
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) {
        qCWarning(lcRecording) << "no sound input to record from";
        return QStringLiteral("録音に使える入力装置（マイクやライン入力）が見つかりません。");
    }
    m_device = device;
    qCInfo(lcRecording) << "recorder opened on" << device.description();
    return std::nullopt;
}

std::optional<QString> QtAudioRecorder::setPcm()
{
    // PCM is the only kind of sound this recorder writes; the step only has to come in order.
    return requireOpenAndIdle();
}

std::optional<QString> QtAudioRecorder::setFormat(int sampleRate, int bits, int channels)
{
    if (std::optional<QString> failure = requireOpenAndIdle()) {
        return failure;
    }
    const PcmFormat format{sampleRate, bits, channels};
    if (!format.isRecordable()) {
        return refuse(QStringLiteral("この形式では録音できません（%1 Hz、%2 ビット、%3 チャンネル）。")
                          .arg(sampleRate)
                          .arg(bits)
                          .arg(channels));
    }
    m_format = format;
    return std::nullopt;
}

std::optional<QString> QtAudioRecorder::record()
{
    if (std::optional<QString> failure = requireOpenAndIdle()) {
        return failure;
    }
    if (!m_format) {
        return refuse(QStringLiteral("録音の形式が設定されていません。"));
    }
    // Only one recording may be kept unsaved at a time, so an earlier take is never overwritten by
    // accident.
    if (!m_unsavedFile.isEmpty()) {
        return refuse(QStringLiteral("保存していない録音があります。"));
    }
    QString path;
    QString reason;
    const int descriptor = CreateRecordingFile(m_temporaryFolder, path, reason);
    if (descriptor < 0) {
        qCWarning(lcRecording) << "no recording file in" << m_temporaryFolder << reason;
        return QStringLiteral("一時ファイルを作れません（%1）: %2")
            .arg(QDir::toNativeSeparators(m_temporaryFolder), reason);
    }
    std::optional<QString> failure;
    // The worker receives the descriptor of the new file along with the device and the format.
    RunOn(*m_worker, [&] { failure = m_worker->start(*m_device, *m_format, descriptor); });
    if (failure) {
        // The empty file goes and m_unsavedFile stays empty, so a later record() is not refused as
        // "unsaved".
        QFile::remove(path);
        return QStringLiteral("録音を開始できません: ") + *failure;
    }
    m_unsavedFile = path;
    m_capturing = true;
    qCInfo(lcRecording) << "recording into" << path;
    return std::nullopt;
}

std::optional<QString> QtAudioRecorder::stop()
{
    if (!m_capturing) {
        return refuse(QStringLiteral("録音していません。"));
    }
    // stopCapture() is used here so that its error text reaches the caller; when refuse() calls
    // it, that text is dropped.
    return stopCapture();
}

std::optional<QString> QtAudioRecorder::save(const QString& path)
{
    if (m_capturing) {
        return refuse(QStringLiteral("録音を止めてから保存してください。"));
    }
    if (m_unsavedFile.isEmpty()) {
        return refuse(QStringLiteral("保存する録音がありません。"));
    }
    // If the move fails, m_unsavedFile is kept, so save() can be tried again or close() can remove
    // the file.
    if (std::optional<QString> reason = MoveFileReplacing(m_unsavedFile, path)) {
        qCWarning(lcRecording) << "could not save" << m_unsavedFile << "as" << path << *reason;
        return QStringLiteral("録音を保存できません（%1）: %2").arg(QDir::toNativeSeparators(path), *reason);
    }
    // The temporary file was private; the saved one is an ordinary file of the user's.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser |
                                    QFile::ReadGroup | QFile::ReadOther);
    qCInfo(lcRecording) << "recording saved as" << path;
    m_unsavedFile.clear();
    return std::nullopt;
}

void QtAudioRecorder::close()
{
    // Capture is stopped before the file is discarded, so the worker is no longer writing when the
    // file is removed.
    if (m_capturing) {
        stopCapture();
    }
    discardUnsaved();
    m_format.reset();
    if (m_device) {
        qCInfo(lcRecording) << "recorder closed";
    }
    m_device.reset();
}

std::optional<QString> QtAudioRecorder::refuse(const QString& text)
{
    qCWarning(lcRecording) << "recorder step refused:" << text;
    if (m_capturing) {
        // Whoever sent a step out of order has lost track; a recording nobody will stop must
        // not keep running. What was captured stays, to be saved or closed.
        stopCapture();
    }
    return text;
}

std::optional<QString> QtAudioRecorder::requireOpenAndIdle()
{
    if (!m_device) {
        return refuse(QStringLiteral("録音装置が開かれていません。"));
    }
    if (m_capturing) {
        return refuse(QStringLiteral("録音中はこの操作ができません。"));
    }
    return std::nullopt;
}

std::optional<QString> QtAudioRecorder::stopCapture()
{
    std::optional<QString> failure;
    RunOn(*m_worker, [&] { failure = m_worker->stop(); });
    // Capture counts as over even when the worker reports an error, so the recorder never stays
    // stuck in the capturing state.
    m_capturing = false;
    if (failure) {
        return QStringLiteral("録音中にエラーが起きました: ") + *failure;
    }
    return std::nullopt;
}

void QtAudioRecorder::discardUnsaved()
{
    if (m_unsavedFile.isEmpty()) {
        return;
    }
    // A file that cannot be removed is only logged; the path is cleared anyway so that the next
    // record() is not blocked.
    if (!QFile::remove(m_unsavedFile)) {
        qCWarning(lcRecording) << "could not remove the unsaved recording" << m_unsavedFile;
    }
    m_unsavedFile.clear();
}

} // namespace quillan
