#pragma once

#include <QByteArray>

#include <utility>

namespace quillan {

class UnitLink;

// What one tick of the learning window's sequences came to.
enum class LearningTick
{
    Next,           // go on at the next tick
    UnitFaulty,     // CD stayed off after the wake-up: the unit is not ready; the sequence is over
    PortFailed,     // the port failed (the link keeps the failure); the sequence is over
    ReadyToReceive, // learning: the unit is armed, the signal may be awaited now
    SignalSent,     // test: the learned signal went out (whatever the unit answered)
    Finished,       // test: closed; the sequence is over
};

// Learning, one action per 50 ms tick: RTS off, wake, RTS on, RTS off and the CD check, r,
// RTS on, RTS off, A; the tick after that says the signal may be awaited
// (UnitLink::learningReceive).
class LearningStepper
{
public:
    static constexpr int kTickMs = 50;

    explicit LearningStepper(UnitLink& link) : m_link(link) {}

    LearningTick tick();
    int state() const { return m_state; }

private:
    UnitLink& m_link;
    int m_state = 0;
};

// A test transmission of a learned signal, one action per 50 ms tick: the arming for
// transmitting with its CD check, both buffers discarded and the signal sent, then RTS off,
// a, RTS on, and the close.
class TestTransmissionStepper
{
public:
    static constexpr int kTickMs = 50;

    TestTransmissionStepper(UnitLink& link, QByteArray signal) : m_link(link), m_signal(std::move(signal)) {}

    LearningTick tick();
    int state() const { return m_state; }

private:
    UnitLink& m_link;
    QByteArray m_signal;
    int m_state = 0;
};

} // namespace quillan
