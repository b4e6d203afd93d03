#pragma once

#include "core/schedule.h"

namespace quillan {

class MacroTables;
struct Macro;
struct MacroStep;
struct StepChoice;

inline constexpr int kShortestStepInterval = 250;  // milliseconds
inline constexpr int kLongestStepInterval = 65000; // milliseconds

// Why a step may not be inserted, in the order the editor checks.
enum class InsertRefusal
{
    None,
    DeviceLacksSignal, // a preset TV or VTR without that key
    IntervalOutOfRange,
    MacroFull,    // the last slot holds a step
    BeyondTheEnd, // the slot lies past the terminator
};

InsertRefusal CheckInsertion(const Macro& macro, int slot, const StepChoice& choice, int intervalMs);

// Puts the step at `slot`, the steps from there on one slot later. Only after CheckInsertion
// found nothing against it, so the last slot, which falls off, is empty.
void InsertStep(Macro& macro, int slot, MacroStep step);
// Takes out the step at `slot`, the later ones one slot earlier, the last slot emptied. False,
// changing nothing, when the slot holds no step.
bool DeleteStep(Macro& macro, int slot);
// Both macros of `from`, every slot and both descriptions, over those of `to`.
void CopySystemMacros(MacroTables& tables, int from, int to);

// What the user should know about a new internal step before relying on it.
enum class StepCaution
{
    None,
    // Stopping a recording held in a temporary file takes long and holds the macro meanwhile.
    SlowRecordingEnd,
    // A conversion chosen after the recording started no longer applies to it.
    ConversionAfterStart,
};

StepCaution CautionFor(const MacroStep& step, int recordMethod);

} // namespace quillan
