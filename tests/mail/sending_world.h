#pragma once

#include "mail/mail_sender.h"
#include "mail/mail_settings.h"

#include "core/schedule.h"
#include "core/time_code.h"
#include "support/fake_clock.h"
#include "support/fake_event_pump.h"
#include "support/scripted_mail_library.h"

namespace quillan::test {

// What the sending tests share: the accounts (POP3 "pop.test" as "taro", SMTP "smtp.test",
// the own address timer@example.test), a scripted library, a clock that starts at
// 2024-01-31 21:30:00 and moves only while the sender waits, an empty history, and the sender.
struct SendingWorld
{
    SendingWorld()
    {
        settings.pop3Server = QStringLiteral("pop.test");
        settings.smtpServer = QStringLiteral("smtp.test");
        settings.mailUserId = QStringLiteral("taro");
        settings.mailPassword = QStringLiteral("hunter2");
        settings.mailAddress = QStringLiteral("timer@example.test");
        schedule.historyLines.assign(kHistoryLineCount, QString());
    }

    // A STAT answer of a mailbox that was logged in to.
    static MailAnswer LoggedIn() { return QStringList{QStringLiteral("+OK Logged in."), QStringLiteral("0 0")}; }

    MailSettings settings;
    FakeClock clock{TimeCode::fromParts(2024, 1, 31, 21, 30, 0)};
    FakeEventPump pump{clock};
    ScriptedMailLibrary library;
    Schedule schedule{2, 4};
    MailSender sender{settings, library, clock, pump, schedule, QStringLiteral("/data")};
};

} // namespace quillan::test
