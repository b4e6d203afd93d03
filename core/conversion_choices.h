#pragma once

#include "recording_formats.h"

#include <QString>

namespace quillan {

// Sample-rate conversion of a recording to 44.1 kHz, from fastest to best; None leaves the rate.
enum class Fs44Mode
{
    Fast,
    Normal,
    High,
    VeryHigh,
    None
};

// "0" … "3", and "9" for None: the form the converter's command line carries.
QString Fs44ModeText(Fs44Mode mode);
// "1" or "0": how the command line carries de-emphasis and normalisation.
QString SwitchText(bool on);

// What the next recording is converted to, as the internal steps of a macro choose it.
struct ConversionChoices
{
    Fs44Mode fs44Mode = Fs44Mode::None;
    bool deEmphasis = false;
    bool normalize = false;
    OutputKind outputKind = OutputKind::Wave;

    // No conversion; the output kind stays as the last start step left it.
    void resetOptions();
    // An option step sets its option, a recording start its output kind (when the kind is
    // known); any other code changes nothing.
    void apply(int signal);

    friend bool operator==(const ConversionChoices&, const ConversionChoices&) = default;
};

} // namespace quillan
