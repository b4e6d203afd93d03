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
// step, one record each. A record that is missing or damaged keeps what the macro held; the
// name is the file's, for the log.
void ReadMacroFile(const QString& name, const QByteArray& bytes, Macro& macro);
QByteArray WriteMacroFile(const Macro& macro);

// Reads the start and end macro of every system. A record that is missing or damaged keeps
// what the table held.
void LoadMacros(MacroTables& tables, const DataFolder& folder);
// Rewrites every macro file whole: the description, then all 100 steps. Returns false when a
// file could not be written.
[[nodiscard]] bool SaveMacros(const MacroTables& tables, DataFolder& folder);

} // namespace quillan
