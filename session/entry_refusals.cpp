/*
 * Decides whether the main window may open an entry dialog or the sleep timer for a system, and
 * gives the message box's title and text when it may not.
 */
#include "entry_refusals.h"

#include "core/schedule.h"

namespace quillan {

std::optional<Refusal> RefuseNewReservation(Schedule& schedule, int system)
{
    CompactReservations(schedule);
    if (IsTableFull(schedule, system)) {
        return Refusal{QStringLiteral("注意！"), QStringLiteral("予約が満杯です！")};
    }
    return std::nullopt;
}

std::optional<Refusal> RefuseSleepTimer(Schedule& schedule, int system)
{
    // A system in a group gets the group wording; both branches ask the same IsSystemBusy, and
    // only the text differs.
    if (schedule.system(system).groupMask != 0) {
        if (IsSystemBusy(schedule, system)) {
            return Refusal{QStringLiteral("注意"),
                           QStringLiteral("グループ内で動作中の予約があるため登録できません！")};
        }
    } else if (IsSystemBusy(schedule, system)) {
        return Refusal{QStringLiteral("注意"), QStringLiteral("動作中の予約があるため登録できません！")};
    }
    return RefuseNewReservation(schedule, system);
}

} // namespace quillan
