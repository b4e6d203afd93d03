/*
 * quillan's side of the outside recorder. It launches the "record" program, waits for its "Open"
 * greeting, then sends the five format texts, the file name and "Start" in turn. Answers arrive
 * through the socket's received signal and replace m_recCommand. sendRecorderCommand() keeps
 * pumping events and checks that text for "<command>:OK" or ":BUSY". stop() sends "Stop" and then
 * resets the link.
 */
#include "recorder_link.h"

#include "core/clock.h"
#include "core/event_pump.h"
#include "core/log.h"
#include "process_launcher.h"
#include "recording_settings.h"
#include "scheduler/history_log.h"

#include <QDir>

#include <utility>

namespace quillan {
namespace {

// With 100 ms sleeps between checks, 51 checks give an answer about five seconds: 50 sleeps of 100
// ms.
constexpr int kAnswerLooks = 51;
constexpr int kAnswerLookIntervalMs = 100;
constexpr int kOpenWaitSecondChanges = 60;
constexpr int kPauseBeforeStopMs = 1000;

const QString kOpen = QStringLiteral("Open");
const QString kErrorPrefix = QStringLiteral("Error=");

} // namespace

RecorderLink::RecorderLink(ProcessLauncher& launcher, const Clock& clock, EventPump& pump, HistoryLog& history,
                           const RecordingSettings& settings, QString programFolder, QString serverName)
    : m_launcher(launcher), m_clock(clock), m_pump(pump), m_history(history), m_settings(settings),
      m_programFolder(std::move(programFolder)), m_serverName(std::move(serverName))
{
    QObject::connect(&m_socket, &RecorderWireSocket::received, &m_socket,
                     [this](const QString& text) { receive(text); });
}

bool RecorderLink::start(int sampleRate, int channels, int bits, const std::function<QString()>& filePath)
{
    // Busy means the last answer from the program ended in "BUSY".
    if (busy()) {
        qCWarning(lcRecording) << "the recorder still records; no new recording starts";
        return false;
    }
    // A new program has heard nothing yet: a text left from an earlier failed start must
    // neither be kept from it nor stand for its "Open".
    m_socket.close();
    m_sendCommand.clear();
    m_recCommand.clear();
    if (!launchRecorder()) {
        return fail(QStringLiteral("the record program could not be started"));
    }
    if (!waitForOpen()) {
        return fail(QStringLiteral("the record program did not report Open"));
    }
    if (!sendFormat(sampleRate, channels, bits)) {
        return false;
    }
    if (!sendRecorderCommand(QStringLiteral("FileName=") + filePath())) {
        return fail(QStringLiteral("the file name was not confirmed"));
    }
    if (!sendRecorderCommand(QStringLiteral("Start"))) {
        return fail(QStringLiteral("the start was not confirmed"));
    }
    return true;
}

void RecorderLink::stop()
{
    // An error answer the program sent during the recording is written to the history before
    // stopping.
    if (m_recCommand.startsWith(kErrorPrefix)) {
        m_history.append(m_recCommand);
    }
    // The pause and the event pass let answers still on their way arrive before "Stop" is sent.
    m_pump.sleep(kPauseBeforeStopMs);
    m_pump.processPendingEvents();
    if (!sendRecorderCommand(QStringLiteral("Stop"))) {
        qCWarning(lcRecording) << "the recorder did not confirm the stop; last answer:" << m_recCommand;
        m_history.append(QStringLiteral("録音の終了を検出できませんでした"));
    }
    resetRecorderLink();
}

bool RecorderLink::busy() const
{
    return m_recCommand.endsWith(QStringLiteral("BUSY"));
}

bool RecorderLink::sendRecorderCommand(const QString& command)
{
    setSendCommand(command);
    const QString ok = command + QStringLiteral(":OK");
    const QString busyAnswer = command + QStringLiteral(":BUSY");
    for (int look = 1;; ++look) {
        m_pump.processPendingEvents();
        // A ":BUSY" answer also counts as confirmation of the command.
        if (m_recCommand == ok || m_recCommand == busyAnswer) {
            return true;
        }
        if (look == kAnswerLooks) {
            return false;
        }
        m_pump.sleep(kAnswerLookIntervalMs);
    }
}

void RecorderLink::resetRecorderLink()
{
    // While the last answer is BUSY the link keeps its state and socket, and start() refuses to
    // begin another recording.
    if (busy()) {
        return;
    }
    m_sendCommand.clear();
    m_recCommand.clear();
    // A program that has not ended by now finishes its recording when its client goes.
    m_socket.close();
}

void RecorderLink::setSendCommand(const QString& text)
{
    // The same text twice in a row is not sent again; start() clears m_sendCommand so the first
    // text sent to a new program always goes out.
    if (text == m_sendCommand) {
        return;
    }
    m_sendCommand = text;
    if (!text.isEmpty()) {
        m_socket.send(text);
    }
}

void RecorderLink::receive(const QString& text)
{
    if (text.startsWith(kErrorPrefix)) {
        qCWarning(lcRecording) << "the recorder reports" << text;
    }
    // Only the latest answer is kept; each text replaces the one before.
    m_recCommand = text;
}

bool RecorderLink::launchRecorder()
{
    const QString program = QDir(m_programFolder).filePath(QStringLiteral("record"));
    // The boolean setting becomes the argument "1" (show the window) or "0" (no window).
    return m_launcher.startDetached(program, {QString::number(m_settings.showRecorderWindow)}, m_programFolder);
}

bool RecorderLink::waitForOpen()
{
    // The time limit counts changes in the clock's reading, not milliseconds: 60 changes and the
    // wait gives up.
    TimeCode shown = m_clock.now();
    int secondChanges = 0;
    for (;;) {
        // The program listens only once it is up: keep calling until it answers.
        m_socket.connectTo(m_serverName);
        m_pump.processPendingEvents();
        if (m_recCommand == kOpen) {
            return true;
        }
        const TimeCode now = m_clock.now();
        if (now != shown) {
            shown = now;
            if (++secondChanges >= kOpenWaitSecondChanges) {
                return false;
            }
        }
    }
}

bool RecorderLink::sendFormat(int sampleRate, int channels, int bits)
{
    // Input is always 0, the only value the program accepts. The Buffer setting must lie within
    // 1000..9000, or the program refuses it.
    const QString commands[] = {
        QStringLiteral("Fs=%1").arg(sampleRate),
        QStringLiteral("Ch=%1").arg(channels),
        QStringLiteral("Bit=%1").arg(bits),
        QStringLiteral("Input=0"),
        QStringLiteral("Buffer=%1").arg(m_settings.recordBufferMs),
    };
    for (const QString& command : commands) {
        m_pump.processPendingEvents();
        if (!sendRecorderCommand(command)) {
            return fail(command + QStringLiteral(" was not confirmed"));
        }
    }
    return true;
}

bool RecorderLink::fail(const QString& what)
{
    qCWarning(lcRecording) << "the outside recorder did not start:" << what << "; last answer:" << m_recCommand;
    // Nothing will stop this recording later: without its client the program ends by itself.
    m_socket.close();
    return false;
}

} // namespace quillan
