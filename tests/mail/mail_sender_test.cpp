#include "mail/mail_sender.h"

#include "core/schedule.h"
#include "core/time_code.h"
#include "scheduler/history_log.h"
#include "support/fake_clock.h"
#include "support/fake_event_pump.h"
#include "support/scripted_mail_library.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

using test::FakeClock;
using test::FakeEventPump;
using test::ScriptedMailLibrary;

MailAnswer StatAnswer()
{
    return QStringList{QStringLiteral("+OK Logged in."), QStringLiteral("1 2048")};
}

class MailSenderTest : public ::testing::Test
{
protected:
    MailSenderTest()
    {
        settings.pop3Server = QStringLiteral("pop.test");
        settings.smtpServer = QStringLiteral("smtp.test");
        settings.mailUserId = QStringLiteral("taro");
        settings.mailPassword = QStringLiteral("hunter2");
        settings.mailAddress = QStringLiteral("timer@example.test");
        schedule.historyLines.assign(kHistoryLineCount, QString());
    }

    void queueMail() { sender.setPending(PendingMail{QStringLiteral("me@example.test"), subject, body}); }
    QStringList history() const { return UsedHistoryLines(schedule); }
    QString stat() const { return QStringLiteral("RcvMail pop.test taro STAT"); }
    QString sendCall(const QString& server = QStringLiteral("smtp.test")) const
    {
        return QStringLiteral("SendMail %1 me@example.test timer@example.test %2").arg(server, subject);
    }

    const QString subject = QStringLiteral("録画開始");
    const QString body = QStringLiteral("BS5 を録画しています。\r\n");
    MailSettings settings;
    FakeClock clock{TimeCode::fromParts(2024, 1, 31, 21, 30, 0)};
    FakeEventPump pump{clock};
    ScriptedMailLibrary library;
    Schedule schedule{1, 4};
    MailSender sender{settings, library, clock, pump, schedule, QStringLiteral("/data")};
};

TEST_F(MailSenderTest, NothingPendingIsDoneAtOnce)
{
    EXPECT_TRUE(sender.SendPendingMail());
    EXPECT_TRUE(library.calls().isEmpty());
    EXPECT_EQ(pump.elapsedMilliseconds(), 0);
    EXPECT_TRUE(history().isEmpty());
}

TEST_F(MailSenderTest, LogsInThenSendsAndClearsThePendingMail)
{
    queueMail();
    library.queueStat(StatAnswer());
    library.queueSend(QString());

    EXPECT_TRUE(sender.SendPendingMail());

    EXPECT_EQ(library.calls(), (QStringList{stat(), sendCall()}));
    EXPECT_EQ(library.sentBodies(), QStringList{body});
    EXPECT_FALSE(sender.pending().pending());
    // A wait of five seconds before the login and another before the mail.
    EXPECT_EQ(history(), QStringList{QStringLiteral("Mail 24-01-31 水 21:30:12 送信を実施：録画開始")});
}

TEST_F(MailSenderTest, RetriesAsCountedAndLogsTheLastFailure)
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
    const Case kCases[] = {
        {0, 0, true, 1, 1, "送信を実施：録画開始"},
        {6, 6, true, 7, 7, "送信を実施：録画開始"},
        {7, 0, false, 7, 0, "login 7"},
        {0, 7, false, 1, 7, "send 7"},
        {3, 7, false, 4, 7, "send 7"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.loginFailures).arg(c.sendFailures).toStdString());
        ScriptedMailLibrary scripted;
        schedule.historyLines.assign(kHistoryLineCount, QString());
        MailSender fresh(settings, scripted, clock, pump, schedule, QStringLiteral("/data"));
        fresh.setPending(PendingMail{QStringLiteral("me@example.test"), subject, body});
        for (int i = 1; i <= c.loginFailures; ++i) {
            scripted.queueStat(QStringLiteral("login %1").arg(i));
        }
        scripted.queueStat(StatAnswer());
        for (int i = 1; i <= c.sendFailures; ++i) {
            scripted.queueSend(QStringLiteral("send %1").arg(i));
        }
        scripted.queueSend(QString());
        const long long before = pump.elapsedMilliseconds();

        EXPECT_EQ(fresh.SendPendingMail(), c.sent);

        EXPECT_EQ(scripted.calls().count(stat()), c.statCalls);
        EXPECT_EQ(scripted.calls().count(sendCall()), c.sendCalls);
        EXPECT_EQ(scripted.calls().size(), c.statCalls + c.sendCalls);
        const QStringList lines = history();
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines.front().endsWith(QString::fromUtf8(c.lastEntry))) << lines.front().toStdString();
        EXPECT_EQ(fresh.pending().pending(), !c.sent);
        // Five to six seconds before the login, before the mail and between attempts.
        const int waits = c.statCalls + (c.sendCalls > 0 ? c.sendCalls : 0);
        EXPECT_GE(pump.elapsedMilliseconds() - before, 5000LL * waits);
        EXPECT_LE(pump.elapsedMilliseconds() - before, 6000LL * waits);
    }
}

TEST_F(MailSenderTest, NewSettingsWaitForTheNextSend)
{
    queueMail();
    library.queueStat(StatAnswer());
    library.queueSend(QString());
    library.setOnCall([&] { settings.smtpServer = QStringLiteral("smtp.elsewhere"); });

    EXPECT_TRUE(sender.SendPendingMail());
    EXPECT_EQ(library.calls().last(), sendCall());
}

TEST_F(MailSenderTest, AMailQueuedDuringTheSendStaysPending)
{
    for (const bool sendSucceeds : {true, false}) {
        SCOPED_TRACE(sendSucceeds);
        ScriptedMailLibrary scripted;
        schedule.historyLines.assign(kHistoryLineCount, QString());
        MailSender fresh(settings, scripted, clock, pump, schedule, QStringLiteral("/data"));
        fresh.setPending(PendingMail{QStringLiteral("me@example.test"), subject, body});
        scripted.queueStat(StatAnswer());
        for (int i = 0; i < (sendSucceeds ? 1 : MailSender::kSendAttempts); ++i) {
            scripted.queueSend(sendSucceeds ? QString() : QStringLiteral("refused"));
        }
        const PendingMail newer{QStringLiteral("you@example.test"), QStringLiteral("次の録画"), QString()};
        scripted.setOnCall([&] {
            if (scripted.calls().last().startsWith(QStringLiteral("SendMail"))) {
                fresh.setPending(newer);
                // A second send while the first is at work leaves the mail to the first.
                EXPECT_FALSE(fresh.SendPendingMail());
            }
        });

        EXPECT_FALSE(fresh.SendPendingMail());

        EXPECT_EQ(fresh.pending().subject, newer.subject);
        EXPECT_EQ(scripted.calls().count(stat()), 1);
        const QStringList lines = history();
        if (sendSucceeds) {
            ASSERT_EQ(lines.size(), 1);
            EXPECT_TRUE(lines[0].endsWith(QStringLiteral("送信を実施：録画開始")));
        } else {
            ASSERT_EQ(lines.size(), 2);
            EXPECT_TRUE(lines[0].endsWith(QStringLiteral("破棄:録画開始")));
            EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" refused")));
        }
    }
}

} // namespace
} // namespace quillan
