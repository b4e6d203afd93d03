// The learning window's two unit sequences, and the simulated unit's own key presses.
#include "device/learning_steppers.h"

#include "device/macro_store.h"
#include "unit_link_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillan {
namespace {

// The UnitLinkTest base supplies the simulated unit, the link, the event pump and the prompter
// used below.
class LearningSteppersTest : public test::UnitLinkTest
{
protected:
    // The ticks' outcomes until one that ends the stepper's part of the sequence.
    template <typename Stepper> std::vector<LearningTick> runUntilDone(Stepper& stepper)
    {
        std::vector<LearningTick> ticks;
        // Next and SignalSent mean the sequence goes on, and any other outcome ends it. The
        // 20-tick guard bounds a stepper that never ends, which then shows up as a wrong tick
        // count.
        for (int guard = 0; guard < 20; ++guard) {
            ticks.push_back(stepper.tick());
            if (ticks.back() != LearningTick::Next && ticks.back() != LearningTick::SignalSent) {
                break;
            }
        }
        return ticks;
    }

    // Only the trace lines for bytes written to the unit.
    QStringList writes() const { return unit.trace().filter(QStringLiteral("write ")); }
};

TEST_F(LearningSteppersTest, LearningArmsTheUnitAndThenReceivesTheKeyPressed)
{
    LearningStepper stepper(link);
    const std::vector<LearningTick> ticks = runUntilDone(stepper);
    ASSERT_EQ(ticks.size(), 9u);
    EXPECT_EQ(ticks.back(), LearningTick::ReadyToReceive);
    EXPECT_EQ(writes(),
              (QStringList{QStringLiteral("write 01"), QStringLiteral("write 72"), QStringLiteral("write 41")}));

    const QByteArray pressed = test::LearnedSignal(90);
    int rounds = 0;
    // The key is pressed on the third pump round. learningReceive must keep waiting through the
    // earlier rounds, and its callback returning false never cancels the wait.
    pump.setOnEvents([&] {
        if (++rounds == 3) {
            EXPECT_TRUE(unit.pressRemoteKey(pressed));
        }
    });
    EXPECT_EQ(link.learningReceive([] { return false; }), pressed);
    EXPECT_TRUE(unit.protocolFaults().isEmpty()) << unit.protocolFaults().join(u'\n').toStdString();
}

TEST_F(LearningSteppersTest, UnitThatNeverRaisesCdIsFaultyAndNotArmed)
{
    // With this wake delay the unit never raises CD. Each stepper ends after four ticks with only
    // its wake byte written, and nothing is transmitted.
    unit.setWakeDelay(-1);
    LearningStepper learning(link);
    std::vector<LearningTick> ticks = runUntilDone(learning);
    EXPECT_EQ(ticks.size(), 4u);
    EXPECT_EQ(ticks.back(), LearningTick::UnitFaulty);

    TestTransmissionStepper test(link, test::LearnedSignal(10));
    ticks = runUntilDone(test);
    EXPECT_EQ(ticks.size(), 4u);
    EXPECT_EQ(ticks.back(), LearningTick::UnitFaulty);
    EXPECT_EQ(writes(), (QStringList{QStringLiteral("write 01"), QStringLiteral("write 01")}));
    EXPECT_TRUE(unit.transmitted().empty());
}

TEST_F(LearningSteppersTest, TestTransmissionSendsTheSignalAndClosesTheTest)
{
    const QByteArray signal = test::LearnedSignal(100); // two blocks
    TestTransmissionStepper stepper(link, signal);
    const std::vector<LearningTick> ticks = runUntilDone(stepper);
    // The signal goes out on the tenth tick. The sequence then closes the test transmission, beeps
    // once and leaves RTS on.
    ASSERT_EQ(ticks.size(), 14u);
    EXPECT_EQ(ticks[9], LearningTick::SignalSent);
    EXPECT_EQ(ticks.back(), LearningTick::Finished);
    ASSERT_EQ(unit.transmitted().size(), 1u);
    EXPECT_EQ(unit.transmitted().front().bytes, signal);
    EXPECT_EQ(unit.closedTestTransmissions(), 1);
    EXPECT_EQ(prompter.beeps(), 1);
    EXPECT_TRUE(unit.rts());
    EXPECT_TRUE(unit.protocolFaults().isEmpty()) << unit.protocolFaults().join(u'\n').toStdString();
}

TEST_F(LearningSteppersTest, PortFailureEndsEitherSequenceAndStaysInTheLink)
{
    // The first write succeeds and the next fails with the given number. The failure stays in the
    // link until takePortFailure hands it over.
    unit.failWrites(1, 8015); // the wake byte goes out, "r" fails
    LearningStepper learning(link);
    std::vector<LearningTick> ticks = runUntilDone(learning);
    EXPECT_EQ(ticks.back(), LearningTick::PortFailed);
    ASSERT_TRUE(link.portFailure());
    EXPECT_EQ(link.takePortFailure()->number, 8015);

    // The link was emptied by takePortFailure above, so the failure read below is the one from
    // this run's first discard. It is read without being taken, so it stays in the link.
    unit.failOperations(TessaroSimulator::Operation::Discard, 0, 24);
    TestTransmissionStepper test(link, test::LearnedSignal(10));
    ticks = runUntilDone(test);
    EXPECT_EQ(ticks.size(), 10u);
    EXPECT_EQ(ticks.back(), LearningTick::PortFailed);
    ASSERT_TRUE(link.portFailure());
    EXPECT_EQ(link.portFailure()->number, 24);
    EXPECT_TRUE(unit.transmitted().empty());
}

TEST_F(LearningSteppersTest, SimulatedUnitPressesItsOwnKeysForADemonstration)
{
    // The simulator presses a key by itself once armed. Two rounds must give two different
    // signals, each ending in the end mark.
    unit.setDemonstrationKeyPress(5);
    std::vector<QByteArray> learned;
    for (int round = 0; round < 2; ++round) {
        LearningStepper stepper(link);
        ASSERT_EQ(runUntilDone(stepper).back(), LearningTick::ReadyToReceive);
        learned.push_back(link.learningReceive([] { return false; }));
        EXPECT_TRUE(HasEndMark(learned.back()));
    }
    EXPECT_NE(learned[0], learned[1]);
    // Not armed for learning, it presses nothing.
    EXPECT_TRUE(unit.readAll().isEmpty());
    EXPECT_TRUE(unit.protocolFaults().isEmpty()) << unit.protocolFaults().join(u'\n').toStdString();
}

} // namespace
} // namespace quillan
