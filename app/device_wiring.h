#pragma once

#include <memory>

namespace quillan {

class SerialPort;

// The port the unit is reached through. With QUILLAN_SIMULATED_UNIT=1 it is a simulated unit,
// already open, so the program can be tried without the hardware; QUILLAN_SIMULATED_UNIT_LOG
// then names a file that gets one line per signal the unit sent out.
std::unique_ptr<SerialPort> MakeUnitPort();
bool IsSimulatedUnit();

} // namespace quillan
