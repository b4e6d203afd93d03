/*
 * Steps the learning window's unit sequences one action per tick. LearningStepper arms the unit
 * for learning and then keeps reporting it ready. TestTransmissionStepper arms for transmitting,
 * sends the signal, runs the closing steps and then finishes. Both run their arming through
 * ArmingTick with its carrier check.
 */
#include "learning_steppers.h"

#include "unit_protocol.h"
#include "unit_sequences.h"

namespace quillan {
namespace {

constexpr int kArmingLength = 9;      // the actions of ArmingSequence
constexpr int kLearnReceiveState = 8; // after A; the arming's last RTS on is the receive's own
constexpr int kTestSendState = kArmingLength;
constexpr int kTestClosingLength = 3;
// Example: the arming is states 0..8, the send is state 9, the closing steps are states 10..12,
// and state 13 and later give Finished.
constexpr int kTestFinishState = kTestSendState + 1 + kTestClosingLength;

// One action of the arming, with the unit check after the wake-up.
LearningTick ArmingTick(UnitLink& link, ArmMode mode, int state)
{
    if (!link.runStep(ArmingSequence(mode)[static_cast<std::size_t>(state)])) {
        return LearningTick::PortFailed;
    }
    if (state == static_cast<int>(kArmingUnitCheckStep) && !link.carrierDetect()) {
        // CD off after a port error counts as a port failure, not a faulty unit.
        return link.portFailure() ? LearningTick::PortFailed : LearningTick::UnitFaulty;
    }
    return LearningTick::Next;
}

} // namespace

LearningTick LearningStepper::tick()
{
    if (m_state >= kLearnReceiveState) {
        return LearningTick::ReadyToReceive;
    }
    // The state advances only here, so from state 8 on every tick returns ReadyToReceive without
    // touching the link.
    return ArmingTick(m_link, ArmMode::Learn, m_state++);
}

LearningTick TestTransmissionStepper::tick()
{
    const int state = m_state++;
    if (state < kArmingLength) {
        return ArmingTick(m_link, ArmMode::Transmit, state);
    }
    if (state == kTestSendState) {
        if (!m_link.discardBuffers() || m_link.SendLearnedSignal(m_signal) == SendOutcome::PortFailed) {
            return LearningTick::PortFailed;
        }
        return LearningTick::SignalSent;
    }
    if (state < kTestFinishState) {
        const UnitStep& step = TestClosingSequence()[static_cast<std::size_t>(state - kTestSendState - 1)];
        return m_link.runStep(step) ? LearningTick::Next : LearningTick::PortFailed;
    }
    return LearningTick::Finished;
}

} // namespace quillan
