#pragma once

#include <cstdint>

namespace quillan {

class DataFolder;

// ComPort.DAT: the unit's port number; 0 = not chosen yet (also for a missing or damaged file),
// -1 = the user chose not to use the unit.
inline constexpr std::int16_t kPortNotChosen = 0;
inline constexpr std::int16_t kUnitNotUsed = -1;
std::int16_t LoadComPort(const DataFolder& folder);
[[nodiscard]] bool SaveComPort(std::int16_t portNumber, DataFolder& folder);

// RetryEn.DAT: 1 = learned signals the unit reports as failed are sent again; 0 (also for a
// missing or damaged file) = not.
std::int16_t LoadResendSetting(const DataFolder& folder);
[[nodiscard]] bool SaveResendSetting(std::int16_t enabled, DataFolder& folder);

} // namespace quillan
