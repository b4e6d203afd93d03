/*
 * Converts between a macro step's device and signal codes and the editor's row choices. ClipStep
 * maps stored codes to rows, ChosenCodes maps rows back to codes, and ChoiceFitsDevice checks a
 * signal against the section its device row lies in. The row numbers here must follow the layout
 * of the lists in signal_catalogue.
 */
#include "step_choice.h"

#include "macro_store.h"
#include "signal_catalogue.h"

#include "core/recording_formats.h"

namespace quillan {
namespace {

// Internal-control list rows after REC END and the 24 formats.
// Device list rows: the 17 preset TVs, then the 27 preset VTRs, then the learned remotes.
constexpr int kFirstVtrEntry = 17;
// 44 = 17 TVs + 27 VTRs, the sizes of the preset tables in the catalogue.
constexpr int kFirstRemoteEntry = 44;
constexpr int kFirstFormatEntry = 1;
// The four Fs44 rows follow the formats, then DeEmphasis, then Normalize, matching
// kConversionEntries' order.
constexpr int kFs44FastEntry = kFirstFormatEntry + kRecordingFormatCount;
constexpr int kDeEmphasisEntry = kFs44FastEntry + 4;
constexpr int kNormalizeEntry = kDeEmphasisEntry + 1;
// A kind row is the kind code minus 2, so kind code 3 lands on row 1.
constexpr int kFirstKindCode = 2;

// Inverse of SignalListCode: signals 1..40 give rows 0..39, and the channel codes give rows
// 40..43.
std::optional<int> SignalEntry(int signal)
{
    if (signal >= 1 && signal <= kSignalCount) {
        return signal - 1;
    }
    if (signal >= signal_code::kChannelDirect && signal <= signal_code::kChannelHundreds) {
        return kSignalCount + signal - signal_code::kChannelDirect;
    }
    return std::nullopt;
}

std::optional<int> FormatEntry(int format)
{
    const auto formats = RecordingFormats();
    for (std::size_t index = 0; index < formats.size(); ++index) {
        if (formats[index].format == format) {
            return kFirstFormatEntry + static_cast<int>(index);
        }
    }
    return std::nullopt;
}

ClippedChoice ClipInternalStep(int signal)
{
    ClippedChoice clipped;
    clipped.external = false;
    // Fixed codes are matched first; any other code is read as a recording start. Example: 312
    // gives format 12's row and kind row 1. An unknown format leaves internalEntry empty, and an
    // unknown kind leaves kindEntry as ClippedChoice sets it.
    if (signal == signal_code::kRecordingEnd) {
        clipped.internalEntry = 0;
    } else if (signal >= signal_code::kFs44Fast && signal <= signal_code::kFs44VeryHigh) {
        clipped.internalEntry = kFs44FastEntry + signal - signal_code::kFs44Fast;
    } else if (signal == signal_code::kDeEmphasis) {
        clipped.internalEntry = kDeEmphasisEntry;
    } else if (signal == signal_code::kNormalize) {
        clipped.internalEntry = kNormalizeEntry;
    } else {
        clipped.internalEntry = FormatEntry(signal % 100);
        if (OutputKindFromCode(signal / 100)) {
            clipped.kindEntry = signal / 100 - kFirstKindCode;
        }
    }
    return clipped;
}

} // namespace

bool ChoiceFitsDevice(const StepChoice& choice)
{
    if (!choice.external) {
        return true;
    }
    // A device or signal row outside the lists makes the choice unfit.
    const std::optional<int> signal = SignalListCode(choice.signalEntry);
    if (!DeviceListCode(choice.deviceEntry) || !signal) {
        return false;
    }
    // By the list's sections: every VTR listed takes the VTR keys, even one the unit's own
    // set lacks.
    if (choice.deviceEntry < kFirstVtrEntry) {
        return PresetTvAccepts(*signal);
    }
    if (choice.deviceEntry < kFirstRemoteEntry) {
        return PresetVtrAccepts(*signal);
    }
    return true;
}

std::optional<StepCodes> ChosenCodes(const StepChoice& choice)
{
    if (!choice.external) {
        const std::optional<int> signal = InternalCode(choice.internalEntry, choice.kindEntry);
        if (!signal) {
            return std::nullopt;
        }
        return StepCodes{device_code::kInternalControl, *signal};
    }
    const std::optional<int> device = DeviceListCode(choice.deviceEntry);
    const std::optional<int> signal = SignalListCode(choice.signalEntry);
    if (!device || !signal) {
        return std::nullopt;
    }
    return StepCodes{*device, *signal};
}

std::optional<ClippedChoice> ClipStep(const MacroStep& step)
{
    // The terminator has no choice. Codes at or above REC END are internal whatever the step's
    // device field holds. External steps get the device row from DeviceListEntry (an unknown code
    // gives row 0) and a signal row that may be empty.
    if (step.signal == signal_code::kTerminator) {
        return std::nullopt;
    }
    if (step.signal >= signal_code::kRecordingEnd) {
        return ClipInternalStep(step.signal);
    }
    ClippedChoice clipped;
    clipped.deviceEntry = DeviceListEntry(step.device);
    clipped.signalEntry = SignalEntry(step.signal);
    return clipped;
}

} // namespace quillan
