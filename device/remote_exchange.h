#pragma once

namespace quillan {

class MacroTables;

// Remotes `remote` and `other` change places: their names and their 40 signals, and in every
// step of every start and end macro the device code of one becomes that of the other, so the
// macros still address the same remote control. Numbers outside 0..19, or equal ones, change
// nothing.
void ExchangeLearnedRemotes(MacroTables& tables, int remote, int other);

} // namespace quillan
