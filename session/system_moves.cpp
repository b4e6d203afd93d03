/*
 * Exchanges two systems in place and writes every file that holds per-system data, returning the
 * names of the files whose save failed.
 */
#include "system_moves.h"

#include "core/schedule.h"
#include "core/schedule_files.h"
#include "device/macro_files.h"
#include "device/macro_store.h"

#include <utility>

namespace quillan {

void SwapSystems(Schedule& schedule, MacroTables& macros, int systemA, int systemB)
{
    // Swaps slot by slot over 1..reservationMax, then the system entries (name, groups, flying and
    // overrun seconds), then both macro kinds, so afterwards system A holds everything B had.
    for (int slot = 1; slot <= schedule.reservationMax(); ++slot) {
        SwapReservations(schedule, systemA, slot, systemB, slot);
    }
    std::swap(schedule.system(systemA), schedule.system(systemB));
    for (const MacroKind kind : {MacroKind::Start, MacroKind::End}) {
        std::swap(macros.macro(systemA, kind), macros.macro(systemB, kind));
    }
}

QStringList SaveSystemFiles(const Schedule& schedule, const MacroTables& macros, DataFolder& folder)
{
    QStringList unsaved;
    // Records the file name shown to the user for each save that returned false; all six saves run
    // even after a failure, and an empty list means every file was written.
    const auto note = [&unsaved](bool saved, const QString& name) {
        if (!saved) {
            unsaved.append(name);
        }
    };
    note(SaveMacros(macros, folder), QStringLiteral("Macro*.DAT"));
    note(SaveFlyingSeconds(schedule, folder), QStringLiteral("Frying.DAT"));
    note(SaveOverrunSeconds(schedule, folder), QStringLiteral("OverRun.DAT"));
    note(SaveSchedule(schedule, folder), QStringLiteral("PGM*.DAT"));
    note(SaveGroups(schedule, folder), QStringLiteral("Groups.DAT"));
    note(SaveSystemNames(schedule, folder), QStringLiteral("SYSNAME.DAT"));
    return unsaved;
}

} // namespace quillan
