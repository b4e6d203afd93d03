#pragma once

namespace quillan {

// What a macro's internal-control steps reach: the PC's own recording and the options of the
// conversion that follows it.
class RecordingControl
{
public:
    virtual ~RecordingControl() = default;

    virtual bool recordingInProgress() const = 0;
    // Every macro run starts from no conversion, unless a recording is still going on.
    virtual void resetConversionOptions() = 0;
    // 200 stops the recording, kind × 100 + format starts one, 10000.. set conversion options.
    virtual void runInternalStep(int signal) = 0;
};

} // namespace quillan
