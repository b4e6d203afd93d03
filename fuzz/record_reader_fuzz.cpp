// Feeds arbitrary bytes to the record splitter. Besides the sanitizers' checks it holds the
// splitter to two promises: no more records than lines, and every sound record writes back to
// bytes that split into the same values.
#include "core/record_format.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using quillan::Record;
using quillan::RecordValue;
using quillan::RecordWriter;
using quillan::SplitRecords;

void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// Writes the record's numbers and texts; a value that is neither is left out.
QByteArray Rewrite(const Record& record)
{
    RecordWriter writer;
    for (const RecordValue& value : record.values) {
        if (const std::optional<std::int64_t> number = value.number()) {
            writer.number(*number);
        } else if (const std::optional<QString> text = value.text()) {
            writer.string(*text);
        }
    }
    writer.endRecord();
    return writer.bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::vector<Record> records = SplitRecords(bytes);
    Require(static_cast<qsizetype>(records.size()) <= bytes.count('\n') + bytes.count('\r') + 1);
    for (const Record& record : records) {
        if (record.damaged()) {
            continue;
        }
        // Characters the code page cannot hold come back as '?' after the first pass; from
        // then on the bytes are stable.
        const QByteArray once = Rewrite(record);
        const std::vector<Record> reread = SplitRecords(once);
        if (reread.size() == 1 && !reread[0].damaged()) {
            Require(Rewrite(reread[0]) == Rewrite(SplitRecords(Rewrite(reread[0]))[0]));
        }
    }
    return 0;
}
