/*
 * Checks MailSender::SendPendingMail against a scripted mail library. A send logs in with a STAT
 * call and then sends. Before each call it waits five to six seconds. Login and send are retried
 * on separate counts. One history line records the success or the last failure. The pending mail
 * is cleared only on success. The server settings are taken when a send starts, and a mail queued
 * during a send stays pending. Each test runs on a SendingWorld, whose fake pump's elapsed time
 * measures the waits.
 */
#include "mail/mail_sender.h"

#include "scheduler/history_log.h"
#include "sending_world.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

using test::SendingWorld;

const QString kSubject = QStringLiteral("録画開始");
const QString kBody = QStringLiteral("BS5 を録画しています。\r\n");
// The login call as the scripted library records it, with the POP3 server and user from
// SendingWorld's settings.
const QString kStatCall = QStringLiteral("RcvMail pop.test taro STAT");

PendingMail Mail()
{
    return PendingMail{QStringLiteral("me@example.test"), kSubject, kBody};
}

QString SendCall(const QString& server = QStringLiteral("smtp.test"))
{
    // The send call as recorded, with the server, the recipient, the sender address and the
    // subject; the body is checked separately through sentBodies.
    return QStringLiteral("SendMail %1 me@example.test timer@example.test %2").arg(server, kSubject);
}

class MailSenderTest : public ::testing::Test, protected SendingWorld
{
protected:
    // Only the history lines that are in use, so an untouched schedule gives an empty list.
    QStringList history() const { return UsedHistoryLines(schedule); }
};

TEST_F(MailSenderTest, NothingPendingIsDoneAtOnce)
{
    EXPECT_TRUE(sender.SendPendingMail());
    EXPECT_TRUE(library.calls().isEmpty());
    // With nothing pending there is no call and no wait at all.
    EXPECT_EQ(pump.elapsedMilliseconds(), 0);
    EXPECT_TRUE(history().isEmpty());
}

TEST_F(MailSenderTest, LogsInThenSendsAndClearsThePendingMail)
{
    sender.setPending(Mail());
    library.queueStat(LoggedIn());
    library.queueSend(QString());

    EXPECT_TRUE(sender.SendPendingMail());

    EXPECT_EQ(library.calls(), (QStringList{kStatCall, SendCall()}));
    EXPECT_EQ(library.sentBodies(), QStringList{kBody});
    EXPECT_FALSE(sender.pending().pending());
    // A wait of five seconds before the login and another before the mail.
    EXPECT_EQ(history(), QStringList{QStringLiteral("Mail 24-01-31 水 21:30:12 送信を実施：録画開始")});
}

TEST(MailSenderRetryTest, RetriesAsCountedAndLogsTheLastFailure)
{
    struct Case
    {
        int loginFailures;
        int sendFailures;
        bool sent;
        int statCalls;
        int sendCalls;
        const char* lastEntry;
    };
    // Login and send failures are counted apart. A failed send does not log in again. With 3 login
    // failures and 7 send failures there are 4 STAT calls and 7 sends, the mail is not sent, and
    // "send 7" is logged. Six failures of each still end in a sent mail after 7 calls each.
    const Case kCases[] = {
        {0, 0, true, 1, 1, "送信を実施：録画開始"},
        {6, 6, true, 7, 7, "送信を実施：録画開始"},
        {7, 0, false, 7, 0, "login 7"},
        {0, 7, false, 1, 7, "send 7"},
        {3, 7, false, 4, 7, "send 7"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.loginFailures).arg(c.sendFailures).toStdString());
        SendingWorld world;
        world.sender.setPending(Mail());
        for (int i = 1; i <= c.loginFailures; ++i) {
            world.library.queueStat(QStringLiteral("login %1").arg(i));
        }
        world.library.queueStat(SendingWorld::LoggedIn());
        for (int i = 1; i <= c.sendFailures; ++i) {
            world.library.queueSend(QStringLiteral("send %1").arg(i));
        }
        world.library.queueSend(QString());

        EXPECT_EQ(world.sender.SendPendingMail(), c.sent);

        EXPECT_EQ(world.library.calls().count(kStatCall), c.statCalls);
        EXPECT_EQ(world.library.calls().count(SendCall()), c.sendCalls);
        EXPECT_EQ(world.library.calls().size(), c.statCalls + c.sendCalls);
        const QStringList lines = UsedHistoryLines(world.schedule);
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines.front().endsWith(QString::fromUtf8(c.lastEntry))) << lines.front().toStdString();
        EXPECT_EQ(world.sender.pending().pending(), !c.sent);
        // Five to six seconds before the login, before the mail and between attempts.
        const int waits = c.statCalls + c.sendCalls;
        // Every call has a wait of 5000 to 6000 ms before it, so 14 calls take between 70 and 84
        // seconds on the pump.
        EXPECT_GE(world.pump.elapsedMilliseconds(), 5000LL * waits);
        EXPECT_LE(world.pump.elapsedMilliseconds(), 6000LL * waits);
    }
}

TEST_F(MailSenderTest, NewSettingsWaitForTheNextSend)
{
    sender.setPending(Mail());
    library.queueStat(LoggedIn());
    library.queueSend(QString());
    // The server is changed during the send; the recorded call still names smtp.test, the server
    // taken when the send began.
    library.setOnCall([&] { settings.smtpServer = QStringLiteral("smtp.elsewhere"); });

    EXPECT_TRUE(sender.SendPendingMail());
    EXPECT_EQ(library.calls().last(), SendCall());
}

TEST(MailSenderQueueTest, AMailQueuedDuringTheSendStaysPending)
{
    for (const bool sendSucceeds : {true, false}) {
        SCOPED_TRACE(sendSucceeds);
        SendingWorld world;
        world.sender.setPending(Mail());
        world.library.queueStat(SendingWorld::LoggedIn());
        // The failing run queues a refusal for every allowed attempt, so the first mail is given
        // up.
        for (int i = 0; i < (sendSucceeds ? 1 : MailSender::kSendAttempts); ++i) {
            world.library.queueSend(sendSucceeds ? QString() : QStringLiteral("refused"));
        }
        const PendingMail newer{QStringLiteral("you@example.test"), QStringLiteral("次の録画"), QString()};
        // The hook runs on every library call, but only after the SendMail call does it queue a
        // newer mail and try a nested send.
        world.library.setOnCall([&] {
            if (world.library.calls().last().startsWith(QStringLiteral("SendMail"))) {
                world.sender.setPending(newer);
                // A second send while the first is at work leaves the mail to the first.
                EXPECT_FALSE(world.sender.SendPendingMail());
            }
        });

        EXPECT_FALSE(world.sender.SendPendingMail());

        // The newer mail stays pending whether the first send succeeds or fails.
        EXPECT_EQ(world.sender.pending().subject, newer.subject);
        EXPECT_EQ(world.library.calls().count(kStatCall), 1);
        const QStringList lines = UsedHistoryLines(world.schedule);
        if (sendSucceeds) {
            ASSERT_EQ(lines.size(), 1);
            EXPECT_TRUE(lines[0].endsWith(QStringLiteral("送信を実施：録画開始")));
        } else {
            // After a failure, a discard line for the first mail's subject comes first, then the
            // line with the refusal.
            ASSERT_EQ(lines.size(), 2);
            EXPECT_TRUE(lines[0].endsWith(QStringLiteral("破棄:録画開始")));
            EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" refused")));
        }
    }
}

} // namespace
} // namespace quillan
