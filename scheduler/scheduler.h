#pragma once

#include "core/schedule.h"
#include "core/time_code.h"

namespace quillan {

class Clock;
class MacroRunner;
class ScheduledMail;
class SchedulerHost;

// False while a reservation is about to fire: an idle system's reservation starts before now +
// the given minutes, or a running reservation ends before then. The mailbox poll waits for it.
bool MailCheckAllowed(const Schedule& schedule, TimeCode now, int minutes);

// Fires reservations once per clock second: at most one start and one end per pass, then
// moves reservations whose window has passed to their next occurrence. The same tick paces
// the pending-mail send and the mailbox poll.
class Scheduler
{
public:
    // `mail` may be null when no mail work is wired.
    Scheduler(Schedule& schedule, const Clock& clock, MacroRunner& runner, SchedulerHost& host, ScheduledMail* mail);
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Called by the host's timer, several times a second; does work once per clock second.
    void tick();
    // One pass of the scheduler over the tables.
    void SchedulerStep();

private:
    void startStep(TimeCode now);
    void endStep(TimeCode now);
    // Hands the reservation to the macro runner and waits for the macro to finish.
    void runMacro(int system, int slot, MacroKind kind, TimeCode now);
    void bookkeeping();
    void paceMail();

    Schedule& m_schedule;
    const Clock& m_clock;
    MacroRunner& m_runner;
    SchedulerHost& m_host;
    ScheduledMail* m_mail;

    TimeCode m_lastTick;
    int m_sendCounter = 0;
    int m_pollCounter = 0; // -1 while a poll or its send runs
};

} // namespace quillan
