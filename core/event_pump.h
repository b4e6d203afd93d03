#pragma once

namespace quillan {

// Lets pending window events run while a sequence waits for a device or a server, so the
// windows stay responsive. Never spins the processor: each call blocks for a short while when
// nothing is pending.
class EventPump
{
public:
    virtual ~EventPump() = default;

    // Runs the events that are pending, waiting at most a few milliseconds for one to arrive.
    virtual void processPendingEvents() = 0;
    // Waits the given time while events keep running.
    virtual void sleep(int milliseconds) = 0;
};

} // namespace quillan
