#include "device_wiring.h"

#include "device/learned_signal_files.h"
#include "device/macro_files.h"
#include "device/macro_store.h"
#include "device/name_files.h"
#include "device/qt_serial_port.h"
#include "device/tessaro_simulator.h"

#include <QtGlobal>

namespace quillan {

void LoadDeviceData(MacroTables& macros, const DataFolder& folder)
{
    LoadLearnedSignals(macros, folder);
    LoadRemoteNames(macros, folder);
    LoadMacros(macros, folder);
    LoadSignalNames(macros, folder);
}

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
    unit->open(1);
    return unit;
}

} // namespace quillan
