#pragma once

#include <optional>

namespace quillan {

class DataFolder;

// CopyEdit.DAT: the system last chosen as a copy's destination, or -1 when no system was
// selected. Nothing for a missing or damaged file, or for -1: then no system is preselected.
std::optional<int> LoadCopyEditChoice(const DataFolder& folder);
// `system` nothing is written as -1.
[[nodiscard]] bool SaveCopyEditChoice(std::optional<int> system, DataFolder& folder);

} // namespace quillan
