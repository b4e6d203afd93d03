/*
 * Turns each text from quillan into a reply while moving from Ready through Recording to Finished.
 * In Ready, "name=value" texts set the format and the file name, and "Start" asks the factory for
 * a recorder in the target's folder, then runs open, setPcm, setFormat and record on it. In
 * Recording only "Stop" is acted on: it stops, saves and closes the recorder. Once Finished, every
 * text is refused.
 */
#include "recorder_session.h"

#include "core/log.h"
#include "recording/audio_recorder.h"

#include <QFileInfo>

#include <optional>
#include <utility>

namespace quillan {
namespace {

const QString kErrorPrefix = QStringLiteral("Error=");

QString Refusal(const QString& command, const QString& why)
{
    return kErrorPrefix + command + QStringLiteral(": ") + why;
}

// A number setting and the values it takes.
struct NumberSetting
{
    QStringView name;
    int lowest;
    int highest;
    // A pointer to the session member that an accepted value is written into.
    int RecorderSession::*field; // null: checked, then left to the capture's own defaults
};

} // namespace

RecorderSession::RecorderSession(RecorderFor recorderFor) : m_recorderFor(std::move(recorderFor))
{}

QString RecorderSession::answer(const QString& command)
{
    // While recording, any command other than Stop is answered with "<command>:BUSY" and nothing
    // else is done.
    switch (m_state) {
    case State::Recording:
        if (command == QStringLiteral("Stop")) {
            const QString failure = finishRecording();
            return failure.isEmpty() ? command + QStringLiteral(":OK") : kErrorPrefix + failure;
        }
        return command + QStringLiteral(":BUSY");
    case State::Finished:
        return Refusal(command, QStringLiteral("録音は終了しています"));
    case State::Ready:
        break;
    }
    // A Stop before any Start ends the session without recording anything.
    if (command == QStringLiteral("Stop")) {
        m_state = State::Finished;
        return command + QStringLiteral(":OK");
    }
    if (command == QStringLiteral("Start")) {
        return start();
    }
    return setUp(command);
}

void RecorderSession::clientGone()
{
    if (m_state == State::Recording) {
        const QString failure = finishRecording();
        if (!failure.isEmpty()) {
            qCWarning(lcRecording) << "the recording could not be saved after the client went away:" << failure;
        }
    }
    m_state = State::Finished;
}

QString RecorderSession::setUp(const QString& command)
{
    // Without an '=', equals is -1 and `name` becomes the whole text; the equals > 0 checks below
    // then refuse it, as they also refuse a text such as "=5".
    const qsizetype equals = command.indexOf(u'=');
    const QString name = command.left(equals);
    const QString value = command.mid(equals + 1);
    // The value is everything after the first '=', so "FileName=a=b.wav" stores "a=b.wav".
    if (equals > 0 && name == QStringLiteral("FileName")) {
        if (value.isEmpty()) {
            return Refusal(command, QStringLiteral("ファイル名がありません"));
        }
        m_fileName = value;
        return command + QStringLiteral(":OK");
    }
    // The capture keeps its own buffer and always reads the default input, so "Buffer" and
    // "Input" are checked and acknowledged only.
    static const NumberSetting settings[] = {
        {u"Fs", 1000, 192000, &RecorderSession::m_sampleRate},
        {u"Ch", 1, 2, &RecorderSession::m_channels},
        {u"Bit", 8, 16, &RecorderSession::m_bits},
        {u"Input", 0, 0, nullptr},
        {u"Buffer", 1000, 9000, nullptr},
    };
    for (const NumberSetting& setting : settings) {
        if (equals <= 0 || name != setting.name) {
            continue;
        }
        bool isNumber = false;
        const int number = value.toInt(&isNumber);
        // These ranges are wider than what the recorder accepts. "Bit=12" or "Fs=1000" is answered
        // OK here, but setFormat() refuses it at Start.
        if (!isNumber || number < setting.lowest || number > setting.highest) {
            return Refusal(command, QStringLiteral("値が範囲外です"));
        }
        if (setting.field) {
            this->*setting.field = number;
        }
        return command + QStringLiteral(":OK");
    }
    return Refusal(command, QStringLiteral("不明なコマンドです"));
}

QString RecorderSession::start()
{
    if (m_fileName.isEmpty()) {
        return Refusal(QStringLiteral("Start"), QStringLiteral("ファイル名がありません"));
    }
    // For "/rec/take.wav" the temporary folder is "/rec", so the file can be saved by a move
    // within one folder.
    m_recorder = &m_recorderFor(QFileInfo(m_fileName).absolutePath());
    std::optional<QString> failure = m_recorder->open();
    if (!failure) {
        failure = m_recorder->setPcm();
    }
    if (!failure) {
        failure = m_recorder->setFormat(m_sampleRate, m_bits, m_channels);
    }
    if (!failure) {
        failure = m_recorder->record();
    }
    // After a failure the recorder is closed and the state stays Ready, so Start may be sent
    // again.
    if (failure) {
        m_recorder->close();
        return kErrorPrefix + *failure;
    }
    m_state = State::Recording;
    return QStringLiteral("Start:OK");
}

QString RecorderSession::finishRecording()
{
    // The session is finished before anything can fail, so even a failed save ends the program's
    // work.
    m_state = State::Finished;
    // A failed stop still leaves what was captured so far: save it all the same.
    const std::optional<QString> stopFailure = m_recorder->stop();
    const std::optional<QString> saveFailure = m_recorder->save(m_fileName);
    m_recorder->close();
    if (stopFailure) {
        qCWarning(lcRecording) << "stopping the capture failed:" << *stopFailure;
    }
    // A stop failure is only logged; the reply carries the save error, or nothing when the file
    // was saved.
    return saveFailure.value_or(QString());
}

} // namespace quillan
