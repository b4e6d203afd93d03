#pragma once

#include "device/macro_executor.h"
#include "device/synchronous_macro_runner.h"
#include "scheduler/scheduler.h"
#include "support/idle_scheduler_host.h"
#include "support/no_comment_mail.h"

namespace quillan::test {

// Slot 1 of system 0, filled as a commit leaves it: 21:00 to 21:01 on 8 January 2024 and every
// day after, two runs left.
inline Reservation& DailyReservation(Schedule& schedule)
{
    Reservation& r = schedule.at(0, 1);
    r.startTime = TimeCode{20240108210000};
    r.endTime = TimeCode{20240108210100};
    r.fireStart = r.startTime;
    r.fireEnd = r.endTime;
    r.weekdays = {1, 1, 1, 1, 1, 1, 1};
    r.remaining = 2;
    return r;
}

// The scheduler in front of the macro executor, without a window: a macro it fires runs to its
// end within the tick, and no notification mail goes out.
class ScheduledMacros
{
public:
    ScheduledMacros(Schedule& schedule, const MacroTables& macros, UnitLink& link, Prompter& prompter,
                    HistoryLog& history, RecordingControl& recording, const Clock& clock, EventPump& pump)
        : m_executor(schedule, macros, link, prompter, history, recording, m_mail), m_runner(m_executor, pump),
          m_scheduler(schedule, clock, m_runner, m_host, history, nullptr)
    {}

    void tick() { m_scheduler.tick(); }

private:
    NoCommentMail m_mail;
    MacroExecutor m_executor;
    SynchronousMacroRunner m_runner;
    IdleSchedulerHost m_host;
    Scheduler m_scheduler;
};

} // namespace quillan::test
