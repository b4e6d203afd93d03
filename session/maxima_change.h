#pragma once

namespace quillan {

class DataFolder;

enum class MaximaChange
{
    Saved,
    SystemCountOutOfRange,
    ReservationCountOutOfRange,
    NotSaved,
};

// Stores a new number of systems and of reservations per system for the next start. The number
// of systems is checked first, then the number of reservations; only when both lie in 2..99 are
// Sys_Max.DAT and PGM_Max.DAT written. The running tables keep their sizes.
MaximaChange ChangeMaxima(int systems, int reservations, DataFolder& folder);

} // namespace quillan
