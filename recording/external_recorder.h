#pragma once

#include <QString>

#include <functional>

namespace quillan {

// The outside recorder program of record method 1, which writes the WAVE file itself.
class ExternalRecorder
{
public:
    virtual ~ExternalRecorder() = default;

    // Starts the recorder and has it record into the file that `filePath` names once the
    // format is agreed. False when any step was not confirmed.
    virtual bool start(int sampleRate, int channels, int bits, const std::function<QString()>& filePath) = 0;
    // Asks the recorder to end the recording; a stop it does not confirm goes to the history.
    virtual void stop() = 0;
    // The recorder last said it is still recording: no new recording may start, and the end of
    // the program warns about it.
    virtual bool busy() const = 0;
};

} // namespace quillan
