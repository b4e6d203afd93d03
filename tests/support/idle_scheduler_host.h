#pragma once

#include "scheduler/scheduler_host.h"

namespace quillan::test {

// A host with no window: timers, saving and redrawing are nothing, the window counts as shown.
class IdleSchedulerHost final : public SchedulerHost
{
public:
    void stopTimers() override {}
    void startTimers() override {}
    bool mainWindowShown() const override { return true; }
    void saveHistory() override {}
    void saveSchedule() override {}
    void reservationListChanged() override {}
};

} // namespace quillan::test
