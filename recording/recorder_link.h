#pragma once

#include "external_recorder.h"
#include "recorder_wire_socket.h"

#include <QString>

namespace quillan {

class Clock;
class EventPump;
class HistoryLog;
class ProcessLauncher;
struct RecordingSettings;

// Drives the record program, which writes the WAVE file itself: starts one program per
// recording, waits for its "Open", then hands it one command at a time, each confirmed by the
// program's answer. The last text sent and the last text received are the link's whole state.
class RecorderLink final : public ExternalRecorder
{
public:
    // `programFolder` holds the record program; it starts there. The texts meet the program at
    // `serverName`.
    RecorderLink(ProcessLauncher& launcher, const Clock& clock, EventPump& pump, HistoryLog& history,
                 const RecordingSettings& settings, QString programFolder, QString serverName = RecorderServerName());

    bool start(int sampleRate, int channels, int bits, const std::function<QString()>& filePath) override;
    void stop() override;
    bool busy() const override;

    // Sends the command unless it was the last text sent, then looks for the answer command +
    // ":OK" or command + ":BUSY" 51 times, 100 ms apart, letting events run. False when none came.
    bool sendRecorderCommand(const QString& command);
    // Forgets both texts and lets go of the program, unless the program last said it is busy.
    void resetRecorderLink();

    const QString& sendCommandText() const { return m_sendCommand; }
    const QString& recCommandText() const { return m_recCommand; }

private:
    void setSendCommand(const QString& text);
    void receive(const QString& text);
    bool launchRecorder();
    bool waitForOpen();
    bool sendFormat(int sampleRate, int channels, int bits);
    bool fail(const QString& what);

    ProcessLauncher& m_launcher;
    const Clock& m_clock;
    EventPump& m_pump;
    HistoryLog& m_history;
    const RecordingSettings& m_settings;
    QString m_programFolder;
    QString m_serverName;
    RecorderWireSocket m_socket;
    QString m_sendCommand;
    QString m_recCommand;
};

} // namespace quillan
