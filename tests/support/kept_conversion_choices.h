#pragma once

#include "core/conversion_choices.h"
#include "core/recording_control.h"

namespace quillan::test {

// Keeps the conversion choices that a macro's internal steps make and records nothing, for
// tests of the executor that look at the choices alone.
class KeptConversionChoices final : public RecordingControl
{
public:
    bool recordingInProgress() const override { return false; }
    void resetConversionOptions() override { m_choices.resetOptions(); }
    // The output kind follows a recording start whether or not a recording begins.
    void runInternalStep(int signal) override { m_choices.apply(signal); }

    const ConversionChoices& choices() const { return m_choices; }

private:
    ConversionChoices m_choices;
};

} // namespace quillan::test
