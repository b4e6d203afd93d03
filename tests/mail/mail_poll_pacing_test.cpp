/*
 * Checks InPollingHours and MailPollPacing. InPollingHours tests the clock hour against a start
 * and end hour given as texts; the window wraps past midnight when the start is later. The pacing
 * object reads the enabled flag and interval from the shared settings on every call. It refuses a
 * poll outside the window, and while a recording is running only when skipWhileRecording is set.
 * It hands polling and sending on to MailboxPoll and MailSender. The fixture builds everything on
 * a test::SendingWorld, with the clock at noon and a window of 08 to 20.
 */
#include "mail/mail_poll_pacing.h"

#include "mail/mailbox_poll.h"
#include "recording/recording_settings.h"
#include "sending_world.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

using test::FakeClock;
using test::ScriptedMailLibrary;

TEST(InPollingHoursTest, HoursAreComparedAsTextsBothEndsIncluded)
{
    struct Case
    {
        const char* start;
        const char* end;
        int hour;
        int minute;
        int second;
        bool inside;
    };
    // With 22 to 06 the window runs through midnight. The end hour counts up to its last second,
    // so 06:59:59 is inside and 07:00:00 is not. With 08 to 08 the window is exactly that one
    // hour.
    const Case cases[] = {
        {"22", "06", 23, 10, 0, true},   {"22", "06", 5, 59, 59, true}, {"22", "06", 12, 0, 0, false},
        {"22", "06", 22, 0, 0, true},    {"22", "06", 6, 59, 59, true}, {"22", "06", 7, 0, 0, false},
        {"22", "06", 21, 59, 59, false}, {"08", "08", 8, 0, 0, true},   {"08", "08", 8, 59, 59, true},
        {"08", "08", 7, 59, 59, false},  {"08", "08", 9, 0, 0, false},  {"00", "23", 0, 0, 0, true},
        {"00", "23", 23, 59, 59, true},  {"09", "17", 18, 0, 0, false},
    };
    for (const Case& c : cases) {
        const TimeCode now = TimeCode::fromParts(2024, 1, 10, c.hour, c.minute, c.second);
        EXPECT_EQ(InPollingHours(QString::fromLatin1(c.start), QString::fromLatin1(c.end), now), c.inside)
            << c.start << "-" << c.end << " at " << c.hour << ":" << c.minute;
    }
}

class MailPollPacingTest : public ::testing::Test
{
protected:
    MailPollPacingTest()
    {
        clock.set(TimeCode::fromParts(2024, 1, 10, 12, 0, 0));
        settings.mailEnabled = 1;
        settings.mailIntervalSeconds = 300;
        settings.checkStartHour = QStringLiteral("08");
        settings.checkEndHour = QStringLiteral("20");
    }

    test::SendingWorld world;
    MailSettings& settings = world.settings;
    FakeClock& clock = world.clock;
    ScriptedMailLibrary& library = world.library;
    MailSender& sender = world.sender;
    RecordingSettings recording;
    // Members are built in declaration order, so poll and pacing are declared after the world and
    // recording members they refer to.
    MailboxPoll poll{sender, library, world.schedule, clock, QStringLiteral("/data"), SettleActions{}};
    MailPollPacing pacing{sender, poll, recording, clock};
};

TEST_F(MailPollPacingTest, FollowsTheSettingsAsTheyChange)
{
    EXPECT_TRUE(pacing.pollEnabled());
    EXPECT_EQ(pacing.pollIntervalSeconds(), 300);
    settings.mailEnabled = 0;
    settings.mailIntervalSeconds = 60;
    EXPECT_FALSE(pacing.pollEnabled());
    EXPECT_EQ(pacing.pollIntervalSeconds(), 60);
}

TEST_F(MailPollPacingTest, RecordingHoldsThePollOnlyWhenTheSettingsSaySo)
{
    EXPECT_TRUE(pacing.pollAllowedNow());
    recording.currentWaveName = QStringLiteral("rec.wav");
    EXPECT_TRUE(pacing.pollAllowedNow());
    settings.skipWhileRecording = 1;
    EXPECT_FALSE(pacing.pollAllowedNow());
    recording.currentWaveName.clear();
    EXPECT_TRUE(pacing.pollAllowedNow());
    // 21:00 lies past the 20 hour, which ends at 20:59:59.
    clock.set(TimeCode::fromParts(2024, 1, 10, 21, 0, 0));
    EXPECT_FALSE(pacing.pollAllowedNow());
}

TEST_F(MailPollPacingTest, PollLooksIntoTheMailboxAndSendingSendsThePendingMail)
{
    library.queueStat(QStringList{QStringLiteral("+OK"), QStringLiteral("0 0")});
    pacing.pollMailbox();
    // A poll logs in with a STAT call that uses the world's POP3 server and user.
    EXPECT_EQ(library.calls(), QStringList{QStringLiteral("RcvMail pop.test taro STAT")});

    // With nothing pending, a send reports success. With a mail set pending and nothing more
    // queued in the scripted library, the send fails and the mail stays pending.
    EXPECT_TRUE(pacing.sendPendingMail());
    sender.setPending(PendingMail{QStringLiteral("a@example.jp"), QStringLiteral("s"), QStringLiteral("b")});
    EXPECT_FALSE(pacing.sendPendingMail());
    EXPECT_TRUE(sender.pending().pending());
}

} // namespace
} // namespace quillan
