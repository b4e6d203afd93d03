#pragma once

#include "macro_store.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace quillan {

class DataFolder;

// The longest signal a record can hold: its length is a 16-bit signed number.
inline constexpr int kMaxLearnedRecordSize = 32767;

// "Ir" + the remote number + ".DAT".
QString LearnedSignalFileName(int remote);

// What a file of one remote's records held.
struct LearnedRecords
{
    LearnedRemote remote;
    // Records read whole, in signal order. Fewer than 40 when the file ends early or a record
    // is damaged: a negative length, or one that runs past the end of the file.
    int count = 0;
};

// Reads the 40 records of one remote (signal order 1..40, each a 16-bit little-endian length
// and that many bytes), as the store files and the bank files hold them. Reading stops at the
// first damaged record; the slots not read stay empty.
LearnedRecords ReadLearnedRecords(QByteArrayView bytes);
// The 40 records of the remote. A signal too long for its record is written as never learned,
// so the records after it stay readable.
QByteArray WriteLearnedRecords(const LearnedRemote& remote);

// Ir0.DAT … Ir19.DAT. A missing file gives 40 empty signals.
void LoadLearnedSignals(MacroTables& tables, const DataFolder& folder);
// Returns false when a file could not be written.
[[nodiscard]] bool SaveLearnedSignals(const MacroTables& tables, DataFolder& folder);

} // namespace quillan
