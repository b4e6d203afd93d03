/*
 * Turns the running output of an encoder into a percentage. feed appends each chunk to m_pending
 * and hands it to the parser for the format; each parser consumes complete reports, keeps only a
 * bounded tail that may hold a report cut in two, and returns the last value seen in this call.
 */
#include "converter/tool_progress.h"

#include <algorithm>

namespace quillan {

namespace {

// Enough for one report line of either format.
constexpr qsizetype kMaxPending = 256;

int clampPercent(qint64 value)
{
    return int(std::clamp<qint64>(value, 0, 100));
}

} // namespace

std::optional<int> ToolProgress::feed(QByteArrayView output)
{
    // With no format nothing is kept, so m_pending stays empty.
    if (m_format == Format::None) {
        return std::nullopt;
    }
    m_pending.append(output.data(), output.size());
    return m_format == Format::Percent ? takePercent() : takeFfmpegProgress();
}

std::optional<int> ToolProgress::takePercent()
{
    std::optional<int> latest;
    qsizetype consumed = 0;
    qsizetype close = m_pending.indexOf("%)");
    while (close >= 0) {
        // Searches back from each "%)" to its "("; a "(" before consumed belongs to an earlier
        // report, so that "%)" is skipped.
        const qsizetype open = m_pending.lastIndexOf('(', close);
        if (open >= consumed) {
            bool ok = false;
            // Example: "   (52%)" gives the text " 52", trimmed and read as 52.
            const int value = m_pending.mid(open + 1, close - open - 1).trimmed().toInt(&ok);
            if (ok) {
                latest = clampPercent(value);
            }
        }
        consumed = close + 2;
        close = m_pending.indexOf("%)", consumed);
    }
    // Drops everything up to the last "%)" and in any case all but the last 256 bytes, so output
    // without reports cannot grow the buffer.
    m_pending.remove(0, std::max(consumed, m_pending.size() - kMaxPending));
    return latest;
}

std::optional<int> ToolProgress::takeFfmpegProgress()
{
    std::optional<int> latest;
    qsizetype lineEnd = m_pending.indexOf('\n');
    while (lineEnd >= 0) {
        const QByteArray line = m_pending.left(lineEnd).trimmed();
        m_pending.remove(0, lineEnd + 1);
        if (line == "progress=end") {
            latest = 100;
        } else if (line.startsWith("out_time_us=") && m_durationUs > 0) {
            bool ok = false;
            const qint64 doneUs = line.mid(12).toLongLong(&ok);
            if (ok) {
                // Example: out_time_us=30000000 for a 120000000 µs input gives 25; with a duration
                // of 0 no percentage comes from these lines.
                latest = clampPercent(doneUs * 100 / m_durationUs);
            }
        }
        lineEnd = m_pending.indexOf('\n');
    }
    // A line longer than 256 bytes with no newline yet is dropped whole.
    if (m_pending.size() > kMaxPending) {
        m_pending.clear();
    }
    return latest;
}

} // namespace quillan
