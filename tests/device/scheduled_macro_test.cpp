// A reservation fires on the scheduler's clock, and its macros drive the simulated unit.
#include "device/macro_store.h"
#include "scheduled_macros.h"
#include "support/kept_conversion_choices.h"
#include "unit_link_fixture.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

// Takes the schedule, link, simulated unit, clock and pump from the unit link fixture unchanged.
class ScheduledMacroTest : public test::UnitLinkTest
{
};

TEST_F(ScheduledMacroTest, StartAndEndMacrosSendTheirSignalsInOrder)
{
    MacroTables macros(schedule.systemMax());
    LearnedRemote& tuner = macros.learnedSignals[2];
    for (int number : {4, 10, 40}) {
        // Each of signals 4, 10 and 40 gets a distinct one-byte body followed by kEndMark.
        tuner.setSignal(number, QByteArray(1, static_cast<char>(number)) + kEndMark);
    }
    // Start: power on the TV preset, then channel 40 digit by digit; end: power off.
    Macro& start = macros.macro(0, MacroKind::Start);
    start.steps[0] = {0, 40, 500, QStringLiteral("TV電源")};
    start.steps[1] = {302, 102, 300, QStringLiteral("十の位")};
    start.steps[2] = {302, 101, 300, QStringLiteral("一の位")};
    macros.macro(0, MacroKind::End).steps[0] = {302, 40, 300, QStringLiteral("電源")};

    // Channel 40 makes the tens step send signal 4 and the ones step signal 10, the "Ch10 / 0"
    // key, matching the third and fourth lines sent.
    test::DailyReservation(schedule).channel = 40;

    test::KeptConversionChoices recording;
    test::ScheduledMacros scheduler(schedule, macros, link, prompter, history, recording, clock, pump);

    // One second before the start time, a tick must fire nothing.
    clock.set(TimeCode{20240108205959});
    scheduler.tick();
    EXPECT_TRUE(unit.transmitted().empty());

    // The runner is synchronous, so all four start signals have gone out by the time tick returns.
    clock.set(TimeCode{20240108210000});
    scheduler.tick();
    ASSERT_EQ(schedule.at(0, 1).running, 1);
    QStringList sent;
    for (const TransmittedSignal& signal : unit.transmitted()) {
        sent.append(signal.text());
    }
    EXPECT_EQ(sent, (QStringList{QStringLiteral("learned 4 0C 00 40 00"), QStringLiteral("preset 0 0"),
                                 QStringLiteral("learned 4 04 00 40 00"), QStringLiteral("learned 4 0A 00 40 00")}));

    // At the end time the end macro sends signal 40, the run ends, and remaining drops from 2 to
    // 1.
    clock.set(TimeCode{20240108210100});
    scheduler.tick();
    EXPECT_EQ(schedule.at(0, 1).running, 0);
    EXPECT_EQ(schedule.at(0, 1).remaining, 1);
    ASSERT_EQ(unit.transmitted().size(), 6u);
    EXPECT_EQ(unit.transmitted()[5].text(), QStringLiteral("learned 4 28 00 40 00"));
    EXPECT_TRUE(unit.protocolFaults().isEmpty()) << unit.protocolFaults().join(u'\n').toStdString();
    EXPECT_TRUE(schedule.historyLines[0].startsWith(QStringLiteral("終了 24-01-08 月 21:01     40  ")));
}

} // namespace
} // namespace quillan
