/*
 * Acts as the recording device in tests. Each step except close() goes through step(), which logs
 * the call text and returns the failure text scripted for its first word, if there is one.
 * setFormat keeps a format only when it succeeds. save then writes a half-second 440 Hz tone as a
 * WAVE file in that format, so later code has a real file to read.
 */
#include "scripted_audio_recorder.h"

#include <QFile>
#include <QtEndian>

#include <cmath>
#include <numbers>

namespace quillan::test {
namespace {

// Half a second. At the default 11025 Hz this is 5512 frames, because the cast truncates 5512.5.
constexpr double kToneSeconds = 0.5;
constexpr double kToneHz = 440.0;

// Writes `value` little-endian whatever the host byte order is, as WAVE requires. T decides how
// many bytes are appended.
template <typename T> void appendLittleEndian(QByteArray& bytes, T value)
{
    char raw[sizeof(T)];
    qToLittleEndian(value, raw);
    bytes.append(raw, sizeof(T));
}

// A canonical 44-byte RIFF header followed by a sine tone in every channel.
QByteArray ToneWave(int sampleRate, int bits, int channels)
{
    // Example: 44100 Hz, 16 bits and 2 channels give 22050 frames, a blockAlign of 4 and 88200
    // data bytes. The RIFF size written below is then 88236.
    const int frames = static_cast<int>(sampleRate * kToneSeconds);
    const int blockAlign = channels * bits / 8;
    const quint32 dataBytes = static_cast<quint32>(frames * blockAlign);
    QByteArray wave;
    wave.append("RIFF");
    // The RIFF size counts everything after this field: the 36 header bytes that follow, plus the
    // samples.
    appendLittleEndian<quint32>(wave, 36 + dataBytes);
    wave.append("WAVEfmt ");
    // A 16-byte fmt chunk with format tag 1, plain PCM.
    appendLittleEndian<quint32>(wave, 16);
    appendLittleEndian<quint16>(wave, 1);
    appendLittleEndian<quint16>(wave, static_cast<quint16>(channels));
    appendLittleEndian<quint32>(wave, static_cast<quint32>(sampleRate));
    // Bytes per second are sampleRate times blockAlign.
    appendLittleEndian<quint32>(wave, static_cast<quint32>(sampleRate * blockAlign));
    appendLittleEndian<quint16>(wave, static_cast<quint16>(blockAlign));
    appendLittleEndian<quint16>(wave, static_cast<quint16>(bits));
    wave.append("data");
    appendLittleEndian<quint32>(wave, dataBytes);
    for (int frame = 0; frame < frames; ++frame) {
        // Half amplitude, so the rounded samples stay well inside their range.
        const double level = 0.5 * std::sin(2.0 * std::numbers::pi * kToneHz * frame / sampleRate);
        for (int channel = 0; channel < channels; ++channel) {
            // 8-bit samples are unsigned and centred on 128, while 16-bit samples are signed and
            // centred on 0, hence the two encodings.
            if (bits == 8) {
                wave.append(static_cast<char>(static_cast<quint8>(128 + std::lround(level * 127))));
            } else {
                appendLittleEndian<qint16>(wave, static_cast<qint16>(std::lround(level * 32767)));
            }
        }
    }
    return wave;
}

} // namespace

// The call is logged in full, but the failure lookup uses only its first word. So a failure
// scripted for "save" matches a save to any path.
std::optional<QString> ScriptedAudioRecorder::step(const QString& call)
{
    m_calls.append(call);
    const auto failure = m_failures.find(call.section(u' ', 0, 0));
    if (failure != m_failures.end()) {
        return failure->second;
    }
    return std::nullopt;
}

std::optional<QString> ScriptedAudioRecorder::open()
{
    return step(QStringLiteral("open"));
}

std::optional<QString> ScriptedAudioRecorder::setPcm()
{
    return step(QStringLiteral("setPcm"));
}

std::optional<QString> ScriptedAudioRecorder::setFormat(int sampleRate, int bits, int channels)
{
    std::optional<QString> failure = step(QStringLiteral("setFormat %1 %2 %3").arg(sampleRate).arg(bits).arg(channels));
    // A failed setFormat keeps the previous format, so a later save still writes that one.
    if (!failure) {
        m_sampleRate = sampleRate;
        m_bits = bits;
        m_channels = channels;
    }
    return failure;
}

std::optional<QString> ScriptedAudioRecorder::record()
{
    std::optional<QString> failure = step(QStringLiteral("record"));
    // Capturing turns on only when record succeeds; a failed record leaves it off.
    m_capturing = !failure;
    return failure;
}

std::optional<QString> ScriptedAudioRecorder::stop()
{
    // Capture ends before the scripted answer is looked up, so even a failing stop leaves
    // capturing() false.
    m_capturing = false;
    return step(QStringLiteral("stop"));
}

std::optional<QString> ScriptedAudioRecorder::save(const QString& path)
{
    // A scripted failure returns before the file is touched, so no file is created.
    if (std::optional<QString> failure = step(QStringLiteral("save ") + path)) {
        return failure;
    }
    QFile file(path);
    // A file that cannot be opened or written is reported with its own text, apart from the
    // scripted failures.
    if (!file.open(QIODevice::WriteOnly) || file.write(ToneWave(m_sampleRate, m_bits, m_channels)) < 0) {
        return QStringLiteral("cannot write ") + path;
    }
    return std::nullopt;
}

void ScriptedAudioRecorder::close()
{
    // Logged directly instead of through step(), so close() cannot be made to fail.
    m_capturing = false;
    m_calls.append(QStringLiteral("close"));
}

} // namespace quillan::test
