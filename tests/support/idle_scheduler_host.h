#pragma once

#include "scheduler/scheduler_host.h"

namespace quillan::test {

// A host with no window: timers, saving and redrawing are nothing.
class IdleSchedulerHost final : public SchedulerHost
{
public:
    void stopTimers() override {}
    void startTimers() override {}
    void saveHistory() override {}
    void saveSchedule() override {}
    void reservationListChanged() override {}
};

} // namespace quillan::test
