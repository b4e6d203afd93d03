#pragma once

#include <QStringList>

namespace quillan {

class DataFolder;
class MacroTables;
class Schedule;

// Exchanges two systems with everything they own: every reservation in slots 1..reservationMax,
// the name, the groups, the flying and overrun seconds, and the start and end macros with all
// their steps and descriptions. The scratch row and the selection stay where they are.
void SwapSystems(Schedule& schedule, MacroTables& macros, int systemA, int systemB);

// Writes every file that holds what a system owns, in this order: the macros, the flying and
// the overrun seconds, the reservations, the groups and the names. Returns the names of the
// files that could not be written.
QStringList SaveSystemFiles(const Schedule& schedule, const MacroTables& macros, DataFolder& folder);

} // namespace quillan
