#pragma once

#include "core/time_code.h"
#include "scheduler/scheduler_host.h"

#include <QString>

namespace quillan {

class Clock;
class MailSender;
class MailboxPoll;
struct RecordingSettings;

// Whether the hour of `now` lies in the polling window, both hours included. The hours are
// compared as two-character texts; a start after the end is a window across midnight.
bool InPollingHours(const QString& startHour, const QString& endHour, TimeCode now);

// The mail work as the scheduler's tick paces it: the pending mail, and the mailbox poll
// within the polling hours and, when the settings ask for it, only while nothing records.
class MailPollPacing final : public ScheduledMail
{
public:
    MailPollPacing(MailSender& sender, MailboxPoll& poll, const RecordingSettings& recording, const Clock& clock);

    bool sendPendingMail() override;
    bool pollEnabled() const override;
    int pollIntervalSeconds() const override;
    bool pollAllowedNow() const override;
    // The tick has already sent what was pending.
    void pollMailbox() override;

private:
    MailSender& m_sender;
    MailboxPoll& m_poll;
    const RecordingSettings& m_recording;
    const Clock& m_clock;
};

} // namespace quillan
