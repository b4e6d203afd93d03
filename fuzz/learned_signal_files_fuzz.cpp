// Feeds arbitrary bytes to the reader of a learned remote's records (the Ir<n>.DAT store files
// and the bank files). Besides the sanitizers' checks: the records read lie within the input
// and are exactly its beginning, the slots not read are empty, and writing what was read gives
// those same bytes followed by empty records.
#include "device/learned_signal_files.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace quillan;

void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const LearnedRecords read = ReadLearnedRecords(bytes);
    Require(read.count >= 0 && read.count <= kSignalCount);

    qsizetype consumed = 0;
    for (int number = 1; number <= kSignalCount; ++number) {
        const QByteArray& signal = read.remote.signal(number);
        if (number > read.count) {
            Require(signal.isEmpty());
            continue;
        }
        Require(signal.size() <= kMaxLearnedRecordSize);
        consumed += 2 + signal.size();
    }
    Require(consumed <= bytes.size());

    const QByteArray written = WriteLearnedRecords(read.remote);
    const qsizetype emptyRecords = kSignalCount - read.count;
    Require(written == bytes.left(consumed) + QByteArray(2 * emptyRecords, '\0'));
    const LearnedRecords again = ReadLearnedRecords(written);
    Require(again.count == kSignalCount && again.remote == read.remote);
    return 0;
}
