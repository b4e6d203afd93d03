/*
 * Sends the one pending mail after a POP3 login, retrying each library call with pauses during
 * which the program's events keep running. SendPendingMail guards itself with m_busy and copies
 * both the settings and the pending mail before the slow calls. Afterwards it compares the pending
 * mail with its copy, because setPending may run while it waits. receive and send are the retry
 * loops the mailbox poll also uses, and every outcome goes into the schedule's history through
 * AddMailHistoryEntry.
 */
#include "mail_sender.h"

#include "mail_history.h"
#include "wait_seconds.h"

#include "core/clock.h"
#include "core/event_pump.h"
#include "core/log.h"

#include <QScopeGuard>

#include <utility>

namespace quillan {
namespace {

const QString kMailKind = QStringLiteral("Mail");

bool SameMail(const PendingMail& a, const PendingMail& b)
{
    return a.to == b.to && a.subject == b.subject && a.body == b.body;
}

} // namespace

MailSender::MailSender(const MailSettings& settings, MailLibrary& library, const Clock& clock, EventPump& pump,
                       Schedule& schedule, QString folder)
    : m_settings(settings), m_library(library), m_clock(clock), m_pump(pump), m_schedule(schedule),
      m_folder(std::move(folder))
{}

bool MailSender::SendPendingMail()
{
    if (!m_pending.pending()) {
        return true;
    }
    if (m_busy) {
        return false;
    }
    m_busy = true;
    // The guard clears the flag on every return, including the early failures below.
    const auto done = qScopeGuard([this] { m_busy = false; });
    // What the send started with stays in force, even when the settings change meanwhile.
    const MailSettings settings = m_settings;

    WaitSeconds(kSecondsBetweenAttempts);
    const MailAnswer login = receive(settings, QStringLiteral("STAT"), kLoginAttempts);
    if (const QString* failure = std::get_if<QString>(&login)) {
        AddMailHistoryEntry(*failure);
        return false;
    }

    WaitSeconds(kSecondsBetweenAttempts);
    const PendingMail mail = m_pending;
    const QString error = send(settings, mail, kSendAttempts);
    // A mail queued while this one was on its way stays pending, whatever became of this one.
    const bool replaced = !SameMail(m_pending, mail);
    if (!error.isEmpty()) {
        AddMailHistoryEntry(error);
        if (replaced) {
            // The history names the mail only when it failed and has already been replaced. A mail
            // that was not replaced stays pending for a later tick.
            AddMailHistoryEntry(QStringLiteral("破棄:") + mail.subject);
        }
        return false;
    }
    AddMailHistoryEntry(QStringLiteral("送信を実施：") + mail.subject);
    if (!replaced) {
        m_pending = PendingMail{};
    }
    // This is true only when nothing is left. A replacement queued during the send makes even a
    // successful send return false.
    return !m_pending.pending();
}

MailAnswer MailSender::receive(const MailSettings& settings, const QString& command, int attempts)
{
    for (int attempt = 1;; ++attempt) {
        MailAnswer answer =
            m_library.RcvMail(settings.pop3Server, settings.mailUserId, settings.mailPassword, command, m_folder);
        const QString* failure = std::get_if<QString>(&answer);
        // With attempts 7 the library is called at most seven times, with six waits in between. An
        // attempts value of 0 or 1 still makes exactly one call.
        if (failure == nullptr || attempt >= attempts) {
            return answer;
        }
        qCInfo(lcMail).noquote()
            << QStringLiteral("%1 attempt %2 of %3 failed: %4").arg(command).arg(attempt).arg(attempts).arg(*failure);
        m_pump.processPendingEvents();
        WaitSeconds(kSecondsBetweenAttempts);
    }
}

QString MailSender::send(const MailSettings& settings, const PendingMail& mail, int attempts)
{
    for (int attempt = 1;; ++attempt) {
        QString error =
            m_library.SendMail(settings.smtpServer, mail.to, settings.mailAddress, mail.subject, mail.body, QString());
        if (error.isEmpty() || attempt >= attempts) {
            return error;
        }
        qCInfo(lcMail).noquote()
            << QStringLiteral("sending attempt %1 of %2 failed: %3").arg(attempt).arg(attempts).arg(error);
        m_pump.processPendingEvents();
        WaitSeconds(kSecondsBetweenAttempts);
    }
}

void MailSender::WaitSeconds(int n)
{
    quillan::WaitSeconds(n, m_clock, m_pump);
}

void MailSender::AddMailHistoryEntry(const QString& text)
{
    quillan::AddMailHistoryEntry(m_schedule, m_clock.now(), kMailKind, text);
}

} // namespace quillan
