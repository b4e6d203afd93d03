#pragma once

#include <QByteArray>

#include <cstdint>
#include <span>

namespace quillan {

// The bytes the unit takes as commands; each goes out alone at 9600 bit/s.
namespace unit_command {
inline constexpr std::uint8_t kWake = 0x01;
inline constexpr std::uint8_t kProbe = 0x40;     // answered "OK"
inline constexpr std::uint8_t kArm = 0x72;       // r
inline constexpr std::uint8_t kTransmit = 0x51;  // Q: arm for transmitting, or a learned signal follows
inline constexpr std::uint8_t kLearn = 0x41;     // A: arm for learning
inline constexpr std::uint8_t kPreset = 0x31;    // 1: a preset code follows
inline constexpr std::uint8_t kCloseTest = 0x61; // a: closes a test transmission
} // namespace unit_command

// Every learned signal ends with this mark; data without it was never learned whole.
inline const QByteArray kEndMark = QByteArrayLiteral("\x00\x40\x00");
// Sent as a learned signal right after arming for transmitting.
inline const QByteArray kInitialisationBlock = QByteArrayLiteral("\x0C\x00\x40\x00");

// One action of a fixed sequence. The sequences run one action per tick of their caller's
// timer, so the unit gets its pauses and the windows stay alive.
struct UnitStep
{
    enum class Action : std::uint8_t
    {
        RtsOff,
        RtsOn,
        Wake,
        CommandByte
    };

    Action action = Action::RtsOff;
    std::uint8_t byte = 0;          // CommandByte
    bool discardInputFirst = false; // the received bytes are dropped just before the byte goes out
};

enum class ArmMode
{
    Transmit,
    Learn
};

// RTS off, wake, RTS on, RTS off, r, RTS on, RTS off, Q or A, RTS on. Callers that check the
// unit require CD on after kArmingUnitCheckStep and stop otherwise.
std::span<const UnitStep> ArmingSequence(ArmMode mode);
inline constexpr std::size_t kArmingUnitCheckStep = 3;

// RTS off, wake, RTS on, RTS off, "@" with the received bytes dropped first, RTS on. The caller
// leaves a second before the last step and reads the reply text after it: exactly "OK" when the
// unit is there.
std::span<const UnitStep> ProbeSequence();
inline constexpr std::size_t kProbeByteStep = 4;

// RTS off, a, RTS on: after a learned signal sent from the learning window.
std::span<const UnitStep> TestClosingSequence();

// RTS off, wake, RTS on, RTS off, r, RTS on, RTS off, Q, RTS on; both buffers are discarded
// before every action. Re-arms the unit before a failed transmission is repeated.
std::span<const UnitStep> ResendReArmSequence();

} // namespace quillan
