#include "core/comment_mailer.h"
#include "device/macro_executor.h"
#include "device/macro_store.h"
#include "support/kept_conversion_choices.h"
#include "unit_link_fixture.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

class RecordingMailer final : public CommentMailer
{
public:
    void SendCommentMail(const QString& comment) override { sent.append(comment); }
    QStringList sent;
};

// A signal learned on remote `remote` at `number`: distinct bytes, so the log shows which went out.
QByteArray LearnedBytes(int remote, int number)
{
    return QByteArray(1, static_cast<char>(remote)) + QByteArray(1, static_cast<char>(number)) +
           QByteArray("\x00\x40\x00", 3);
}

class MacroExecutorTest : public test::UnitLinkTest
{
protected:
    MacroExecutorTest() : macros(schedule.systemMax())
    {
        for (int remote : {0, 19}) {
            for (int number = 1; number <= kSignalCount; ++number) {
                macros.learnedSignals[static_cast<std::size_t>(remote)].setSignal(number, LearnedBytes(remote, number));
            }
        }
        Reservation& r = schedule.at(1, 2);
        r.remaining = 1;
        r.channel = 123;
        r.comment = QStringLiteral("夜のニュース");
        schedule.currentSystem = 1;
        schedule.currentReservation = 2;
        schedule.currentMacroKind = MacroKind::Start;
    }

    void setSteps(std::initializer_list<MacroStep> steps, MacroKind kind = MacroKind::Start)
    {
        Macro& macro = macros.macro(1, kind);
        std::size_t i = 0;
        for (const MacroStep& step : steps) {
            macro.steps[i++] = step;
        }
    }

    // When a tick that sent a signal began, and when it had the unit's answer.
    struct SendTimes
    {
        long long began;
        long long answered;
    };

    // Runs the macro as its window would: one tick per interval, the clock moving meanwhile.
    std::vector<SendTimes> run()
    {
        executor.begin();
        std::vector<SendTimes> sends;
        std::optional<int> interval = MacroExecutor::kFirstTickMs;
        for (int ticks = 0; interval && ticks < 100000; ++ticks) {
            pump.sleep(*interval);
            const std::size_t before = unit.transmitted().size();
            const long long began = pump.elapsedMilliseconds();
            interval = executor.tick();
            if (unit.transmitted().size() != before) {
                sends.push_back({began, pump.elapsedMilliseconds()});
            }
        }
        EXPECT_FALSE(interval) << "the macro never ended";
        return sends;
    }

    std::vector<QByteArray> learnedSent() const
    {
        std::vector<QByteArray> sent;
        for (const TransmittedSignal& signal : unit.transmitted()) {
            if (signal.kind == TransmittedSignal::Kind::Learned) {
                sent.push_back(signal.bytes);
            }
        }
        return sent;
    }

    MacroTables macros;
    test::KeptConversionChoices recording;
    RecordingMailer mailer;
    MacroExecutor executor{schedule, macros, link, prompter, history, recording, mailer};
};

struct ChannelCase
{
    int channel;
    std::vector<int> signalCodes;
    std::vector<int> expectedNumbers;
};

class ChannelDigits : public MacroExecutorTest, public testing::WithParamInterface<ChannelCase>
{
};

