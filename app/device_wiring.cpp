#include "device_wiring.h"

#include "device/qt_serial_port.h"
#include "device/tessaro_simulator.h"

#include <QtGlobal>

namespace quillan {
namespace {

constexpr int kDemonstrationLooks = 200;

} // namespace

bool IsSimulatedUnit()
{
    return qEnvironmentVariable("QUILLAN_SIMULATED_UNIT") == QStringLiteral("1");
}

std::unique_ptr<SerialPort> MakeUnitPort()
{
    if (!IsSimulatedUnit()) {
        return std::make_unique<QtSerialPort>();
    }
    auto unit = std::make_unique<TessaroSimulator>(qEnvironmentVariable("QUILLAN_SIMULATED_UNIT_LOG"));
    // As start-up opens a port: DTR and RTS raised.
    unit->open(1);
    unit->setDtr(true);
    unit->setRts(true);
    // Learning needs a key pressed in front of the unit; the simulated one presses its own a
    // moment (about two seconds of looks) after it was armed.
    unit->setDemonstrationKeyPress(kDemonstrationLooks);
    return unit;
}

} // namespace quillan
