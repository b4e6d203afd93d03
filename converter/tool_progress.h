#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace quillan {

// Reads how far an encoder has come from what it prints while it runs.
class ToolProgress
{
public:
    enum class Format
    {
        None,
        // "  1200/2300   (52%)|…" lines on the error stream.
        Percent,
        // "out_time_us=…" and "progress=end" lines of "-progress pipe:1".
        FfmpegProgress,
    };

    ToolProgress(Format format, qint64 durationUs) : m_format(format), m_durationUs(durationUs) {}

    // The latest percentage (0…100) in `output` together with what came before it; nullopt when
    // the new output reports none.
    std::optional<int> feed(QByteArrayView output);

private:
    std::optional<int> takePercent();
    std::optional<int> takeFfmpegProgress();

    Format m_format;
    qint64 m_durationUs;
    // The tail of the output that may hold the start of a report cut in two.
    QByteArray m_pending;
};

} // namespace quillan
