#pragma once

#include <QString>

namespace quillan {

// Where the program keeps its data, in this order:
// - homeVariable (QUILLAN_HOME) when it is not empty;
// - the executable's folder when it already holds the program's data files, for a copy that
//   travels with its data;
// - otherwise dataHome, the per-user data folder ($XDG_DATA_HOME/quillan), so that a build or
//   an installation never mixes its own files with the reservations.
QString ChooseDataFolder(const QString& homeVariable, const QString& executableFolder, const QString& dataHome);

// True when the folder holds a file only this program writes: a reservation file PGM<n>.DAT,
// SYSNAME.DAT, Sys_Max.DAT or PGM_Max.DAT, in any letter case.
bool HoldsProgramData(const QString& folder);

} // namespace quillan
