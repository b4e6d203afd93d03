#pragma once

namespace quillan {

// What the scheduler asks of whoever hosts its timers.
class SchedulerHost
{
public:
    virtual ~SchedulerHost() = default;

    // Stops the scheduler tick and the clock display / starts both again.
    virtual void stopTimers() = 0;
    virtual void startTimers() = 0;
    virtual void saveHistory() = 0;
    virtual void saveSchedule() = 0;
    // The reservation list of the selected system must be drawn again.
    virtual void reservationListChanged() = 0;
};

// The mail work the tick paces: the pending-mail send every 61 seconds and the mailbox poll.
class ScheduledMail
{
public:
    virtual ~ScheduledMail() = default;

    // Sends the mail still waiting; returns true when nothing was pending.
    virtual bool sendPendingMail() = 0;
    virtual bool pollEnabled() const = 0;
    virtual int pollIntervalSeconds() const = 0;
    // Whether a poll may run now (hours, recording in progress); a reservation due soon is
    // checked by the scheduler itself.
    virtual bool pollAllowedNow() const = 0;
    virtual void pollMailbox() = 0;
};

} // namespace quillan
