#pragma once

#include "macro_store.h"

#include <QString>
#include <QStringList>

namespace quillan {

// The lines the macro editor lists a macro in, one per slot: the slot's number from 1 (its last
// two digits), then, for a step, its device, signal, interval and comment in columns. The list
// runs two slots past the terminator, so there is always a place to add a step after the last.
QString MacroStepLine(int slot, const MacroStep& step, const RemoteNames& remoteNames, const SignalNames& signalNames);
// n + 3 lines for a macro of n steps, 100 at most.
int MacroLineCount(const Macro& macro);
// The lines of the slots from `firstSlot` up to the last listed one.
QStringList MacroStepLines(const Macro& macro, int firstSlot, const RemoteNames& remoteNames,
                           const SignalNames& signalNames);
// The comment a new step gets by itself: its device and its signal, two blanks between.
QString AutoStepComment(int device, int signal, const RemoteNames& remoteNames, const SignalNames& signalNames);

} // namespace quillan
