#pragma once

#include "core/conversion_choices.h"
#include "core/recording_control.h"

namespace quillan {

// The conversion options and output kind that internal steps set. Records nothing itself:
// it stands where no recorder is attached.
class ConversionOptions : public RecordingControl
{
public:
    bool recordingInProgress() const override { return false; }
    void resetConversionOptions() override;
    void runInternalStep(int signal) override;

    const ConversionChoices& choices() const { return m_choices; }

private:
    ConversionChoices m_choices;
};

} // namespace quillan
