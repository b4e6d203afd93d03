#pragma once

#include "event_pump.h"

namespace quillan {

// Runs a short nested event loop: pending events are handled while the caller waits, and the
// thread sleeps in the loop when none are pending.
class QtEventPump final : public EventPump
{
public:
    void processPendingEvents() override;
    void sleep(int milliseconds) override;
};

} // namespace quillan
