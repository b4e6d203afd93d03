/*
 * Builds the unit's fixed action sequences as constant arrays and hands them out as spans over
 * static storage, so callers can step through them one action per tick without copying. Both
 * arming sequences share one nine-step pattern that differs only in the mode byte, and the resend
 * re-arm reuses the transmit arming.
 */
#include "unit_sequences.h"

#include <array>

namespace quillan {

namespace {

using Action = UnitStep::Action;

constexpr UnitStep kRtsOff{Action::RtsOff};
constexpr UnitStep kRtsOn{Action::RtsOn};
constexpr UnitStep kWakeStep{Action::Wake};

constexpr UnitStep Command(std::uint8_t byte)
{
    return {Action::CommandByte, byte};
}

constexpr std::array<UnitStep, 9> Arming(std::uint8_t modeByte)
{
    return {kRtsOff, kWakeStep,         kRtsOn, kRtsOff, Command(unit_command::kArm), kRtsOn,
            kRtsOff, Command(modeByte), kRtsOn};
}

constexpr std::array kArmTransmit = Arming(unit_command::kTransmit);
constexpr std::array kArmLearn = Arming(unit_command::kLearn);
// Only the probe byte has discardInputFirst set, so the reply read afterwards holds nothing
// received before the probe.
constexpr std::array kProbe{
    kRtsOff, kWakeStep, kRtsOn, kRtsOff, UnitStep{Action::CommandByte, unit_command::kProbe, true}, kRtsOn};
constexpr std::array kTestClosing{kRtsOff, Command(unit_command::kCloseTest), kRtsOn};

// These tie the header's step indices to the arrays: if a sequence is edited so that index 3 is no
// longer RTS off, or index 4 no longer the probe byte, the build stops.
static_assert(kArmTransmit[kArmingUnitCheckStep].action == Action::RtsOff);
static_assert(kProbe[kProbeByteStep].byte == unit_command::kProbe);

} // namespace

std::span<const UnitStep> ArmingSequence(ArmMode mode)
{
    return mode == ArmMode::Transmit ? std::span<const UnitStep>(kArmTransmit) : std::span<const UnitStep>(kArmLearn);
}

std::span<const UnitStep> ProbeSequence()
{
    return kProbe;
}

std::span<const UnitStep> TestClosingSequence()
{
    return kTestClosing;
}

std::span<const UnitStep> ResendReArmSequence()
{
    // The same actions as arming for transmitting; the discarding is the caller's per tick.
    return kArmTransmit;
}

} // namespace quillan
