#include "wait_seconds.h"

#include "core/clock.h"
#include "core/event_pump.h"

namespace quillan {
namespace {

// Often enough to see each change of the second promptly.
constexpr int kLookIntervalMs = 50;

} // namespace

void WaitSeconds(int n, const Clock& clock, EventPump& pump)
{
    TimeCode seen = clock.now();
    for (int changes = 0; changes <= n;) {
        pump.sleep(kLookIntervalMs);
        const TimeCode now = clock.now();
        if (now != seen) {
            seen = now;
            ++changes;
        }
    }
}

} // namespace quillan
