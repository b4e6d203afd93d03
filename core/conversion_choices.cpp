/*
 * Turns conversion choices into the converter's command-line text, and folds the signal codes of
 * macro steps into a ConversionChoices record.
 */
#include "conversion_choices.h"

#include "macro_codes.h"

namespace quillan {

QString Fs44ModeText(Fs44Mode mode)
{
    // None is the last enumerator, after the four modes, but the command line wants "9" for it.
    return mode == Fs44Mode::None ? QStringLiteral("9") : QString::number(static_cast<int>(mode));
}

QString SwitchText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

void ConversionChoices::resetOptions()
{
    fs44Mode = Fs44Mode::None;
    deEmphasis = false;
    normalize = false;
}

void ConversionChoices::apply(int signal)
{
    if (signal >= signal_code::kFs44Fast && signal <= signal_code::kFs44VeryHigh) {
        // The four Fs44 codes are consecutive and follow the enum order, so 10002 minus 10000
        // gives 2, which is High.
        fs44Mode = static_cast<Fs44Mode>(signal - signal_code::kFs44Fast);
    } else if (signal == signal_code::kDeEmphasis) {
        deEmphasis = true;
    } else if (signal == signal_code::kNormalize) {
        normalize = true;
    } else if (signal >= signal_code::kFirstRecordingStart && signal <= signal_code::kLastRecordingStart) {
        // A start code is kind × 100 + format, and integer division drops the format: 305 passes
        // 3. When that kind is unknown, outputKind keeps its value.
        if (const std::optional<OutputKind> kind = OutputKindFromCode(signal / 100)) {
            outputKind = *kind;
        }
    }
}

} // namespace quillan
