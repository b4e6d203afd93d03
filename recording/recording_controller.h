#pragma once

#include "core/recording_control.h"

#include <QString>

namespace quillan {

class AudioRecorder;
class Clock;
class DataFolder;
class ExternalRecorder;
class FreeSpaceProvider;
class HistoryLog;
class ProcessLauncher;
class Prompter;
class Schedule;
struct RecordingSettings;

// What records and what the finished recording is handed to.
struct RecordingDevices
{
    AudioRecorder& audio;
    ExternalRecorder& external;
    ProcessLauncher& launcher;
    const FreeSpaceProvider& freeSpace;
};

// Starts and finishes recordings for the macros' internal steps, the free-space watch and the
// end of the program, and hands each finished recording to the converter. One recording at a
// time: the settings' currentWaveName is set while it runs and cleared by whoever finishes it.
class RecordingController final : public RecordingControl
{
public:
    // `dataFolder` stands in for every folder that cannot be used; the converter is started from
    // `programFolder`, the folder of the running program.
    RecordingController(RecordingSettings& settings, const Schedule& schedule, HistoryLog& history, const Clock& clock,
                        Prompter& prompter, DataFolder& dataFolder, RecordingDevices devices, QString programFolder);

    bool recordingInProgress() const override;
    void resetConversionOptions() override;
    // 200 finishes the recording in progress; a start (kind × 100 + format) or an option step
    // acts only while nothing is recorded; any other code does nothing.
    void runInternalStep(int signal) override;

    // Records in the given format into the file currentWaveName names, the way the settings
    // choose. Every failure is shown and logged; a device left open by a failed start is closed.
    bool startRecording(int sampleRate, int channels, int bits);
    // Stops and saves the recording in progress and starts the converter on it, without waiting.
    // Leaves currentWaveName as it is: the caller clears it.
    void finishRecording();
    // The free-space timer: a recording whose drive runs out of room is finished and logged.
    void watchFreeSpace();
    // At the end of the program nothing may stay open.
    void finishAtShutdown();
    // The outside recorder has not confirmed the end of its last recording.
    bool outsideRecorderBusy() const;

private:
    void startStep(int signal);
    void stopAndClear();
    bool recordHere();
    // False when there is no WAVE file to convert.
    bool saveHere();
    void startConverter();
    void fail(const QString& title, const QString& text);

    RecordingSettings& m_settings;
    const Schedule& m_schedule;
    HistoryLog& m_history;
    const Clock& m_clock;
    Prompter& m_prompter;
    DataFolder& m_dataFolder;
    RecordingDevices m_devices;
    QString m_programFolder;
};

} // namespace quillan
