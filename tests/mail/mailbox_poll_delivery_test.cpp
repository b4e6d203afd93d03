// The mailbox poll through the real mail library against real servers: a reservation mail in
// the mailbox is taken, registered and answered, and other mail is forwarded; the answers come
// back into the same mailbox, where the test reads them.
#include "mail/curl_vmime_mail_library.h"
#include "mail/mail_sender.h"
#include "mail/mailbox_poll.h"
#include "mail/mime_message_reader.h"

#include "server_account.h"

#include "core/schedule.h"
#include "scheduler/history_log.h"
#include "support/fake_clock.h"
#include "support/fake_event_pump.h"
#include "support/mail_servers/test_mail_servers.h"
#include "support/temp_data_folder.h"

#include <QDir>

#include <gtest/gtest.h>

#include <optional>

namespace quillan {
namespace {

using test::TestMailServers;

class MailboxPollDeliveryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        servers = TestMailServers::fromEnvironment();
        ASSERT_TRUE(servers) << "no test mail servers: run through ctest";
        ASSERT_TRUE(servers->clearMailbox());
        settings = test::ServerAccountSettings(*servers);
        settings.mailAddress = QStringLiteral("quillan@example.test");
        settings.reservationPassword = QStringLiteral("予約");
        settings.forwardAddress = servers->address();
        library.emplace(pump, MailConnectionOptions{servers->caFile(), 20});
        sender.emplace(settings, *library, clock, pump, schedule, folder.path());
        poll.emplace(*sender, *library, schedule, clock, folder.path(), SettleActions{[this] { ++saves; }, {}, {}});
        schedule.historyLines.assign(kHistoryLineCount, QString());
        schedule.system(2).systemName = QStringLiteral("BS");
    }

    // A plain UTF-8 mail from taro, answered to the test mailbox; the subject encoded as mail programs do.
    QByteArray mail(const QString& subject, const QString& body) const
    {
        return QStringLiteral("From: Taro <taro@example.test>\r\nReply-To: %1\r\nTo: %1\r\nSubject: %2\r\n"
                              "Date: Wed, 10 Jan 2024 11:59:00 +0900\r\nMIME-Version: 1.0\r\n"
                              "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n")
                   .arg(servers->address(),
                        QStringLiteral("=?UTF-8?B?%1?=").arg(QString::fromLatin1(subject.toUtf8().toBase64())))
                   .toUtf8() +
               body.toUtf8();
    }

    // The one message in the mailbox, read as the poll reads mail.
    QStringList onlyMessage() const
    {
        EXPECT_TRUE(servers->waitForCount(1));
        EXPECT_EQ(servers->messageCount(), 1);
        const MailAnswer read = ReadMessage(servers->message(1), QStringLiteral("subject:from:reply-to:date:"));
        return std::holds_alternative<QStringList>(read) ? std::get<QStringList>(read) : QStringList{};
    }

    std::optional<TestMailServers> servers;
    test::TempDataFolder folder;
    MailSettings settings;
    // 2024-01-10 is a Wednesday.
    test::FakeClock clock{TimeCode::fromParts(2024, 1, 10, 12, 0, 0)};
    // Waits pass on the fake clock at once; the library's own work takes real time and leaves
    // the clock alone, so the answer's date line is known.
    test::FakeEventPump pump{clock, 0};
    Schedule schedule{2, 4};
    int saves = 0;
    std::optional<CurlVmimeMailLibrary> library;
    std::optional<MailSender> sender;
    std::optional<MailboxPoll> poll;
};

TEST_F(MailboxPollDeliveryTest, ReservationMailIsRegisteredAndItsAcceptanceArrives)
{
    ASSERT_TRUE(servers->deliver(
        mail(QStringLiteral("予約"),
             QStringLiteral("9999\r\n2\r\n0131\r\n0000010\r\n2100\r\n2230\r\nニュース\r\n12\r\n5\r\n"))));

    poll->CheckMailbox();

    const QStringList history = UsedHistoryLines(schedule);
    ASSERT_EQ(history.size(), 1);
    EXPECT_TRUE(history[0].endsWith(QStringLiteral(" 予約受理通知を送信"))) << history[0].toStdString();
    EXPECT_EQ(schedule.at(2, 1).startTime, TimeCode::fromParts(2024, 2, 2, 21, 0, 0));
    EXPECT_EQ(schedule.at(2, 1).comment, QStringLiteral("ニュース"));
    EXPECT_EQ(saves, 1);
    // The reservation mail left the mailbox; only the answer is there.
    const QStringList answer = onlyMessage();
    ASSERT_EQ(answer.size(), 5);
    EXPECT_EQ(answer[0], QStringLiteral("subject: 予約受理"));
    EXPECT_EQ(answer[1], QStringLiteral("from: quillan@example.test"));
    EXPECT_EQ(answer[4], QStringLiteral("2024-01-10 12:00:12\r\n予約完了\r\n\r\n2:BS\r\n01/31\r\n－－－－－金－\r\n"
                                        "21:00:00-22:30:00\r\nCh=012\r\nRepeat=5\r\nニュース"));
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(MailboxPollDeliveryTest, OtherMailIsForwardedWithItsHeaderLines)
{
    ASSERT_TRUE(servers->deliver(mail(QStringLiteral("お知らせ"), QStringLiteral("明日は休みです。\r\n"))));

    poll->CheckMailbox();

    EXPECT_TRUE(UsedHistoryLines(schedule).value(0).endsWith(QStringLiteral(" 転送メールを送信")));
    EXPECT_EQ(saves, 0);
    const QStringList forwarded = onlyMessage();
    ASSERT_EQ(forwarded.size(), 5);
    EXPECT_EQ(forwarded[0], QStringLiteral("subject: Fw: お知らせ"));
    EXPECT_TRUE(forwarded[4].startsWith(QStringLiteral("from: Taro <taro@example.test>\r\nreply-to: ") +
                                        servers->address() + QStringLiteral("\r\ndate: ")))
        << forwarded[4].toStdString();
    EXPECT_TRUE(forwarded[4].contains(QStringLiteral("明日は休みです。")));
}

TEST_F(MailboxPollDeliveryTest, EmptyMailboxLeavesNoTrace)
{
    poll->CheckMailbox();
    EXPECT_TRUE(UsedHistoryLines(schedule).isEmpty());
    EXPECT_EQ(servers->messageCount(), 0);
}

} // namespace
} // namespace quillan
