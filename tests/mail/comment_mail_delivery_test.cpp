// The notification mail on its way through the real mail library to real servers: the login,
// the sending, and what arrives in the mailbox.
#include "mail/comment_mail.h"
#include "mail/curl_vmime_mail_library.h"
#include "mail/mail_sender.h"
#include "mail/mime_message_reader.h"

#include "server_account.h"

#include "core/schedule.h"
#include "scheduler/history_log.h"
#include "support/fake_clock.h"
#include "support/fake_event_pump.h"
#include "support/mail_servers/test_mail_servers.h"
#include "support/temp_data_folder.h"

#include <gtest/gtest.h>

#include <optional>

namespace quillan {
namespace {

using test::TestMailServers;

// Runs against real mail servers named in the environment, so each test starts from an emptied
// mailbox. SetUp builds the library, the sender and the mailer in that order because each one is
// handed the one before it.
class CommentMailDeliveryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        servers = TestMailServers::fromEnvironment();
        ASSERT_TRUE(servers) << "no test mail servers: run through ctest";
        ASSERT_TRUE(servers->clearMailbox());
        settings = test::ServerAccountSettings(*servers);
        settings.mailAddress = QStringLiteral("Quillan <quillan@example.test>");
        library.emplace(pump, MailConnectionOptions{servers->caFile(), 20});
        sender.emplace(settings, *library, clock, pump, schedule, folder.path());
        mailer.emplace(schedule, *sender);

        // Filling every history line with an empty string leaves UsedHistoryLines nothing to
        // report before the test acts.
        schedule.historyLines.assign(kHistoryLineCount, QString());
        schedule.system(1).systemName = QStringLiteral("居間");
        Reservation& r = schedule.at(1, 1);
        // The placeholders read these values: the start of 20:59:30 gives 2059, the end gives 2200
        // and channel 105 gives BS5.
        r.fireStart = TimeCode::fromParts(2024, 1, 31, 20, 59, 30);
        r.fireEnd = TimeCode::fromParts(2024, 1, 31, 22, 0, 0);
        r.channel = 105;
        r.remaining = 1;
        schedule.currentSystem = 1;
        schedule.currentReservation = 1;
    }

    QString comment() const
    {
        // The first line becomes the subject and the second sends the mail to the test server's
        // own address. The rest is the body, whose %title$ repeats the expanded subject.
        return QStringLiteral("%system$の録画 %ch$ %start$\r\nmailto:") + servers->address() +
               QStringLiteral("\r\n%title$ を始めました。\r\n終了 %end$");
    }

    std::optional<TestMailServers> servers;
    test::TempDataFolder folder;
    MailSettings settings;
    // The clock stands ten seconds after the reservation's fireStart.
    test::FakeClock clock{TimeCode::fromParts(2024, 1, 31, 20, 59, 40)};
    // Waits pass on the fake clock at once; the library's own work still takes real time.
    test::FakeEventPump pump{clock};
    Schedule schedule{1, 4};
    std::optional<CurlVmimeMailLibrary> library;
    std::optional<MailSender> sender;
    std::optional<NotificationMailer> mailer;
};

TEST_F(CommentMailDeliveryTest, TheExpandedCommentArrivesInTheMailbox)
{
    mailer->SendCommentMail(comment());

    EXPECT_FALSE(sender->pending().pending());
    const QStringList history = UsedHistoryLines(schedule);
    ASSERT_EQ(history.size(), 1);
    EXPECT_TRUE(history[0].endsWith(QStringLiteral(" 送信を実施：居間の録画 BS5 2059"))) << history[0].toStdString();

    ASSERT_TRUE(servers->waitForCount(1));
    // The answer lists the four requested headers in that order and then the body, so the body is
    // the fifth entry.
    const MailAnswer read = ReadMessage(servers->message(1), QStringLiteral("subject:from:reply-to:date:"));
    ASSERT_TRUE(std::holds_alternative<QStringList>(read));
    const QStringList mail = std::get<QStringList>(read);
    ASSERT_EQ(mail.size(), 5);
    EXPECT_EQ(mail[0], QStringLiteral("subject: 居間の録画 BS5 2059"));
    EXPECT_EQ(mail[1], QStringLiteral("from: Quillan <quillan@example.test>"));
    EXPECT_EQ(mail[4], QStringLiteral("居間の録画 BS5 2059 を始めました。\r\n終了 2200"));
}

TEST_F(CommentMailDeliveryTest, AMailboxThatRefusesTheLoginKeepsTheMailPendingAndSaysWhy)
{
    // The test expects the sender to see this change made after SetUp, so its login is refused.
    settings.mailPassword = QStringLiteral("not-the-password");
    mailer->SendCommentMail(comment());

    EXPECT_EQ(sender->pending().subject, QStringLiteral("居間の録画 BS5 2059"));
    const QStringList history = UsedHistoryLines(schedule);
    ASSERT_EQ(history.size(), 1);
    EXPECT_FALSE(history[0].contains(QStringLiteral("not-the-password"))) << history[0].toStdString();
    EXPECT_FALSE(history[0].contains(QStringLiteral("送信を実施"))) << history[0].toStdString();
    EXPECT_EQ(servers->messageCount(), 0);

    // The right password next time: the tick's retry sends the mail that waited.
    settings.mailPassword = servers->password();
    // This returns true once the waiting mail has been handed to the server, and the mailbox then
    // shows it.
    EXPECT_TRUE(sender->SendPendingMail());
    EXPECT_TRUE(servers->waitForCount(1));
}

} // namespace
} // namespace quillan
