#pragma once

#include <QString>

#include <functional>

namespace quillan {

class AudioRecorder;

// What the record program does with each text quillan sends: the format and the file name set
// up one recording, "Start" begins it, "Stop" saves it and ends the program's work. Every
// command is answered with the command and ":OK", with ":BUSY" while recording, or with
// "Error=" and what went wrong.
class RecorderSession
{
public:
    enum class State
    {
        Ready,
        Recording,
        Finished,
    };

    // Gives the recorder for one recording; its temporary file lies in `temporaryFolder`, the
    // folder of the target file, so that saving is a rename.
    using RecorderFor = std::function<AudioRecorder&(const QString& temporaryFolder)>;

    explicit RecorderSession(RecorderFor recorderFor);

    QString answer(const QString& command);
    // The client went away: a recording in progress is stopped and saved all the same.
    void clientGone();

    State state() const { return m_state; }
    const QString& fileName() const { return m_fileName; }

private:
    QString setUp(const QString& command);
    QString start();
    // The first error text of stopping, saving and closing; empty when the file was saved.
    QString finishRecording();

    RecorderFor m_recorderFor;
    AudioRecorder* m_recorder = nullptr;
    State m_state = State::Ready;
    int m_sampleRate = 44100;
    int m_channels = 2;
    int m_bits = 16;
    QString m_fileName;
};

} // namespace quillan
