#pragma once

#include <QString>

#include <optional>

namespace quillan {

class Schedule;

// Why the main window will not open a dialog for a system, with the box's title.
struct Refusal
{
    QString title;
    QString text;

    friend bool operator==(const Refusal&, const Refusal&) = default;
};

// Before an entry dialog: compacts the tables, then refuses when the system has no free slot.
std::optional<Refusal> RefuseNewReservation(Schedule& schedule, int system);
// Before the sleep timer: refuses while a reservation of the system, or of its group, is
// running; then as before an entry dialog.
std::optional<Refusal> RefuseSleepTimer(Schedule& schedule, int system);

} // namespace quillan