TEST_P(ChannelDigits, PickTheLearnedSignals)
{
    const ChannelCase& c = GetParam();
    schedule.at(1, 2).channel = static_cast<std::int16_t>(c.channel);
    std::size_t i = 0;
    for (int code : c.signalCodes) {
        macros.macro(1, MacroKind::Start).steps[i++] = MacroStep{300, static_cast<std::int16_t>(code), 300, {}};
    }
    run();
    std::vector<QByteArray> expected{kInitialisationBlock};
    for (int number : c.expectedNumbers) {
        expected.push_back(LearnedBytes(0, number));
    }
    EXPECT_EQ(learnedSent(), expected);
    EXPECT_TRUE(unit.protocolFaults().isEmpty()) << unit.protocolFaults().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(MacroExecutorTest, ChannelDigits,
                         testing::Values(ChannelCase{123, {103, 102, 101}, {1, 2, 3}},
                                         ChannelCase{5, {102}, {10}},  // a tens digit of 0 is carried by signal 10
                                         ChannelCase{40, {100}, {40}}, // the whole channel
                                         ChannelCase{41, {100}, {}},   // past the 40 signals: nothing goes out
                                         ChannelCase{7, {103, 5}, {10, 5}}));

TEST_F(MacroExecutorTest, ArmsTheUnitSendsEveryKindOfStepAndMailsTheComment)
{
    setSteps({{319, 40, 1000, QStringLiteral("  電源  ")},
              {8, 35, 1000, QStringLiteral("再生")},
              {1000, 10010, 1000, QStringLiteral("デエンファシス")},
              {0, 0, 0, {}}});
    run();

    // Arming: RTS off, wake, RTS on, RTS off, r, RTS on, RTS off, Q, RTS on.
    const std::vector<QByteArray> writes = unit.writes();
    ASSERT_GE(writes.size(), 3u);
    EXPECT_EQ(writes[0], QByteArray("\x01", 1));
    EXPECT_EQ(writes[1], QByteArray("r"));
    EXPECT_EQ(writes[2], QByteArray("Q"));
    ASSERT_EQ(unit.transmitted().size(), 3u);
    EXPECT_EQ(unit.transmitted()[0].bytes, kInitialisationBlock);
    EXPECT_EQ(unit.transmitted()[1].bytes, LearnedBytes(19, 40));
    EXPECT_EQ(unit.transmitted()[2].kind, TransmittedSignal::Kind::Preset);
    EXPECT_EQ(unit.transmitted()[2].device, 8);
    EXPECT_EQ(unit.transmitted()[2].key, 18);
    EXPECT_TRUE(recording.choices().deEmphasis);
    EXPECT_EQ(mailer.sent, QStringList{QStringLiteral("夜のニュース")});
    EXPECT_TRUE(unit.protocolFaults().isEmpty()) << unit.protocolFaults().join(u'\n').toStdString();
    EXPECT_TRUE(executor.message(0).isEmpty());
    EXPECT_EQ(executor.message(1), QStringLiteral("開始処理中"));
}

TEST_F(MacroExecutorTest, PausesFollowTheStepIntervals)
{
    setSteps({{300, 1, 250, {}}, {300, 2, 5000, {}}, {300, 3, 1000, {}}, {0, 0, 0, {}}});
    const std::vector<SendTimes> sends = run();
    ASSERT_EQ(sends.size(), 4u); // the initialisation block, then the three steps
    // The next step's signal goes out the interval less 50 ms after the previous one was answered.
    EXPECT_EQ(sends[2].began - sends[1].answered, 250 - 50);
    EXPECT_EQ(sends[3].began - sends[2].answered, 5000 - 50);
}

TEST_F(MacroExecutorTest, EndingsDecideTheCommentMail)
{
    struct Case
    {
        const char* name;
        MacroKind kind;
        std::vector<MacroStep> steps;
        bool mailed;
        bool warned;
    };
    const std::vector<MacroStep> full(kMacroStepCount, MacroStep{1000, 10011, 1, {}});
    const Case cases[] = {
        {"empty start macro", MacroKind::Start, {}, true, false},
        {"empty end macro", MacroKind::End, {}, false, false},
        {"invalid code in a start macro", MacroKind::Start, {{300, 150, 100, {}}}, true, true},
        {"invalid code in an end macro", MacroKind::End, {{300, 150, 100, {}}}, false, true},
        {"interval below 1", MacroKind::Start, {{300, 1, 0, {}}, {300, 2, 100, {}}}, false, false},
        {"all 100 slots filled", MacroKind::Start, full, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mailer.sent.clear();
        const std::size_t prompts = prompter.prompts().size();
        schedule.currentMacroKind = c.kind;
        Macro& macro = macros.macro(1, c.kind);
        macro = Macro{};
        std::copy(c.steps.begin(), c.steps.end(), macro.steps.begin());
        run();
        EXPECT_EQ(mailer.sent.size(), c.mailed ? 1 : 0);
        EXPECT_EQ(prompter.prompts().size() - prompts, c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_EQ(prompter.prompts().back().text, QStringLiteral("指定できない番号をマクロに記述しています！"));
            EXPECT_EQ(prompter.prompts().back().title, QStringLiteral("エラー発生"));
        }
    }
}

TEST_F(MacroExecutorTest, UnitThatNeverAnswersStopsTheRunWithAHistoryLine)
{
    unit.setWakeDelay(-1);
    setSteps({{300, 1, 100, {}}, {0, 0, 0, {}}});
    run();
    EXPECT_TRUE(unit.transmitted().empty());
    EXPECT_TRUE(mailer.sent.isEmpty());
    EXPECT_TRUE(schedule.historyLines[0].startsWith(QStringLiteral("◆接 ")));
}

TEST_F(MacroExecutorTest, WithoutTheUnitNothingTouchesThePortButInternalStepsWork)
{
    link.setUnitInUse(false);
    const std::size_t eventsBefore = unit.events().size();
    setSteps({{300, 1, 100, QStringLiteral("電源")}, {1000, 10002, 100, {}}, {0, 0, 0, {}}});
    run();
    EXPECT_EQ(unit.events().size(), eventsBefore);
    EXPECT_EQ(recording.choices().fs44Mode, Fs44Mode::High);
    EXPECT_EQ(prompter.beeps(), 0);
    EXPECT_EQ(mailer.sent.size(), 1);
    EXPECT_TRUE(schedule.historyLines[0].isEmpty());
}

TEST_F(MacroExecutorTest, StepsNamingNoRemoteSendNothingAndTheMacroGoesOn)
{
    setSteps({{450, 1, 100, {}}, {320, 2, 100, {}}, {300, 3, 100, {}}, {0, 0, 0, {}}});
    run();
    EXPECT_EQ(learnedSent(), (std::vector<QByteArray>{kInitialisationBlock, LearnedBytes(0, 3)}));
}

TEST_F(MacroExecutorTest, PortFailureStopsTheRun)
{
    setSteps({{300, 1, 100, {}}, {300, 2, 100, {}}, {0, 0, 0, {}}});
    // Wake, r, Q, the initialisation block and the step's Q go out; the signal's data fails.
    unit.failWrites(5, 8002);
    run();
    ASSERT_TRUE(executor.failure().has_value());
    EXPECT_EQ(executor.failure()->number, 8002);
    EXPECT_EQ(unit.transmitted().size(), 1u); // the initialisation block only
    EXPECT_TRUE(mailer.sent.isEmpty());
}

TEST_F(MacroExecutorTest, DeviceFaultOfTheRunsOwnActionIsShownAndTheRunGoesOn)
{
    setSteps({{300, 1, 100, {}}, {300, 2, 100, {}}, {0, 0, 0, {}}});
    unit.failWrites(1, serial_error::kDeviceIo); // the wake byte goes out, "r" fails
    run();
    EXPECT_FALSE(executor.failure().has_value());
    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_EQ(prompter.prompts().front().text, QStringLiteral("ＲＳ－２３２Ｃが異常です！"));
    EXPECT_EQ(mailer.sent.size(), 1);
    EXPECT_FALSE(link.portFailure());
}

// Error 24 inside a transmission ends the run with its failure, without a warning per step.
TEST_F(MacroExecutorTest, DeviceFaultInsideATransmissionStopsTheRun)
{
    struct Case
    {
        const char* name;
        int goodWrites;
        std::size_t transmitted;
    };
    // Wake, r, Q; then the initialisation block; then the step's Q and its data.
    const Case cases[] = {{"initialisation block", 3, 0}, {"learned step", 5, 1}, {"preset step", 7, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TessaroSimulator unplugged;
        test::OpenAsAtStartUp(unplugged);
        UnitLink unpluggedLink(unplugged, clock, pump, prompter, history);
        unpluggedLink.setUnitInUse(true);
        MacroExecutor unpluggedExecutor{schedule, macros, unpluggedLink, prompter, history, recording, mailer};
        setSteps({{300, 1, 100, {}}, {8, 35, 100, {}}, {8, 35, 100, {}}, {0, 0, 0, {}}});
        const std::size_t promptsBefore = prompter.prompts().size();
        mailer.sent.clear();
        unplugged.failWrites(c.goodWrites, serial_error::kDeviceIo, 1000);

        unpluggedExecutor.begin();
        std::optional<int> interval = MacroExecutor::kFirstTickMs;
        while (interval) {
            pump.sleep(*interval);
            interval = unpluggedExecutor.tick();
        }

        ASSERT_TRUE(unpluggedExecutor.failure().has_value());
        EXPECT_EQ(unpluggedExecutor.failure()->number, serial_error::kDeviceIo);
        EXPECT_EQ(unplugged.transmitted().size(), c.transmitted);
        EXPECT_EQ(prompter.prompts().size(), promptsBefore);
        EXPECT_TRUE(mailer.sent.isEmpty());
        EXPECT_FALSE(unpluggedLink.portFailure());
    }
}

// A port error of the tick's discard or of the CD check is taken by that tick: it never stays
// in the link to end a later run.
TEST_F(MacroExecutorTest, PortErrorsOfTheDiscardAndTheCarrierCheckBelongToTheirTick)
{
    struct Case
    {
        const char* name;
        TessaroSimulator::Operation operation;
        int goodOnes;
        int number;
        bool fatal;
        bool notConnectedLine;
    };
    // Discards before the internal step's tick: two per tick, nine arming ticks, the
    // initialisation tick with its transmission's own, the signal check and the announcement.
    // The terminator's tick follows. The wake looks at CD twice before the unit check looks.
    const int internalTickDiscards = 2 * 9 + 4 + 2 * 2;
    const Case cases[] = {
        {"device fault of an internal step's discard", TessaroSimulator::Operation::Discard, internalTickDiscards,
         serial_error::kDeviceIo, false, false},
        {"other failure of the terminator's discard", TessaroSimulator::Operation::Discard, internalTickDiscards + 2,
         8015, true, false},
        // CD that cannot be read counts as off.
        {"device fault of the unit check", TessaroSimulator::Operation::CarrierDetect, 2, serial_error::kDeviceIo,
         false, true},
        {"other failure of the unit check", TessaroSimulator::Operation::CarrierDetect, 2, 8015, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setSteps({{1000, 10010, 100, {}}, {0, 0, 0, {}}});
        schedule.historyLines.clear();
        const std::size_t promptsBefore = prompter.prompts().size();
        unit.failOperations(c.operation, c.goodOnes, c.number);

        run();

        EXPECT_FALSE(link.portFailure());
        EXPECT_EQ(executor.failure().has_value(), c.fatal);
        if (c.fatal) {
            EXPECT_EQ(executor.failure()->number, c.number);
        }
        EXPECT_EQ(prompter.prompts().size() - promptsBefore, c.fatal ? 0u : 1u);
        EXPECT_EQ(historyTags().contains(QStringLiteral("◆接")), c.notConnectedLine);

        // The next run is untouched by the earlier one.
        run();
        EXPECT_FALSE(executor.failure().has_value());
    }
}

TEST_F(MacroExecutorTest, FailureLeftByAnEarlierOperationDoesNotEndARun)
{
    unit.close();
    link.discardBuffers(); // on a closed port: kept in the link, taken by nobody
    unit.open(TessaroSimulator::kPortNumber);
    ASSERT_TRUE(link.portFailure());
    setSteps({{300, 1, 100, {}}, {0, 0, 0, {}}});

    run();

    EXPECT_FALSE(executor.failure().has_value());
    EXPECT_EQ(learnedSent(), (std::vector<QByteArray>{kInitialisationBlock, LearnedBytes(0, 1)}));
}

} // namespace
} // namespace quillan
