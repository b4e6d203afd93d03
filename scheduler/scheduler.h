#pragma once

#include "macro_runner.h"

#include "core/schedule.h"
#include "core/time_code.h"

#include <cstdint>
#include <optional>

namespace quillan {

class Clock;
class HistoryLog;
class ScheduledMail;
class SchedulerHost;

// False while a reservation is about to fire: an idle system's reservation starts before now +
// the given minutes, or a running reservation ends before then. The mailbox poll waits for it.
bool MailCheckAllowed(const Schedule& schedule, TimeCode now, int minutes);

// Fires reservations once per clock second: at most one start and one end per pass, then
// moves reservations whose window has passed to their next occurrence. The same tick paces
// the pending-mail send and the mailbox poll.
//
// A macro that does not finish (the program is stopping, or the port failed) stops the pass
// where it is: its reservation is not marked as started or ended, nothing more runs, and the
// timers stay stopped for the caller to end the program.
class Scheduler
{
public:
    // `mail` may be null when no mail work is wired.
    Scheduler(Schedule& schedule, const Clock& clock, MacroRunner& runner, SchedulerHost& host, HistoryLog& history,
              ScheduledMail* mail);
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Called by the host's timer, several times a second; does work once per clock second.
    // A tick that arrives while an earlier one is still at work (a macro, a mail send or poll
    // lets events run) returns at once. Returns the outcome of a macro that did not finish.
    std::optional<MacroOutcome> tick();
    // True while a tick is at work (a macro, a mail send or a poll may be letting events run).
    bool busy() const { return m_busy; }
    // One pass of the scheduler over the tables.
    std::optional<MacroOutcome> SchedulerStep();

private:
    std::optional<MacroOutcome> startStep(TimeCode now);
    std::optional<MacroOutcome> endStep(TimeCode now);
    // Hands the reservation to the macro runner and waits for the macro to finish.
    MacroOutcome runMacro(int system, int slot, MacroKind kind, TimeCode now);
    void bookkeeping();
    void paceMail();
    void noticeClockStep(TimeCode wall, std::int64_t monotonicMs);

    Schedule& m_schedule;
    const Clock& m_clock;
    MacroRunner& m_runner;
    SchedulerHost& m_host;
    HistoryLog& m_history;
    ScheduledMail* m_mail;

    bool m_busy = false;
    TimeCode m_lastTick;
    std::int64_t m_lastTickMonotonicMs = 0;
    int m_sendCounter = 0;
    int m_pollCounter = 0;
};

} // namespace quillan
