/*
 * Frames recorder texts in both directions. Encoding turns one text into a count-prefixed,
 * NUL-terminated code page 932 frame. Reading rebuilds texts from a byte stream that may arrive in
 * pieces, giving up for good on a bad count.
 */
#include "recorder_wire.h"

#include "core/sjis_codec.h"

#include <QtEndian>

namespace quillan {
namespace {

constexpr qsizetype kCountBytes = 4;

} // namespace

QString RecorderServerName()
{
    // An unset variable and an empty one both fall back to the built-in name.
    const QString chosen = qEnvironmentVariable("QUILLAN_RECORDER_SERVER");
    return chosen.isEmpty() ? QStringLiteral("ZevSoundRecorder") : chosen;
}

QByteArray EncodeRecorderFrame(QStringView text)
{
    QByteArray body = EncodeSjis(text);
    body.append('\0');
    // The limit counts the NUL: a body of 65536 bytes is framed, and one of 65537 is refused.
    if (body.size() > kMaxRecorderFrameBytes) {
        return {};
    }
    char count[kCountBytes];
    qToBigEndian(static_cast<quint32>(body.size()), count);
    return QByteArray(count, kCountBytes) + body;
}

void RecorderFrameReader::append(const QByteArray& bytes)
{
    if (!m_damaged) {
        m_buffer.append(bytes);
    }
}

std::optional<QString> RecorderFrameReader::next()
{
    if (m_damaged || m_buffer.size() < kCountBytes) {
        return std::nullopt;
    }
    const quint32 count = qFromBigEndian<quint32>(m_buffer.constData());
    if (count == 0 || count > static_cast<quint32>(kMaxRecorderFrameBytes)) {
        m_damaged = true;
        m_buffer.clear();
        return std::nullopt;
    }
    const qsizetype frameBytes = kCountBytes + static_cast<qsizetype>(count);
    // A partial frame stays buffered, untouched, until later append calls complete it.
    if (m_buffer.size() < frameBytes) {
        return std::nullopt;
    }
    QByteArray body = m_buffer.mid(kCountBytes, count);
    m_buffer.remove(0, frameBytes);
    const qsizetype nul = body.indexOf('\0');
    if (nul >= 0) {
        body.truncate(nul);
    }
    return DecodeSjis(body);
}

} // namespace quillan
