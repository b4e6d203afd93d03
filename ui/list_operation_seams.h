#pragma once

#include <functional>

namespace quillan {

// What the list operations take from the windows built beside them.
struct ListOperationSeams
{
    // Opens the reservation entry dialog on a filled slot and returns when it has closed.
    std::function<void(int system, int slot)> editReservation;
    // Checks the reservation against the others and warns about an overlap.
    std::function<void(int system, int slot)> checkOverlap;
};

} // namespace quillan
