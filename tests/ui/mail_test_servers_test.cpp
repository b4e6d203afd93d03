// The mail settings dialog's mail test against the private mail servers: a reservation mail is
// answered, the answer, read back through the real library, is forwarded, and so is that.
#include "ui/mail_test.h"

#include "core/qt_event_pump.h"
#include "mail/curl_vmime_mail_library.h"
#include "support/fake_clock.h"
#include "support/mail_servers/test_mail_servers.h"
#include "support/scripted_prompter.h"
#include "support/temp_data_folder.h"

#include <QDir>

#include <gtest/gtest.h>

#include <optional>

namespace quillan {
namespace {

using test::TestMailServers;

class MailTestServersTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_servers = TestMailServers::fromEnvironment();
        ASSERT_TRUE(m_servers) << "no test mail servers: run through ctest";
        ASSERT_TRUE(m_servers->clearMailbox());
        m_library.emplace(m_pump, MailConnectionOptions{m_servers->caFile(), 20});
        m_test.emplace(
            *m_library, m_prompter, m_clock, [](int) {}, m_home.path());
    }

    // What the user would type: the mailbox of the servers, mail sent with a login over
    // STARTTLS, and the mailbox as its own forwarding address.
    MailSettings typed() const
    {
        MailSettings settings;
        settings.pop3Server = m_servers->pop3();
        settings.smtpServer = m_servers->submission();
        settings.mailUserId = m_servers->user();
        settings.mailPassword = m_servers->password();
        settings.mailAddress = m_servers->address();
        settings.reservationPassword = QStringLiteral("yoyaku");
        settings.forwardAddress = m_servers->address();
        return settings;
    }

    // The messages shown by one run of the test.
    QStringList run()
    {
        const std::size_t before = m_prompter.prompts().size();
        m_test->run(typed(), [](const QString&) {});
        QStringList shown;
        for (std::size_t i = before; i < m_prompter.prompts().size(); ++i) {
            shown.append(m_prompter.prompts()[i].text);
        }
        return shown;
    }

    std::optional<TestMailServers> m_servers;
    QtEventPump m_pump;
    std::optional<CurlVmimeMailLibrary> m_library;
    test::ScriptedPrompter m_prompter;
    test::FakeClock m_clock{TimeCode{20240131213005}};
    test::TempDataFolder m_home;
    std::optional<MailTest> m_test;
};

TEST_F(MailTestServersTest, AnswersAReservationMailThenForwardsTheAnswer)
{
    const QString address = m_servers->address();
    ASSERT_TRUE(m_servers->deliver("From: Taro <" + address.toUtf8() + ">\r\nTo: " + address.toUtf8() +
                                   "\r\nSubject: yoyaku\r\nDate: Wed, 31 Jan 2024 21:29:00 +0900\r\n"
                                   "Message-ID: <mail-test-1@example.test>\r\n\r\nplease answer\r\n"));

    const QStringList answered = run();
    ASSERT_FALSE(answered.isEmpty());
    EXPECT_EQ(answered.constFirst(),
              answered.constFirst().section(QStringLiteral("\r\n"), 0, 0) + QStringLiteral("\r\nメールが届いています"));
    ASSERT_GE(answered.size(), 4);
    EXPECT_TRUE(answered[1].startsWith(QStringLiteral("受信したメールの内容\r\nsubject: yoyaku\r\n")))
        << answered[1].toStdString();
    EXPECT_EQ(answered.constLast(), address + QStringLiteral("に返信メールを送りました｡"));
    // The message taken is gone from the mailbox and its saved copy from the folder; the
    // answer arrives in its place.
    ASSERT_TRUE(m_servers->waitForCount(1));
    EXPECT_TRUE(QDir(m_home.path()).entryList(QDir::Files).isEmpty());

    const QStringList forwarded = run();
    ASSERT_GE(forwarded.size(), 2);
    EXPECT_TRUE(forwarded[1].startsWith(QStringLiteral("受信したメールの内容\r\nsubject: 受信応答\r\n")))
        << forwarded[1].toStdString();
    EXPECT_TRUE(forwarded[1].contains(QStringLiteral("こんにちは。\r\nさようなら\r\n21:30:05")))
        << forwarded[1].toStdString();
    EXPECT_EQ(forwarded.constLast(), address + QStringLiteral("に転送メールを送りました｡"));
    ASSERT_TRUE(m_servers->waitForCount(1));

    const QStringList forwardedAgain = run();
    ASSERT_GE(forwardedAgain.size(), 2);
    EXPECT_TRUE(forwardedAgain[1].startsWith(QStringLiteral("受信したメールの内容\r\nsubject: FW: 受信応答\r\n")))
        << forwardedAgain[1].toStdString();
    EXPECT_TRUE(m_servers->clearMailbox());
}

} // namespace
} // namespace quillan
