#pragma once

#include "core/schedule.h"

#include <QByteArray>
#include <QString>

namespace quillan {

class DataFolder;
class MacroTables;
struct Macro;

// "Macro" + the system number + "S.DAT" for a start macro, "E.DAT" for an end macro.
QString MacroFileName(int system, MacroKind kind);

// One macro file: the description, then the device, signal, interval and comment of each
// step. A value that is missing or damaged keeps what the macro held.
void ReadMacroFile(const QByteArray& bytes, Macro& macro);
QByteArray WriteMacroFile(const Macro& macro);

// Reads the start and end macro of every system. A value that is missing or damaged, and
// everything after the point where a file ends early, keeps what the table held.
void LoadMacros(MacroTables& tables, const DataFolder& folder);
// Rewrites every macro file whole: the description, then all 100 steps. Returns false when a
// file could not be written.
bool SaveMacros(const MacroTables& tables, DataFolder& folder);

} // namespace quillan
