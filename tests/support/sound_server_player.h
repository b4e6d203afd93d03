#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <optional>

namespace quillan::test {

// Plays a sine tone into the test sound server's default output, which its default input hears.
class SoundServerPlayer
{
public:
    SoundServerPlayer();
    ~SoundServerPlayer();

    // Starts a tone of `seconds` at `hertz` and returns once the server is playing it. Answers
    // what went wrong otherwise.
    std::optional<QString> start(double seconds, int hertz = 1000);
    // Waits for the tone to end.
    bool waitUntilDone();

private:
    QTemporaryDir m_folder;
    QProcess m_player;
};

// Number of clients' streams recording from the test sound server right now.
int SoundServerRecordingStreams();

} // namespace quillan::test
