#pragma once

namespace quillan {

class Clock;
class EventPump;

// Returns once the clock's second has changed n + 1 times, so a wait of 5 lasts between 5 and 6
// seconds. Events keep running meanwhile and the processor rests between looks at the clock.
void WaitSeconds(int n, const Clock& clock, EventPump& pump);

} // namespace quillan
