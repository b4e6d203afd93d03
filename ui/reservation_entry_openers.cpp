/*
 * Wraps ReservationEntry for its callers. Open builds an EntryContext from the session, the
 * prompter and the optional seams, runs the dialog modally on the stack and reports whether it
 * committed. New reservations go to the schedule's selected system with slot 0, which the new
 * kinds do not use. The editor first refuses a system or slot out of range, as well as an empty
 * slot.
 */
#include "reservation_entry_openers.h"

#include "reservation_entry.h"

#include "core/schedule.h"
#include "session/session.h"

namespace quillan {
namespace {

bool Open(Session& session, Prompter& prompter, ReservationEntry::Kind kind, int system, int slot,
          const EntryOpenerSeams& seams, QWidget* parent)
{
    EntryContext context{
        session.schedule(),
        session.clock(),
        prompter,
        [&session] { session.saveSchedule(); },
        [&session] { session.reservationListChanged(); },
        seams.selectListRow,
        seams.chooseFixedPhrase,
    };
    ReservationEntry dialog(kind, std::move(context), system, slot, parent);
    dialog.attachSession(session);
    dialog.exec();
    return dialog.committed();
}

} // namespace

bool OpenNewReservation(Session& session, Prompter& prompter, bool detailed, const EntryOpenerSeams& seams,
                        QWidget* parent)
{
    const auto kind = detailed ? ReservationEntry::Kind::NewDetailed : ReservationEntry::Kind::NewByDay;
    return Open(session, prompter, kind, session.schedule().selectedSystem, 0, seams, parent);
}

bool OpenReservationEditor(Session& session, Prompter& prompter, int system, int slot, const EntryOpenerSeams& seams,
                           QWidget* parent)
{
    if (system < 0 || system > session.schedule().systemMax() || slot < 1 ||
        slot > session.schedule().reservationMax() || session.schedule().at(system, slot).isEmpty()) {
        return false;
    }
    return Open(session, prompter, ReservationEntry::Kind::EditExisting, system, slot, seams, parent);
}

} // namespace quillan
