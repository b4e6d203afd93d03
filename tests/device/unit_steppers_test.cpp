// The connection probe, the resend re-arm and the unit's two settings files.
#include "device/connection_probe.h"
#include "device/rearm_stepper.h"
#include "device/serial_port.h"
#include "device/unit_settings_files.h"
#include "unit_link_fixture.h"

#include "core/data_folder.h"
#include "support/temp_data_folder.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

class ConnectionProbeTest : public test::UnitLinkTest
{
protected:
    // Runs the probe as its window would; returns the intervals it asked for.
    std::vector<int> runProbe()
    {
        // Each tick returns either the wait in milliseconds before the next tick or no value once
        // the probe is done. The loop records each wait and sleeps it on the fixture's pump, so
        // the intervals come back in the order the probe asked for them.
        std::vector<int> intervals;
        for (std::optional<int> next = probe.tick(); next; next = probe.tick()) {
            intervals.push_back(*next);
            pump.sleep(*next);
        }
        return intervals;
    }

    ConnectionProbe probe{link};
};

TEST_F(ConnectionProbeTest, UnitAnsweringOkIsFound)
{
    // Six waits come back, one for each tick that returned a value. The seventh tick returns none,
    // which ends the loop with the result decided.
    EXPECT_EQ(runProbe(), (std::vector<int>{100, 100, 100, 100, 1000, 100}));
    EXPECT_EQ(probe.result(), ConnectionProbe::Result::Found);
    EXPECT_EQ(probe.reply(), QStringLiteral("OK"));
    // RTS off, wake, RTS on, RTS off, the probe byte after the received bytes were dropped, RTS on.
    EXPECT_EQ(unit.trace().filter(QStringLiteral("write ")),
              (QStringList{QStringLiteral("write 01"), QStringLiteral("write 40")}));
    EXPECT_TRUE(unit.protocolFaults().isEmpty()) << unit.protocolFaults().join(u'\n').toStdString();
}

TEST_F(ConnectionProbeTest, AnythingButExactlyOkIsNotFound)
{
    // An empty reply, a different reply and OK followed by a carriage return all count as not
    // found, so the reply must be exactly OK with nothing trimmed. restart lets the same probe run
    // once for each reply.
    for (const QByteArray& reply : {QByteArray(), QByteArray("NG"), QByteArray("OK\r")}) {
        unit.setProbeReply(reply);
        probe.restart();
        runProbe();
        EXPECT_EQ(probe.result(), ConnectionProbe::Result::NotFound) << reply.constData();
        EXPECT_EQ(probe.reply(), QString::fromLatin1(reply));
    }
}

TEST_F(ConnectionProbeTest, PortFailureStopsTheProbeAndStaysInTheLink)
{
    unit.failWrites(1, 8015); // the wake byte goes out, the probe byte fails
    runProbe();
    EXPECT_EQ(probe.result(), ConnectionProbe::Result::PortFailed);
    // The port failure stays in the link with its number, so code that runs after the probe can
    // see why it stopped.
    ASSERT_TRUE(link.portFailure());
    EXPECT_EQ(link.portFailure()->number, 8015);
}

class ReArmStepperTest : public test::UnitLinkTest
{
protected:
    void runReArm()
    {
        // Unlike the probe loop, this loop waits kTickMs before the first tick, then each wait the
        // stepper returns until tick gives no value.
        for (std::optional<int> next = ReArmStepper::kTickMs; next; next = stepper.tick()) {
            pump.sleep(*next);
        }
    }

    ReArmStepper stepper{link};
};

TEST_F(ReArmStepperTest, ReArmsWithBothBuffersDroppedBeforeEachAction)
{
    runReArm();
    EXPECT_FALSE(stepper.failed());
    EXPECT_EQ(unit.trace().filter(QStringLiteral("write ")),
              (QStringList{QStringLiteral("write 01"), QStringLiteral("write 72"), QStringLiteral("write 51")}));
    // The number of output discards over the whole re-arm is fixed at nine, so adding or removing
    // an action or a discard changes it.
    EXPECT_EQ(unit.trace().count(QStringLiteral("discard output")), 9);
    EXPECT_TRUE(unit.rts());
}

