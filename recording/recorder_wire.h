#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

namespace quillan {

// The local socket that joins quillan and the record program carries the same texts a window
// message would: code page 932 with a terminating NUL. Each text travels as one frame, a
// 32-bit big-endian byte count followed by that many bytes, so a reader knows where it ends.

// The server name both sides meet at, unless QUILLAN_RECORDER_SERVER names another one (a
// private name or a full socket path, so tests and parallel sessions do not meet each other).
QString RecorderServerName();

// Larger frames are refused: no text of the protocol comes near this, and a damaged count must
// not make a reader wait for or hold gigabytes.
inline constexpr qsizetype kMaxRecorderFrameBytes = 64 * 1024;

// The frame of one text; empty when the text does not fit into a frame.
QByteArray EncodeRecorderFrame(QStringView text);

// Cuts a byte stream into texts. Bytes may arrive split anywhere; a text is whatever stands
// before the first NUL of its frame. A frame with no bytes or with a count above the limit
// marks the stream as damaged: nothing more is read from it.
class RecorderFrameReader
{
public:
    void append(const QByteArray& bytes);
    // The next complete text, if one has arrived.
    std::optional<QString> next();
    bool damaged() const { return m_damaged; }

private:
    QByteArray m_buffer;
    bool m_damaged = false;
};

} // namespace quillan
