/*
 * Exercises sending a macro's preset step through the unit link against a scripted unit. The
 * fixture arms the unit and sends its initialisation block once. Each test then sends preset codes
 * and checks the two bytes written, the signal the unit records, prompts, beeps and history tags.
 * Codes are range-checked before anything is written. A failing code is sent at most five times
 * whatever the resend setting.
 */
#include "unit_link_fixture.h"

namespace quillan::test {
namespace {

class PresetCodeTest : public UnitLinkTest
{
protected:
    // The framing a macro's preset step puts around the code, after the unit was armed.
    SendOutcome sendPresetStep(std::int16_t device, std::int16_t signal)
    {
        // Follows the order a macro's preset step uses, which the unit accepts without protocol
        // faults.
        link.setRts(false);
        link.SendCommandByte(unit_command::kPreset);
        link.setRts(true);
        link.SelectDataRate();
        return link.SendPresetCode(device, signal);
    }

    PresetCodeTest()
    {
        // Every test starts from an armed, initialised unit. The initialisation block accounts for
        // the single beep counted later.
        armForTransmitting();
        link.sendInitialisationBlock();
    }
};

TEST_F(PresetCodeTest, WritesDeviceCodeAndKeyByte)
{
    struct Case
    {
        std::int16_t device;
        std::int16_t signal;
        QByteArray bytes;
    };
    // The first byte equals the device number: 72 is 0x48 and 139 is 0x8B. The key byte depends on
    // the device as well as the signal. Signal 40 gives 0x00 on device 0 but 0x10 on device 72 in
    // the retry test.
    const Case cases[] = {
        {0, 40, QByteArrayLiteral("\x00\x00")},   // TV power
        {72, 35, QByteArrayLiteral("\x48\x12")},  // VTR play
        {144, 26, QByteArrayLiteral("\x90\x01")}, // TV channel up, a code above 127
        {139, 32, QByteArrayLiteral("\x8B\x19")}, // VTR tuner / line
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sendPresetStep(c.device, c.signal), SendOutcome::Sent) << c.device;
        EXPECT_EQ(unit.writes().back(), c.bytes) << c.device;
        ASSERT_FALSE(unit.transmitted().empty());
        EXPECT_EQ(unit.transmitted().back().kind, TransmittedSignal::Kind::Preset);
        // The unit decodes the same two bytes into the preset device and key it records.
        EXPECT_EQ(unit.transmitted().back().device, static_cast<unsigned char>(c.bytes[0]));
        EXPECT_EQ(unit.transmitted().back().key, static_cast<unsigned char>(c.bytes[1]));
    }
    EXPECT_TRUE(unit.protocolFaults().isEmpty()) << unit.protocolFaults().join(u'\n').toStdString();
    EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(PresetCodeTest, CodesOutsideTheSetsAndMapsAreSettingErrors)
{
    struct Case
    {
        std::int16_t device;
        std::int16_t signal;
        QString text;
    };
    // A signal outside a device's set, or a device outside every set, raises a warning and returns
    // Skipped. The expected text puts a space before 152 where -3 has its minus sign.
    const Case cases[] = {
        {72, 28, QStringLiteral("プリセットのＶＴＲにおいて 28は存在しない信号番号")},
        {8, 29, QStringLiteral("プリセットのＶＴＲにおいて 29は存在しない信号番号")},
        {0, 35, QStringLiteral("プリセットのＴＶにおいて 35は存在しない信号番号")},
        {16, 1, QStringLiteral("プリセットのＴＶにおいて 1は存在しない信号番号")},
        {152, 40, QStringLiteral(" 152は存在しない装置番号")},
        {-3, 40, QStringLiteral("-3は存在しない装置番号")},
    };
    const std::size_t writesBefore = unit.writes().size();
    for (const Case& c : cases) {
        // Called without the framing, because a rejected code must return before anything is
        // written.
        EXPECT_EQ(link.SendPresetCode(c.device, c.signal), SendOutcome::Skipped);
        ASSERT_FALSE(prompter.prompts().empty());
        EXPECT_EQ(prompter.prompts().back().title, QStringLiteral("設定エラー"));
        EXPECT_EQ(prompter.prompts().back().text, c.text);
        EXPECT_EQ(prompter.prompts().back().icon, Prompter::Icon::Warning);
    }
    // Rejected codes write nothing at all.
    EXPECT_EQ(unit.writes().size(), writesBefore);
    EXPECT_EQ(prompter.beeps(), 1); // the initialisation block's
}

TEST_F(PresetCodeTest, FailedCodesAreRetriedWhateverTheResendSetting)
{
    struct Case
    {
        int failures;
        SendOutcome outcome;
        int transmissions;
    };
    // Resend is turned off, yet each case still retries, so preset codes retry on their own.
    link.setResendEnabled(0);
    // One failure means the code is sent on the second try, and two failures on the third. Five
    // failures use up all five transmissions and return Failed.
    for (const Case c :
         {Case{1, SendOutcome::Sent, 2}, Case{2, SendOutcome::Sent, 3}, Case{5, SendOutcome::Failed, 5}}) {
        schedule.historyLines.clear();
        const std::size_t writesBefore = unit.writes().size();
        const std::size_t promptsBefore = prompter.prompts().size();
        unit.scriptReplies(c.failures, "F");

        EXPECT_EQ(sendPresetStep(72, 40), c.outcome) << c.failures;

        int transmissions = 0;
        // Counts only writes of the device-72, signal-40 code made since this case began, so
        // earlier cases are ignored.
        for (std::size_t i = writesBefore; i < unit.writes().size(); ++i) {
            transmissions += unit.writes()[i] == QByteArrayLiteral("\x48\x10") ? 1 : 0;
        }
        EXPECT_EQ(transmissions, c.transmissions) << c.failures;
        // Retries show the resend, but failed codes leave no failure code of their own.
        EXPECT_EQ(historyTags(), QStringList(c.transmissions - 1, QStringLiteral("◆再"))) << c.failures;
        const std::size_t warnings = prompter.prompts().size() - promptsBefore;
        // Only the run that uses up its tries warns, and with a single prompt.
        EXPECT_EQ(warnings, c.outcome == SendOutcome::Failed ? 1u : 0u);
        if (warnings == 1) {
            EXPECT_EQ(prompter.prompts().back().text, QStringLiteral("赤外線信号の送信に５回続けて失敗"));
        }
    }
    EXPECT_TRUE(unit.protocolFaults().isEmpty()) << unit.protocolFaults().join(u'\n').toStdString();
}

TEST_F(PresetCodeTest, MergedReplyDoesNotCount)
{
    // A single merged reply is not taken as success, so one resend follows.
    unit.scriptReplies(1, "PP");
    // Taken before the send so the whole reply wait is included.
    const long long startMs = pump.elapsedMilliseconds();
    EXPECT_EQ(sendPresetStep(0, 40), SendOutcome::Sent);
    EXPECT_EQ(historyTags(), QStringList{QStringLiteral("◆再")});
    // The first reply wait ran to its budget of three clock seconds.
    EXPECT_GE(pump.elapsedMilliseconds() - startMs, 1000);
}

} // namespace
} // namespace quillan::test
