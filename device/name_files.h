#pragma once

namespace quillan {

class DataFolder;
class MacroTables;

// SigName.DAT: the names of signals 1..40, shared by every learned remote. Unless all 40 can be
// read, all 40 take their defaults.
void LoadSignalNames(MacroTables& tables, const DataFolder& folder);
[[nodiscard]] bool SaveSignalNames(const MacroTables& tables, DataFolder& folder);

// RC_NAME.DAT: the names of learned remotes 0..19, each brought to exactly 20 columns; a name
// that cannot be read takes its default.
void LoadRemoteNames(MacroTables& tables, const DataFolder& folder);
[[nodiscard]] bool SaveRemoteNames(const MacroTables& tables, DataFolder& folder);

} // namespace quillan
