/*
 * Converts one remote's 40 learned signals to and from records, each a 16-bit little-endian length
 * followed by that many bytes. It also loads or saves the Ir files of every remote through the
 * data folder, using the same record layout.
 */
#include "learned_signal_files.h"

#include "core/data_folder.h"

#include <QtEndian>

#include <cstdint>
#include <optional>

namespace quillan {
namespace {

constexpr qsizetype kLengthSize = 2;

} // namespace

QString LearnedSignalFileName(int remote)
{
    return QStringLiteral("Ir%1.DAT").arg(remote);
}

LearnedRecords ReadLearnedRecords(QByteArrayView bytes)
{
    LearnedRecords records;
    qsizetype pos = 0;
    for (int number = 1; number <= kSignalCount; ++number) {
        // With fewer than two bytes left the length cannot be read, so reading stops and count
        // keeps the last whole record.
        if (bytes.size() - pos < kLengthSize) {
            break;
        }
        const std::int16_t length = qFromLittleEndian<std::int16_t>(bytes.data() + pos);
        pos += kLengthSize;
        // Example: with 10 bytes left after the length, a length of 12 stops reading; that slot
        // stays empty and count stays at the previous number.
        if (length < 0 || length > bytes.size() - pos) {
            break;
        }
        records.remote.setSignal(number, bytes.sliced(pos, length).toByteArray());
        pos += length;
        records.count = number;
    }
    return records;
}

QByteArray WriteLearnedRecords(const LearnedRemote& remote)
{
    QByteArray bytes;
    for (int number = 1; number <= kSignalCount; ++number) {
        const QByteArray& data = remote.signal(number);
        // Example: a 40000-byte signal gets the length 0 and no bytes, so the next record still
        // starts where the reader expects it.
        const bool fits = data.size() <= kMaxLearnedRecordSize;
        char length[kLengthSize];
        qToLittleEndian<std::int16_t>(static_cast<std::int16_t>(fits ? data.size() : 0), length);
        bytes.append(length, kLengthSize);
        if (fits) {
            bytes += data;
        }
    }
    return bytes;
}

void LoadLearnedSignals(MacroTables& tables, const DataFolder& folder)
{
    for (int remote = 0; remote < kLearnedRemoteCount; ++remote) {
        const std::optional<QByteArray> bytes = folder.read(LearnedSignalFileName(remote));
        // A missing file empties all 40 slots rather than keeping what the tables held.
        tables.learnedSignals[static_cast<std::size_t>(remote)] =
            bytes ? ReadLearnedRecords(*bytes).remote : LearnedRemote();
    }
}

bool SaveLearnedSignals(const MacroTables& tables, DataFolder& folder)
{
    bool allWritten = true;
    for (int remote = 0; remote < kLearnedRemoteCount; ++remote) {
        const QByteArray bytes = WriteLearnedRecords(tables.learnedSignals[static_cast<std::size_t>(remote)]);
        // write is called before allWritten is looked at, so a failed file does not stop the other
        // remotes from being saved.
        allWritten = folder.write(LearnedSignalFileName(remote), bytes) && allWritten;
    }
    return allWritten;
}

} // namespace quillan
