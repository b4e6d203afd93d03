#pragma once

#include "time_code.h"

namespace quillan {

// The local wall clock at one-second resolution. A reading is taken whole, so its date and
// its time of day always belong to the same instant.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual TimeCode now() const = 0;
};

// The operating system's local time.
class SystemClock final : public Clock
{
public:
    TimeCode now() const override;
};

} // namespace quillan
