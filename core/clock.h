#pragma once

#include "time_code.h"

#include <QElapsedTimer>

#include <cstdint>

namespace quillan {

// The local wall clock at one-second resolution, beside a monotonic clock that never steps.
// A wall reading is taken whole, so its date and its time of day always belong to the same
// instant. Comparing how far each moved tells a step of the wall clock (a correction, the end
// of summer time) from time passing.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual TimeCode now() const = 0;
    // Milliseconds from an arbitrary start; only differences mean anything.
    virtual std::int64_t monotonicMs() const = 0;
};

// The operating system's local time.
class SystemClock final : public Clock
{
public:
    SystemClock();

    TimeCode now() const override;
    std::int64_t monotonicMs() const override;

private:
    QElapsedTimer m_monotonic;
};

} // namespace quillan
