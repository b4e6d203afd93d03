/*
 * Tests that drive UnitLink against TessaroSimulator through the UnitLinkTest fixture, which opens
 * the simulated port with DTR and RTS on and marks the unit in use. Most tests arm the unit, note
 * traceSize(), act through the link, then compare traceFrom(first) with the lines the port should
 * record. They also check the unit's writes, transmitted records and protocolFaults, the
 * prompter's beeps and prompts, and the history tags. Replies are set ahead with scriptReplies,
 * and failures are injected with failWrites or failOperations. The fixture's members persist
 * across the cases of one test, so counts are taken as differences or reset per case.
 */
#include "unit_link_fixture.h"

#include <functional>
#include <vector>

namespace quillan::test {
namespace {

// The trace records a rate change as this exact text, so kSlow is the command rate 9600 and kFast
// the data rate 38400.
const QString kSlow = QStringLiteral("settings 9600,n,8,1");
const QString kFast = QStringLiteral("settings 38400,n,8,1");
const QString kRtsOff = QStringLiteral("rts off");
const QString kRtsOn = QStringLiteral("rts on");

// The two trace lines a command byte leaves. Command("01") gives {"settings 9600,n,8,1", "write
// 01"}, so hex must be upper case and space-separated, as the trace prints it.
QStringList Command(const char* hex)
{
    return {kSlow, QStringLiteral("write ") + QLatin1StringView(hex)};
}

TEST_F(UnitLinkTest, WakeUnitSendsTheWakeByteAndWaitsForCarrierDetect)
{
    struct Case
    {
        int wakeDelay;
        bool carrier;
        int sleeps;
    };
    // With delay 2 the carrier shows after two sleeps. With -1 it never shows, and the link gives
    // up after 21 sleeps; WakeUnit still returns true.
    for (const Case c : {Case{2, true, 2}, Case{-1, false, 21}}) {
        // A separate simulator and pump, so the fixture's already opened unit and its sleep count
        // play no part.
        TessaroSimulator asleep;
        asleep.open(1);
        asleep.setWakeDelay(c.wakeDelay);
        FakeEventPump wakePump(clock);
        UnitLink wakeLink(asleep, clock, wakePump, prompter, history);
        wakeLink.setUnitInUse(true);

        EXPECT_TRUE(wakeLink.WakeUnit());
        // Only the wake byte at the command rate: WakeUnit itself changes no line.
        EXPECT_EQ(asleep.trace(), Command("01"));
        EXPECT_EQ(wakeLink.carrierDetect(), c.carrier) << c.wakeDelay;
        EXPECT_EQ(wakePump.sleeps(), c.sleeps) << c.wakeDelay;
    }
}

TEST_F(UnitLinkTest, ArmingSequencesSendTheirBytesBetweenRtsChanges)
{
    struct Case
    {
        ArmMode mode;
        const char* modeByte;
    };
    for (const Case c : {Case{ArmMode::Transmit, "51"}, Case{ArmMode::Learn, "41"}}) {
        const qsizetype first = traceSize();
        run(ArmingSequence(c.mode));
        // Each of the three command bytes sits between an RTS off and an RTS on, so RTS is on
        // again at the end. Only the mode byte differs between the two cases.
        const QStringList expected = QStringList{kRtsOff} + Command("01") + QStringList{kRtsOn, kRtsOff} +
                                     Command("72") + QStringList{kRtsOn, kRtsOff} + Command(c.modeByte) +
                                     QStringList{kRtsOn};
        EXPECT_EQ(traceFrom(first), expected) << c.modeByte;
    }
    EXPECT_TRUE(unit.protocolFaults().isEmpty()) << unit.protocolFaults().join(u'\n').toStdString();
}

TEST_F(UnitLinkTest, LearnedSignalsGoOutInBlocksOfSixtyFourAtTheDataRate)
{
    struct Case
    {
        int length;
        std::vector<int> blocks;
    };
    // Blocks are at most 64 bytes. For example, 129 splits into 64, 64 and 1, and 64 stays a
    // single block.
    for (const Case& c : {Case{3, {3}}, Case{64, {64}}, Case{65, {64, 1}}, Case{129, {64, 64, 1}}}) {
        // Each case arms again, because a transmitted learned signal ends what the arming
        // announced.
        armForTransmitting();
        const qsizetype first = traceSize();
        const std::size_t writesBefore = unit.writes().size();
        const QByteArray signal = LearnedSignal(c.length);

        EXPECT_EQ(link.SendLearnedSignal(signal), SendOutcome::Sent) << c.length;

        const QStringList trace = traceFrom(first);
        // Each send first drops both buffers and switches to the data rate before its first block.
        EXPECT_EQ(trace.mid(0, 3),
                  (QStringList{QStringLiteral("discard input"), QStringLiteral("discard output"), kFast}));
        const std::vector<QByteArray> writes = unit.writes();
        std::vector<int> blocks;
        QByteArray joined;
        // Only writes made after writesBefore belong to this send; joined rebuilds the signal to
        // prove no byte was lost or reordered.
        for (std::size_t i = writesBefore; i < writes.size(); ++i) {
            blocks.push_back(static_cast<int>(writes[i].size()));
            joined += writes[i];
        }
        EXPECT_EQ(blocks, c.blocks) << c.length;
        EXPECT_EQ(joined, signal);
        ASSERT_FALSE(unit.transmitted().empty());
        EXPECT_EQ(unit.transmitted().back().bytes, signal);
    }
    // Every block waited for the unit's CD, so none came while it was busy.
    EXPECT_TRUE(unit.protocolFaults().isEmpty()) << unit.protocolFaults().join(u'\n').toStdString();
    // One beep per sent signal, so four over the four cases. A successful send writes no history
    // line.
    EXPECT_EQ(prompter.beeps(), 4);
    EXPECT_TRUE(historyTags().isEmpty());
}

TEST_F(UnitLinkTest, InitialisationBlockIsALearnedSignal)
{
    armForTransmitting();
    EXPECT_EQ(link.sendInitialisationBlock(), SendOutcome::Sent);
    ASSERT_EQ(unit.transmitted().size(), 1u);
    // The record's text gives the length, then the bytes in hex.
    EXPECT_EQ(unit.transmitted()[0].text(), QStringLiteral("learned 4 0C 00 40 00"));
}

TEST_F(UnitLinkTest, SignalWithoutEndMarkIsSkippedSilently)
{
    armForTransmitting();
    const qsizetype first = traceSize();
    // None of these ends with kEndMark, so the link returns Skipped before touching the port. The
    // trace stays empty, with no beep and no prompt.
    for (const QByteArray& data :
         {QByteArray(), QByteArrayLiteral("\x12\x34\x00\x40"), QByteArrayLiteral("\x40\x00")}) {
        EXPECT_EQ(link.SendLearnedSignal(data), SendOutcome::Skipped);
    }
    EXPECT_TRUE(traceFrom(first).isEmpty());
    EXPECT_EQ(prompter.beeps(), 0);
    EXPECT_TRUE(prompter.prompts().empty());
}

// Without resending, a failed signal is noted in the history and sent once.
TEST_F(UnitLinkTest, RepliesWithoutResendLeaveTheirHistoryCode)
{
    struct Case
    {
        QByteArray reply;
        SendOutcome outcome;
        QString tag; // empty: no history line
    };
    const Case cases[] = {
        {"P", SendOutcome::Sent, {}},
        {"E", SendOutcome::Failed, QStringLiteral("◆Ｅ")},
        {"V", SendOutcome::Failed, QStringLiteral("◆Ｖ")},
        {"", SendOutcome::Failed, QStringLiteral("◆Ｔ")},
        // Arriving together in one read, the two letters are no reply: the wait runs out.
        {"PP", SendOutcome::Failed, QStringLiteral("◆Ｔ")},
        {"\xFE?", SendOutcome::Failed, QStringLiteral("◆Ｔ")},
    };
    // Resend is off, so every case ends after exactly one write of the signal.
    link.setResendEnabled(0);
    const QByteArray signal = LearnedSignal(10);
    for (const Case& c : cases) {
        // Cleared per case, so historyTags shows only this send's line.
        schedule.historyLines.clear();
        armForTransmitting();
        const int sentBefore = countWrites(signal);
        const int beepsBefore = prompter.beeps();
        const long long startMs = pump.elapsedMilliseconds();
        // The unit answers the next transmission with this reply.
        unit.scriptReplies(1, c.reply);

        EXPECT_EQ(link.SendLearnedSignal(signal), c.outcome) << c.reply.toStdString();

        EXPECT_EQ(countWrites(signal) - sentBefore, 1) << c.reply.toStdString();
        EXPECT_EQ(historyTags(), c.tag.isEmpty() ? QStringList() : QStringList{c.tag}) << c.reply.toStdString();
        // Every send beeps once, whether it succeeded or failed.
        EXPECT_EQ(prompter.beeps() - beepsBefore, 1);
        if (c.outcome == SendOutcome::Failed && c.tag == QStringLiteral("◆Ｔ")) {
            // The budget of five clock seconds counted: three to four seconds of waiting.
            EXPECT_GE(pump.elapsedMilliseconds() - startMs, 3000) << c.reply.toStdString();
        }
    }
    EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(UnitLinkTest, HistoryLineOfAHiddenMainWindowSaysTestTransmission)
{
    // The history line's ending depends on whether the main window counts as shown; here it does
    // not.
    history.setMainWindowShown([] { return false; });
    armForTransmitting();
    unit.scriptReplies(1, "E");
    link.SendLearnedSignal(LearnedSignal(5));
    ASSERT_FALSE(schedule.historyLines.empty());
    EXPECT_TRUE(schedule.historyLines[0].startsWith(QStringLiteral("◆Ｅ ")));
    EXPECT_TRUE(schedule.historyLines[0].endsWith(QStringLiteral("送信テスト")));
}

TEST_F(UnitLinkTest, ResendReArmsTheUnitAndSendsAgain)
{
    // Resend is on: a rejected transmission leads to re-arming and a fresh write.
    link.setResendEnabled(1);
    armForTransmitting();
    const QByteArray signal = LearnedSignal(10);
    // The first two transmissions are answered "V", so the third is accepted. That gives three
    // writes and two resend tags, but only one beep and one transmitted record.
    unit.scriptReplies(2, "V");
    const qsizetype first = traceSize();

    EXPECT_EQ(link.SendLearnedSignal(signal), SendOutcome::Sent);

    EXPECT_EQ(countWrites(signal), 3);
    EXPECT_EQ(historyTags(), (QStringList{QStringLiteral("◆再"), QStringLiteral("◆再")}));
    EXPECT_TRUE(prompter.prompts().empty());
    EXPECT_EQ(prompter.beeps(), 1);
    EXPECT_EQ(unit.transmitted().size(), 1u);

    // The re-arming between the first and second transmission: both buffers dropped before
    // every action, then the transmission starts over.
    const QStringList trace = traceFrom(first);
    // indexOf finds the first write of the signal. The hex conversion matches the trace's format,
    // so afterFirst points just past the first attempt.
    const qsizetype afterFirst =
        trace.indexOf(QStringLiteral("write ") + QString::fromLatin1(signal.toHex(' ').toUpper())) + 1;
    const QStringList discard{QStringLiteral("discard input"), QStringLiteral("discard output")};
    // For the re-arm, a discard pair precedes every action: RTS off, 01, RTS on, RTS off, 72, RTS
    // on, RTS off, 51, RTS on, then the data rate.
    const QStringList expected = discard + QStringList{kRtsOff} + discard + Command("01") + discard +
                                 QStringList{kRtsOn} + discard + QStringList{kRtsOff} + discard + Command("72") +
                                 discard + QStringList{kRtsOn} + discard + QStringList{kRtsOff} + discard +
                                 Command("51") + discard + QStringList{kRtsOn} + discard + QStringList{kFast};
    EXPECT_EQ(trace.mid(afterFirst, expected.size()), expected);
    EXPECT_TRUE(unit.protocolFaults().isEmpty()) << unit.protocolFaults().join(u'\n').toStdString();
}

TEST_F(UnitLinkTest, FiveFailedTransmissionsGiveOneWarning)
{
    link.setResendEnabled(1);
    armForTransmitting();
    const QByteArray signal = LearnedSignal(10);
    // Six rejections are scripted, yet only five writes happen, so the link's limit of five ends
    // the run, not the script. Four resend tags sit between the five tries, with one prompt and
    // one beep.
    unit.scriptReplies(6, "E");

    EXPECT_EQ(link.SendLearnedSignal(signal), SendOutcome::Failed);

    EXPECT_EQ(countWrites(signal), 5);
    EXPECT_EQ(historyTags(), QStringList(4, QStringLiteral("◆再")));
    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_EQ(prompter.prompts()[0].title, QStringLiteral("重大なエラー発生"));
    EXPECT_EQ(prompter.prompts()[0].text, QStringLiteral("赤外線信号の送信に５回続けて失敗"));
    EXPECT_EQ(prompter.prompts()[0].icon, Prompter::Icon::Warning);
    EXPECT_EQ(prompter.beeps(), 1);
}

// Stands for the resend window: counts its showings and re-arms through the link.
class CountingResendPresenter final : public ResendPresenter
{
public:
    // Counts each showing, then runs every re-arm step through the link. It stops and returns
    // false at the first step the link refuses.
    bool presentResend(UnitLink& link) override
    {
        ++shown;
        for (const UnitStep& step : ResendReArmSequence()) {
            if (!link.runReArmStep(step)) {
                return false;
            }
        }
        return true;
    }
    int shown = 0;
};

TEST_F(UnitLinkTest, ResendGoesThroughThePresenterWhenOneIsSet)
{
    CountingResendPresenter presenter;
    // Setting a presenter hands the re-arming between tries to it.
    link.setResendPresenter(&presenter);
    link.setResendEnabled(1);
    armForTransmitting();
    // An empty reply makes the first try time out, so exactly one resend is needed.
    unit.scriptReplies(1, "");

    EXPECT_EQ(link.SendLearnedSignal(LearnedSignal(7)), SendOutcome::Sent);
    EXPECT_EQ(presenter.shown, 1);
    EXPECT_EQ(pump.sleeps(), 4); // the two wakes only: the presenter paced nothing here
}

TEST_F(UnitLinkTest, DeviceFaultWhileReArmingIsShownAndTheResendGoesOn)
{
    link.setResendEnabled(1);
    armForTransmitting();
    unit.scriptReplies(1, "V");
    unit.failWrites(1, serial_error::kDeviceIo); // the signal goes out, the re-arming wake byte fails

    EXPECT_EQ(link.SendLearnedSignal(LearnedSignal(8)), SendOutcome::Sent);

    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_EQ(prompter.prompts()[0].title, QStringLiteral("エラー発生"));
    EXPECT_EQ(prompter.prompts()[0].text, QStringLiteral("ＲＳ－２３２Ｃが異常です！"));
    // A fault while re-arming is shown as a prompt, but it is not kept as the send's port failure,
    // and the resend still succeeds.
    EXPECT_FALSE(link.portFailure());
}

// A fault of the discard before a re-arming action is shown, and the action still goes out.
TEST_F(UnitLinkTest, DeviceFaultOfTheReArmDiscardKeepsTheAction)
{
    struct Case
    {
        std::size_t action; // in the re-arm sequence
        const char* byte;
    };
    // Indexes into the re-arm sequence counted from 0, whose actions are RTS off, 01, RTS on, RTS
    // off, 72, RTS on, RTS off, 51, RTS on.
    for (const Case c : {Case{1, "01"}, Case{4, "72"}, Case{7, "51"}}) {
        SCOPED_TRACE(c.byte);
        // Prompts accumulate across cases in the one fixture, so each case compares against its
        // own starting count.
        const std::size_t promptsBefore = prompter.prompts().size();
        link.setResendEnabled(1);
        armForTransmitting();
        unit.scriptReplies(1, "V");
        // The transmission's own discard of both buffers, then both before each earlier action.
        const int goodDiscards = 2 + 2 * static_cast<int>(c.action);
        unit.failOperations(TessaroSimulator::Operation::Discard, goodDiscards, serial_error::kDeviceIo);
        const qsizetype first = traceSize();

        EXPECT_EQ(link.SendLearnedSignal(LearnedSignal(8)), SendOutcome::Sent);

        const QStringList trace = traceFrom(first);
        EXPECT_TRUE(trace.contains(QStringLiteral("write ") + QLatin1StringView(c.byte)));
        ASSERT_EQ(prompter.prompts().size(), promptsBefore + 1);
        EXPECT_EQ(prompter.prompts().back().text, QStringLiteral("ＲＳ－２３２Ｃが異常です！"));
        EXPECT_FALSE(link.portFailure());
    }
    EXPECT_TRUE(unit.protocolFaults().isEmpty()) << unit.protocolFaults().join(u'\n').toStdString();
}

TEST_F(UnitLinkTest, RefusedDataRateFallsBackToTheCommandRate)
{
    // The simulator refuses the 38400 setting and keeps 9600.
    unit.setRefuseDataRate(true);
    armForTransmitting();
    const qsizetype first = traceSize();

    EXPECT_EQ(link.SendLearnedSignal(LearnedSignal(6)), SendOutcome::Sent);
    // The refused rate leaves no settings line; the trace shows the signal going out at the
    // command rate.
    EXPECT_EQ(traceFrom(first).mid(0, 4),
              (QStringList{QStringLiteral("discard input"), QStringLiteral("discard output"), kSlow,
                           QStringLiteral("write 10 11 12 00 40 00")}));

    link.setRts(false);
    link.SendCommandByte(unit_command::kPreset);
    link.setRts(true);
    EXPECT_EQ(link.SendPresetCode(72, 35), SendOutcome::Sent);
    // mid(9) drops the nine characters of "settings ", leaving "9600,n,8,1": the preset code also
    // stayed at the command rate.
    EXPECT_EQ(unit.settings(), kSlow.mid(9));
    EXPECT_FALSE(link.portFailure());
}

TEST_F(UnitLinkTest, PortFailureInsideASendIsReportedUpward)
{
    struct Case
    {
        int goodWrites;
        int number;
        bool preset;
    };
    // The second block of a learned signal, or the preset code itself.
    for (const Case c : {Case{1, serial_error::kDeviceIo, false}, Case{1, 8015, false}, Case{0, 8015, true}}) {
        // Each case builds its own simulator and a quiet prompter, so beeps and prompts belong to
        // this case alone.
        TessaroSimulator failing;
        ScriptedPrompter quiet;
        schedule.historyLines.clear();
        UnitLink failingLink(failing, clock, pump, quiet, history);
        failingLink.setUnitInUse(true);
        failingLink.setResendEnabled(1);
        OpenAsAtStartUp(failing);
        for (const UnitStep& step : ArmingSequence(ArmMode::Transmit)) {
            failingLink.runStep(step);
        }
        // Set after arming, so the arming writes do not use up the good writes.
        failing.failWrites(c.goodWrites, c.number, 100);

        const SendOutcome outcome =
            c.preset ? failingLink.SendPresetCode(0, 40) : failingLink.SendLearnedSignal(LearnedSignal(100));

        EXPECT_EQ(outcome, SendOutcome::PortFailed) << c.number;
        ASSERT_TRUE(failingLink.portFailure()) << c.number;
        EXPECT_EQ(failingLink.portFailure()->number, c.number);
        // A port failure is handed up with no beep, no prompt and no history line, even with
        // resend on. takePortFailure returns it and clears it.
        EXPECT_EQ(quiet.beeps(), 0);
        EXPECT_TRUE(quiet.prompts().empty());
        EXPECT_TRUE(historyTags().isEmpty());
        EXPECT_EQ(failingLink.takePortFailure()->number, c.number);
        EXPECT_FALSE(failingLink.portFailure());
    }
}

TEST(PortFailureMessageTest, ShowsNumberWithLeadingBlankAndDescription)
{
    EXPECT_EQ(PortFailureMessage({24, QStringLiteral("Device I/O error")}),
              QStringLiteral("ERROR CODE = 24:Device I/O error"));
    // A non-negative number gets a blank after "="; -5 has none, so the text reads "=-5".
    EXPECT_EQ(PortFailureMessage({-5, QStringLiteral("x")}), QStringLiteral("ERROR CODE =-5:x"));
}

TEST_F(UnitLinkTest, UnitNotInUseTouchesNothing)
{
    const std::vector<std::function<void()>> operations{
        [&] { link.SendCommandByte(unit_command::kArm); },
        [&] { link.WakeUnit(); },
        [&] { link.SelectDataRate(); },
        [&] { EXPECT_TRUE(link.ReadReplyText().isEmpty()); },
        [&] { link.WaitTransmitReady(); },
        [&] { link.WriteBlock(LearnedSignal(5)); },
        [&] { EXPECT_EQ(link.SendLearnedSignal(LearnedSignal(70)), SendOutcome::Skipped); },
        [&] { EXPECT_EQ(link.SendPresetCode(0, 40), SendOutcome::Skipped); },
        [&] { EXPECT_EQ(link.SendPresetCode(999, 1), SendOutcome::Skipped); },
        [&] { EXPECT_FALSE(link.carrierDetect()); },
        [&] { link.setRts(true); },
        [&] { link.setDtr(true); },
        [&] { link.discardBuffers(); },
        [&] { run(ArmingSequence(ArmMode::Transmit)); },
        [&] { EXPECT_TRUE(link.learningReceive({}).isEmpty()); },
    };
    // Resend is enabled too, to show that even its path stays idle while the unit is not in use.
    link.setUnitInUse(false);
    link.setResendEnabled(1);
    const std::size_t eventsBefore = unit.events().size();
    for (const auto& operation : operations) {
        operation();
    }
    // Nothing reaches the port, and the pump neither runs events nor sleeps for any of the
    // operations listed.
    EXPECT_EQ(unit.events().size(), eventsBefore);
    EXPECT_EQ(prompter.beeps(), 0);
    EXPECT_TRUE(prompter.prompts().empty());
    EXPECT_EQ(pump.rounds() + pump.sleeps(), 0);
    EXPECT_TRUE(historyTags().isEmpty());
}

TEST_F(UnitLinkTest, WaitTransmitReadyGivesUpWithinTwoClockSeconds)
{
    // The unit is asleep, so CD never comes.
    EXPECT_TRUE(link.WaitTransmitReady());
    EXPECT_GE(pump.elapsedMilliseconds(), 1000);
    EXPECT_LE(pump.elapsedMilliseconds(), 2000);
}

TEST_F(UnitLinkTest, ProbeReadsTheUnitsAnswer)
{
    struct Case
    {
        QByteArray reply;
        QString text;
    };
    // An empty probe reply reads as an empty string. The three cases run one after another on the
    // same port.
    for (const Case& c : {Case{"OK", QStringLiteral("OK")}, Case{"", QString()}, Case{"NG", QStringLiteral("NG")}}) {
        unit.setProbeReply(c.reply);
        run(ProbeSequence());
        EXPECT_EQ(link.ReadReplyText(), c.text);
    }
    EXPECT_TRUE(unit.protocolFaults().isEmpty()) << unit.protocolFaults().join(u'\n').toStdString();
}

TEST_F(UnitLinkTest, LearningReceiveCollectsTheSignalUpToItsEndMark)
{
    run(ArmingSequence(ArmMode::Learn));
    // Received bytes arrive five at a time, so the signal comes over several reads.
    unit.setArrivalChunk(5);
    const QByteArray key = QByteArrayLiteral("\x21\x00\x40\x22\x00\x23\x24\x25\x26\x27\x28\x29");
    int rounds = 0;
    // The remote key is pressed on the third pump round, so learningReceive has already polled
    // twice with nothing to read.
    pump.setOnEvents([&] {
        if (++rounds == 3) {
            EXPECT_TRUE(unit.pressRemoteKey(key));
        }
    });
    const qsizetype first = traceSize();

    // The result is the key followed by kEndMark, and collection stops there.
    EXPECT_EQ(link.learningReceive({}), key + kEndMark);
    // Learning drops only the input buffer, then sets RTS on and the data rate.
    EXPECT_EQ(traceFrom(first), (QStringList{QStringLiteral("discard input"), kRtsOn, kFast}));
}

TEST_F(UnitLinkTest, LearningReceiveStopsWhenAsked)
{
    run(ArmingSequence(ArmMode::Learn));
    const int start = pump.rounds();
    // The stop check runs once per pump round, and learning ends after exactly ten rounds with
    // nothing collected.
    EXPECT_TRUE(link.learningReceive([&] { return pump.rounds() - start >= 10; }).isEmpty());
    EXPECT_EQ(pump.rounds() - start, 10);
}

TEST_F(UnitLinkTest, TestClosingSendsTheLetterA)
{
    armForTransmitting();
    // A transmission is sent first, so there is one to close.
    ASSERT_EQ(link.SendLearnedSignal(LearnedSignal(9)), SendOutcome::Sent);
    const qsizetype first = traceSize();
    run(TestClosingSequence());
    // The letter goes out as a command byte between RTS off and RTS on.
    EXPECT_EQ(traceFrom(first), QStringList{kRtsOff} + Command("61") + QStringList{kRtsOn});
    EXPECT_EQ(unit.closedTestTransmissions(), 1);
}

} // namespace
} // namespace quillan::test
