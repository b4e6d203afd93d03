#pragma once

#include "schedule.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace quillan {

class DataFolder;

// The table sizes the program starts with: Sys_Max.DAT holds the number of systems,
// PGM_Max.DAT the number of reservation slots of each system.
struct TableSizes
{
    int systemMax = kDefaultSystemMax;
    int reservationMax = kDefaultReservationMax;
    // True only when the number of systems came from a sound Sys_Max.DAT: then, and only then,
    // reservation files of systems above the table are strays that may be deleted.
    bool strayFilesMayGo = false;
};

// A missing sizes file leaves its default. One that exists but is empty, damaged, out of 2..99
// or unreadable loses no reservation: the number of systems becomes the highest n of a
// PGMn.DAT present + 1, the number of slots the most reservations any of them holds, both kept
// within 2..99.
TableSizes LoadTableSizes(const DataFolder& folder);
[[nodiscard]] bool SaveTableSizes(const TableSizes& sizes, DataFolder& folder);
// What Sys_Max.DAT (the number of systems) and PGM_Max.DAT hold, as the maxima dialog shows
// them: nothing for a file that is missing or holds no number of 2..99.
struct StoredTableSizes
{
    std::optional<int> systems;
    std::optional<int> reservations;
};
StoredTableSizes LoadStoredTableSizes(const DataFolder& folder);

// "PGM" + the system number + ".DAT".
QString ReservationFileName(int system);
// Writes every system's reservation file: one record per slot 1..reservationMax, then the
// selected system. Returns false when any file could not be written.
[[nodiscard]] bool SaveSchedule(const Schedule& schedule, DataFolder& folder);
// Reads the system's reservation file into its slots, record by record: a damaged record
// leaves its slot empty and costs no other. The last record is the selection when it holds a
// single value. Returns the selected system the file names, 0 when the file holds more
// reservations than the table has slots (it was written for a larger table), and nullopt when
// the file or its selection cannot be read.
std::optional<int> LoadReservationFile(Schedule& schedule, int system, const DataFolder& folder);

// "システム" and the number, in full-width digits for 0..9.
QString DefaultSystemName(int system);
// A name that cannot be read gets the default name.
void LoadSystemNames(Schedule& schedule, const DataFolder& folder);
[[nodiscard]] bool SaveSystemNames(const Schedule& schedule, DataFolder& folder);

// Groups.DAT, Frying.DAT and OverRun.DAT hold one number per system; a record that cannot be
// read leaves the system's field as it was.
void LoadGroups(Schedule& schedule, const DataFolder& folder);
[[nodiscard]] bool SaveGroups(const Schedule& schedule, DataFolder& folder);
void LoadFlyingSeconds(Schedule& schedule, const DataFolder& folder);
[[nodiscard]] bool SaveFlyingSeconds(const Schedule& schedule, DataFolder& folder);
void LoadOverrunSeconds(Schedule& schedule, const DataFolder& folder);
[[nodiscard]] bool SaveOverrunSeconds(const Schedule& schedule, DataFolder& folder);

// RIREKI.DAT: the history lines, newest first.
void LoadHistory(Schedule& schedule, const DataFolder& folder);
[[nodiscard]] bool SaveHistory(const Schedule& schedule, DataFolder& folder);

enum class WindowState : std::int16_t
{
    Normal = 0,
    Minimized = 1,
    Maximized = 2
};

std::optional<WindowState> LoadWindowState(const DataFolder& folder);
[[nodiscard]] bool SaveWindowState(WindowState state, DataFolder& folder);

// The main window's left and top edges in twips; either may be unreadable.
struct WindowPosition
{
    std::optional<std::int32_t> left;
    std::optional<std::int32_t> top;
};

WindowPosition LoadWindowPosition(const DataFolder& folder);
[[nodiscard]] bool SaveWindowPosition(std::int32_t left, std::int32_t top, DataFolder& folder);
// Where a saved edge puts the window along one axis: not before 0, and pulled back so the
// window ends within the screen. A window larger than the screen starts at 0, so its title
// bar stays reachable.
std::int32_t PlaceWindowEdge(std::int32_t savedEdge, std::int32_t windowExtent, std::int32_t screenExtent);

} // namespace quillan
