#pragma once

#include "mail/mail_settings.h"

namespace quillan::test {

// Mail settings as a user fills them in: polling every five minutes from 22:00 to 06:59.
inline MailSettings SampleMailSettings()
{
    MailSettings settings;
    settings.pop3Server = QStringLiteral("pop.example.jp");
    settings.smtpServer = QStringLiteral("smtp.example.jp");
    settings.mailUserId = QStringLiteral("taro");
    settings.mailPassword = QStringLiteral("s3cret");
    settings.mailAddress = QStringLiteral("timer@example.jp");
    settings.reservationPassword = QStringLiteral("yoyaku");
    settings.forwardAddress = QStringLiteral("me@example.jp");
    settings.mailEnabled = 1;
    settings.mailIntervalSeconds = 300;
    settings.checkStartHour = QStringLiteral("22");
    settings.checkEndHour = QStringLiteral("06");
    return settings;
}

} // namespace quillan::test
