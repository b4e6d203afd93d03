/*
 * Checks and performs edits on a macro's fixed array of steps. A slot holds a step unless its
 * signal is the terminator, and the steps in use sit at the front. Inserting shifts the later
 * steps back; deleting pulls them forward. The file also copies the start and end system macros
 * between tables and picks a caution for internal-control steps.
 */
#include "macro_editing.h"

#include "macro_store.h"
#include "step_choice.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace quillan {
namespace {

constexpr int kLastSlot = kMacroStepCount - 1;
constexpr int kTemporaryFileMethod = 0;
constexpr int kLastConversionCode = 10099;

bool HoldsStep(const Macro& macro, int slot)
{
    return macro.steps[static_cast<std::size_t>(slot)].signal != signal_code::kTerminator;
}

} // namespace

InsertRefusal CheckInsertion(const Macro& macro, int slot, const StepChoice& choice, int intervalMs)
{
    if (!ChoiceFitsDevice(choice)) {
        return InsertRefusal::DeviceLacksSignal;
    }
    if (intervalMs < kShortestStepInterval || intervalMs > kLongestStepInterval) {
        return InsertRefusal::IntervalOutOfRange;
    }
    // Because steps are packed from the front, a step in the last slot means every slot is used.
    // Full is reported before a bad slot.
    if (HoldsStep(macro, kLastSlot)) {
        return InsertRefusal::MacroFull;
    }
    // A new step may go into the first free slot but no further: with steps in slots 0..2, slot 3
    // is accepted and slot 4 refused.
    if (slot < 0 || slot > kLastSlot || (slot > 0 && !HoldsStep(macro, slot - 1))) {
        return InsertRefusal::BeyondTheEnd;
    }
    return InsertRefusal::None;
}

void InsertStep(Macro& macro, int slot, MacroStep step)
{
    assert(slot >= 0 && slot <= kLastSlot && !HoldsStep(macro, kLastSlot));
    const auto at = macro.steps.begin() + slot;
    // The last slot is free by the precondition, so shifting from the slot one place back drops
    // only that empty step.
    std::move_backward(at, macro.steps.end() - 1, macro.steps.end());
    *at = std::move(step);
}

bool DeleteStep(Macro& macro, int slot)
{
    if (slot < 0 || slot > kLastSlot || !HoldsStep(macro, slot)) {
        return false;
    }
    std::move(macro.steps.begin() + slot + 1, macro.steps.end(), macro.steps.begin() + slot);
    // The slot freed at the end is reset to a default step.
    macro.steps.back() = MacroStep{};
    return true;
}

void CopySystemMacros(MacroTables& tables, int from, int to)
{
    for (const MacroKind kind : {MacroKind::Start, MacroKind::End}) {
        tables.macro(to, kind) = tables.macro(from, kind);
    }
}

StepCaution CautionFor(const MacroStep& step, int recordMethod)
{
    if (step.device != device_code::kInternalControl) {
        return StepCaution::None;
    }
    if (step.signal == signal_code::kRecordingEnd && recordMethod == kTemporaryFileMethod) {
        return StepCaution::SlowRecordingEnd;
    }
    // Every code from kFs44Fast up to 10099 counts as a conversion setting.
    if (step.signal >= signal_code::kFs44Fast && step.signal <= kLastConversionCode) {
        return StepCaution::ConversionAfterStart;
    }
    return StepCaution::None;
}

} // namespace quillan
