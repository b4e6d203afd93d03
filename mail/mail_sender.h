#pragma once

#include "mail_library.h"
#include "mail_settings.h"

#include <QString>

namespace quillan {

class Clock;
class EventPump;
class Schedule;

// Keeps the one mail still to be sent and sends it: the mailbox login first (some servers let
// only a recent POP3 login send), then the mail itself, each tried several times with waits in
// between. Also gives the mailbox poll the retried library calls it needs, so every mail
// function waits, retries and writes history the same way.
class MailSender
{
public:
    static constexpr int kLoginAttempts = 7;
    static constexpr int kSendAttempts = 7;
    static constexpr int kSecondsBetweenAttempts = 5;

    // `folder` is where the library keeps message files: the data folder.
    MailSender(const MailSettings& settings, MailLibrary& library, const Clock& clock, EventPump& pump,
               Schedule& schedule, QString folder);

    const MailSettings& settings() const { return m_settings; }
    const PendingMail& pending() const { return m_pending; }
    // Whatever was pending is replaced without a word; callers that drop a mail say so.
    void setPending(PendingMail mail) { m_pending = std::move(mail); }
    // True while SendPendingMail is at work (it lets events run while it waits).
    bool busy() const { return m_busy; }

    // True when nothing is pending or the pending mail went out; false while it stays pending.
    // A call made while one is at work returns false at once and leaves the mail to that one.
    bool SendPendingMail();

    // RcvMail with `command`, tried up to `attempts` times until the answer is a list, waiting
    // between attempts; the last answer. Uses the settings given, so a poll keeps the ones it
    // started with.
    MailAnswer receive(const MailSettings& settings, const QString& command, int attempts);
    // SendMail of `mail` from the own address, tried up to `attempts` times; empty when sent,
    // otherwise the last error text.
    QString send(const MailSettings& settings, const PendingMail& mail, int attempts);

    void WaitSeconds(int n);
    // A "Mail" line at the top of the history.
    void AddMailHistoryEntry(const QString& text);

private:
    const MailSettings& m_settings;
    MailLibrary& m_library;
    const Clock& m_clock;
    EventPump& m_pump;
    Schedule& m_schedule;
    QString m_folder;
    PendingMail m_pending;
    bool m_busy = false;
};

} // namespace quillan
