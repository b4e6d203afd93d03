#pragma once

#include "core/event_pump.h"

#include <chrono>
#include <future>
#include <utility>

namespace quillan {

// Runs `work` on a thread of its own and returns its result. The calling thread meanwhile keeps
// running its events through the pump (which rests between them), so a window stays alive
// while a server is slow. `work` must not touch anything the caller's events may change.
template <typename Work> auto RunOffThread(EventPump& pump, Work&& work)
{
    auto result = std::async(std::launch::async, std::forward<Work>(work));
    while (result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        pump.processPendingEvents();
    }
    return result.get();
}

} // namespace quillan