TEST_F(ReArmStepperTest, DeviceFaultIsShownAndTheNextActionsStillRun)
{
    unit.failWrites(0, serial_error::kDeviceIo); // the wake byte fails
    runReArm();
    // A device I/O error on a write only raises a prompt. The stepper does not fail, the two later
    // bytes still go out and the link stores no port failure.
    EXPECT_FALSE(stepper.failed());
    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_EQ(prompter.prompts()[0].title, QStringLiteral("エラー発生"));
    EXPECT_EQ(prompter.prompts()[0].text, QStringLiteral("ＲＳ－２３２Ｃが異常です！"));
    EXPECT_EQ(unit.trace().filter(QStringLiteral("write ")),
              (QStringList{QStringLiteral("write 72"), QStringLiteral("write 51")}));
    EXPECT_FALSE(link.portFailure());
}

TEST_F(ReArmStepperTest, OtherFailureStopsTheReArm)
{
    unit.failWrites(1, 8015); // the wake byte goes out, r fails
    runReArm();
    // Any other write error ends the re-arm at once. The stepper reports failure, nothing after
    // the wake byte is written, the error stays in the link and no prompt appears.
    EXPECT_TRUE(stepper.failed());
    EXPECT_EQ(unit.trace().filter(QStringLiteral("write ")), (QStringList{QStringLiteral("write 01")}));
    ASSERT_TRUE(link.portFailure());
    EXPECT_EQ(link.portFailure()->number, 8015);
    EXPECT_TRUE(prompter.prompts().empty());
}

TEST(UnitSettingsFilesTest, MissingOrDamagedFilesGiveNotChosenAndNoResend)
{
    struct Case
    {
        const char* comPort; // nullptr: no file
        std::int16_t port;
        const char* retry;
        std::int16_t resend;
    };
    // Each row gives the bytes of both files and the values the loaders must return. A missing,
    // empty or unreadable file reads as 0, and so do a value beyond 16 bits, a quoted number and a
    // resend value of 2.
    const Case cases[] = {
        {nullptr, 0, nullptr, 0}, {"5\r\n", 5, "1\r\n", 1},         {"-1\r\n", -1, "0\r\n", 0},
        {"x\r\n", 0, "2\r\n", 0}, {"70000\r\n", 0, "\"1\"\r\n", 0}, {"", 0, "", 0},
    };
    for (const Case& c : cases) {
        test::TempDataFolder temp;
        DataFolder folder(temp.path());
        if (c.comPort != nullptr) {
            temp.write(QStringLiteral("ComPort.DAT"), c.comPort);
            temp.write(QStringLiteral("RetryEn.DAT"), c.retry);
        }
        EXPECT_EQ(LoadComPort(folder), c.port) << (c.comPort ? c.comPort : "none");
        EXPECT_EQ(LoadResendSetting(folder), c.resend) << (c.retry ? c.retry : "none");
    }
}

TEST(UnitSettingsFilesTest, WrittenAsOnePlainNumber)
{
    test::TempDataFolder temp;
    DataFolder folder(temp.path());
    ASSERT_TRUE(SaveComPort(-1, folder));
    ASSERT_TRUE(SaveResendSetting(1, folder));
    // Each file holds the number alone followed by CRLF, and loading it back gives the saved
    // value.
    EXPECT_EQ(temp.read(QStringLiteral("ComPort.DAT")), QByteArray("-1\r\n"));
    EXPECT_EQ(temp.read(QStringLiteral("RetryEn.DAT")), QByteArray("1\r\n"));
    EXPECT_EQ(LoadComPort(folder), -1);
    EXPECT_EQ(LoadResendSetting(folder), 1);
}

} // namespace
} // namespace quillan
