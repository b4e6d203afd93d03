#pragma once

#include "mail/mail_settings.h"
#include "support/mail_servers/test_mail_servers.h"

namespace quillan::test {

// Mail settings for the test servers' mailbox, sending through the port that takes mail only
// after STARTTLS and a login.
inline MailSettings ServerAccountSettings(const TestMailServers& servers)
{
    MailSettings settings;
    settings.pop3Server = servers.pop3();
    settings.smtpServer = QStringLiteral("smtp://") + servers.submission();
    settings.mailUserId = servers.user();
    settings.mailPassword = servers.password();
    return settings;
}

} // namespace quillan::test
