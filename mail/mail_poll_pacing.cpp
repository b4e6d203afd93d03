/*
 * Connects the mail sender and the mailbox poll to the scheduler's ScheduledMail hooks. Each
 * override reads the sender's live settings when it is called, so a change made in the dialog
 * applies from the next tick.
 */
#include "mail_poll_pacing.h"

#include "mail_sender.h"
#include "mailbox_poll.h"

#include "core/clock.h"
#include "recording/recording_settings.h"

namespace quillan {

bool InPollingHours(const QString& startHour, const QString& endHour, TimeCode now)
{
    // The hour is padded to two digits so that comparing texts orders like comparing numbers: 7
    // becomes "07", which sorts after "06" and before "22".
    const QString hour = QStringLiteral("%1").arg(now.hour(), 2, 10, QChar(u'0'));
    if (startHour <= endHour) {
        return startHour <= hour && hour <= endHour;
    }
    // Across midnight, with start "22" and end "05": "23" passes the first test, "03" passes the
    // second, and "12" fails both.
    return hour >= startHour || hour <= endHour;
}

MailPollPacing::MailPollPacing(MailSender& sender, MailboxPoll& poll, const RecordingSettings& recording,
                               const Clock& clock)
    : m_sender(sender), m_poll(poll), m_recording(recording), m_clock(clock)
{}

bool MailPollPacing::sendPendingMail()
{
    return m_sender.SendPendingMail();
}

bool MailPollPacing::pollEnabled() const
{
    return m_sender.settings().mailEnabled == 1;
}

int MailPollPacing::pollIntervalSeconds() const
{
    return m_sender.settings().mailIntervalSeconds;
}

bool MailPollPacing::pollAllowedNow() const
{
    const MailSettings& settings = m_sender.settings();
    if (!InPollingHours(settings.checkStartHour, settings.checkEndHour, m_clock.now())) {
        return false;
    }
    return !(settings.skipWhileRecording == 1 && m_recording.recording());
}

void MailPollPacing::pollMailbox()
{
    m_poll.CheckMailbox();
}

} // namespace quillan
