#include "schedule_loader.h"

#include "core/clock.h"
#include "core/data_folder.h"
#include "core/log.h"
#include "core/schedule.h"
#include "core/schedule_files.h"
#include "next_occurrence.h"

#include <QSet>

namespace quillan {
namespace {

// Reservation files exist for systems 0..98 at most; any above the table are strays.
constexpr int kLastReservationFile = 99;

// Deleted for good, with the reservations they hold. One look through the folder finds them
// under any spelling.
void RemoveStrayReservationFiles(int systemMax, DataFolder& folder)
{
    QSet<QString> strays;
    for (int system = systemMax + 1; system <= kLastReservationFile; ++system) {
        strays.insert(ReservationFileName(system).toCaseFolded());
    }
    for (const QString& name : folder.fileNames()) {
        if (strays.contains(name.toCaseFolded())) {
            folder.remove(name);
        }
    }
}

} // namespace

void LoadSchedule(Schedule& schedule, DataFolder& folder, const Clock& clock, const TableSizes& sizes)
{
    // Every file carries the selection; the last one read wins.
    for (int system = 0; system <= schedule.systemMax(); ++system) {
        if (const std::optional<int> selection = LoadReservationFile(schedule, system, folder)) {
            schedule.selectedSystem = *selection;
        }
    }
    // Only a sound Sys_Max.DAT that agrees with the table says which files are strays; a table
    // sized any other way must not cost the reservations of the systems it left out.
    if (sizes.strayFilesMayGo && sizes.systemMax == schedule.systemMax()) {
        RemoveStrayReservationFiles(schedule.systemMax(), folder);
    } else {
        qCInfo(lcFiles) << "No reservation file deleted: the number of systems comes from no sound Sys_Max.DAT";
    }
    if (schedule.selectedSystem < 0 || schedule.selectedSystem > schedule.systemMax()) {
        schedule.selectedSystem = 0;
    }
    LoadFlyingSeconds(schedule, folder);
    LoadOverrunSeconds(schedule, folder);

    ComputeAllFireTimes(schedule);
    schedule.now = clock.now();
    NormalizeAllEnds(schedule);
    CatchUpReservations(schedule);
    AdvanceAllToSelectedWeekday(schedule);
    ComputeAllFireTimes(schedule);
    CompactReservations(schedule);
}

} // namespace quillan
