// The mailbox poll as the scheduler's tick runs it, with the tick arriving again while the
// poll waits for the server, as the timer of the running program makes it.
#include "mail/mail_poll_pacing.h"
#include "mail/mailbox_poll.h"

#include "recording/recording_settings.h"
#include "scheduler/history_log.h"
#include "scheduler/scheduler.h"
#include "sending_world.h"
#include "support/idle_macro_runner.h"
#include "support/idle_scheduler_host.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

const QString kStat = QStringLiteral("RcvMail pop.test taro STAT");

class ScheduledPollTest : public ::testing::Test
{
protected:
    ScheduledPollTest()
    {
        world.clock.set(TimeCode::fromParts(2024, 1, 10, 12, 0, 0));
        world.settings.mailEnabled = 1;
        world.settings.mailIntervalSeconds = 5;
        world.settings.checkStartHour = QStringLiteral("00");
        world.settings.checkEndHour = QStringLiteral("23");
        world.settings.forwardAddress = QStringLiteral("fwd@example.test");
        world.settings.reservationPassword = QStringLiteral("yoyaku");
        // The timer keeps firing while the poll lets events run.
        world.pump.setOnEvents([this] {
            ++ticksDuringWork;
            scheduler.tick();
        });
    }

    // Ticks once at each of the next clock seconds.
    void tickSeconds(int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            world.clock.advanceSeconds(1);
            scheduler.tick();
        }
    }
    void queueEmptyMailbox() { world.library.queueStat(QStringList{QStringLiteral("+OK"), QStringLiteral("0 0")}); }

    test::SendingWorld world;
    RecordingSettings recording;
    MailboxPoll poll{world.sender, world.library,           world.schedule,
                     world.clock,  QStringLiteral("/data"), SettleActions{}};
    MailPollPacing pacing{world.sender, poll, recording, world.clock};
    test::IdleMacroRunner runner;
    test::IdleSchedulerHost host;
    HistoryLog history{world.schedule};
    Scheduler scheduler{world.schedule, world.clock, runner, host, history, &pacing};
    int ticksDuringWork = 0;
};

TEST_F(ScheduledPollTest, PollsAfterTheIntervalAndTicksDuringItsWaitsStartNoSecondPoll)
{
    world.library.queueStat(QStringList{QStringLiteral("+OK"), QStringLiteral("1 10")});
    for (int i = 0; i < 5; ++i) {
        world.library.queueSaved(QStringLiteral("busy %1").arg(i));
    }

    // Counted up over the interval, the poll comes at the seventh second.
    tickSeconds(6);
    EXPECT_TRUE(world.library.calls().isEmpty());
    tickSeconds(1);

    QStringList expected{kStat};
    for (int i = 0; i < 5; ++i) {
        expected.append(QStringLiteral("RcvMail pop.test taro SAVD 1"));
    }
    EXPECT_EQ(world.library.calls(), expected);
    EXPECT_GT(ticksDuringWork, 0);
    EXPECT_TRUE(UsedHistoryLines(world.schedule).at(0).endsWith(QStringLiteral(" busy 4")));

    // The next poll counts from the end of this one.
    queueEmptyMailbox();
    tickSeconds(6);
    EXPECT_EQ(world.library.calls().size(), 6);
    tickSeconds(1);
    EXPECT_EQ(world.library.calls().size(), 7);
    EXPECT_EQ(world.library.calls().last(), kStat);
}

TEST_F(ScheduledPollTest, RecordingHoldsThePollUntilItEnds)
{
    world.settings.skipWhileRecording = 1;
    recording.currentWaveName = QStringLiteral("rec.wav");
    tickSeconds(30);
    EXPECT_TRUE(world.library.calls().isEmpty());

    recording.currentWaveName.clear();
    queueEmptyMailbox();
    tickSeconds(1);
    EXPECT_EQ(world.library.calls(), QStringList{kStat});
}

TEST_F(ScheduledPollTest, MailThatStaysPendingKeepsThePollAway)
{
    world.sender.setPending(PendingMail{QStringLiteral("me@example.test"), QStringLiteral("録画開始"), QString()});
    world.library.queueStat(QStringList{QStringLiteral("+OK"), QStringLiteral("0 0")});
    for (int i = 0; i < 7; ++i) {
        world.library.queueSend(QStringLiteral("refused %1").arg(i));
    }

    tickSeconds(7);

    // The login and seven sending attempts of the pending mail; the mailbox is not looked into.
    EXPECT_EQ(world.library.calls().filter(QStringLiteral("STAT")).size(), 1);
    EXPECT_EQ(world.library.calls().filter(QStringLiteral("SendMail")).size(), 7);
    EXPECT_TRUE(world.sender.pending().pending());
}

} // namespace
} // namespace quillan
