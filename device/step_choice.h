#pragma once

#include <optional>

namespace quillan {

struct MacroStep;

// What the macro editor's input lists choose for a step: an infrared signal of a device from the
// device and signal lists, or an internal-control item with its output kind. Entries are rows
// of DeviceList, SignalList, InternalControlList and OutputKindList.
struct StepChoice
{
    bool external = true;
    int deviceEntry = 0;
    int signalEntry = 0;
    int internalEntry = 0;
    int kindEntry = 0;
};

struct StepCodes
{
    int device = 0;
    int signal = 0;
};

// Whether the chosen device has the chosen signal: a preset TV or VTR only its keys, a learned
// remote every signal and channel code. An internal-control choice always fits.
bool ChoiceFitsDevice(const StepChoice& choice);
// The device and signal codes a step of this choice stores; nothing for an entry no list holds.
std::optional<StepCodes> ChosenCodes(const StepChoice& choice);

// The list entries that show a stored step again. A list whose entry the step's codes do not
// name (a code only a damaged file holds) keeps its selection: its entry stays empty.
struct ClippedChoice
{
    bool external = true;
    std::optional<int> deviceEntry;
    std::optional<int> signalEntry;
    std::optional<int> internalEntry;
    std::optional<int> kindEntry;
};

// Nothing for the terminator, which holds no step to take back.
std::optional<ClippedChoice> ClipStep(const MacroStep& step);

} // namespace quillan
