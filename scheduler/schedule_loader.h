#pragma once

namespace quillan {

class Clock;
class DataFolder;
class Schedule;
struct TableSizes;

// Fills the tables from the reservation files and brings every reservation up to date: a
// reservation whose time passed while the program was off moves to its next occurrence.
// Reservation files of systems beyond the table are deleted, but only when the sizes the table
// was made from came from a sound Sys_Max.DAT. Unreadable files and values leave the tables as
// they were.
void LoadSchedule(Schedule& schedule, DataFolder& folder, const Clock& clock, const TableSizes& sizes);

} // namespace quillan
