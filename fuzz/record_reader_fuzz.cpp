// Feeds arbitrary bytes to the record reader. Besides the sanitizers' checks it holds the
// reader to two promises: every read moves forward, and what it reads writes back to a file
// that reads the same.
#include "core/record_format.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using quillan::RecordReader;
using quillan::RecordWriter;

void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// One pass through the writer and the reader.
QString RoundTrip(const QString& text)
{
    RecordWriter writer;
    writer.string(text);
    writer.endRecord();
    RecordReader reader(writer.bytes());
    const std::optional<QString> read = reader.readString();
    Require(read.has_value() && reader.atEnd());
    return *read;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    RecordReader reader(bytes);
    std::size_t reads = 0;
    while (!reader.atEnd()) {
        Require(reads <= size);
        switch (reads++ % 4) {
        case 0:
            if (const std::optional<std::int64_t> number = reader.readNumber()) {
                RecordWriter writer;
                writer.number(*number);
                Require(RecordReader(writer.bytes()).readNumber() == number);
            }
            break;
        case 1:
            (void)reader.readInt16();
            break;
        case 2:
            (void)reader.readInt32();
            break;
        default:
            // Characters the code page cannot hold come back as '?' after the first pass;
            // from then on the text is stable.
            if (const std::optional<QString> text = reader.readString()) {
                const QString once = RoundTrip(*text);
                Require(RoundTrip(once) == once);
            }
            break;
        }
    }
    return 0;
}
