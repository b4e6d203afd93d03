/*
 * Checks and stores the table sizes that the next start will use.
 */
#include "maxima_change.h"

#include "core/schedule.h"
#include "core/schedule_files.h"

namespace quillan {
namespace {

bool IsTableSize(int n)
{
    return n >= kMinTableSize && n <= kMaxTableSize;
}

} // namespace

MaximaChange ChangeMaxima(int systems, int reservations, DataFolder& folder)
{
    if (!IsTableSize(systems)) {
        return MaximaChange::SystemCountOutOfRange;
    }
    if (!IsTableSize(reservations)) {
        return MaximaChange::ReservationCountOutOfRange;
    }
    TableSizes sizes;
    // The stored value is the highest system number, which counts from 0, while the reservation
    // count is kept as given: 10 systems store 9, and 10 reservations store 10.
    sizes.systemMax = systems - 1;
    sizes.reservationMax = reservations;
    return SaveTableSizes(sizes, folder) ? MaximaChange::Saved : MaximaChange::NotSaved;
}

} // namespace quillan
