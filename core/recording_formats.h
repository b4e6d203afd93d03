#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <span>

namespace quillan {

// A recording format: the signal code of a recording start modulo 100.
struct RecordingFormat
{
    int format = 0;
    int sampleRate = 0;
    int channels = 0;
    int bits = 0;
    QStringView listText;  // 20 columns, e.g. "48000Hz Stereo 16bit"
    QStringView shortText; // 5 columns, e.g. "48S16"
};

inline constexpr int kRecordingFormatCount = 24;

// The formats in list order: 1..6, 11..16, 21..26, 31..36.
std::span<const RecordingFormat> RecordingFormats();
std::optional<RecordingFormat> FindRecordingFormat(int format);

// What a finished recording is handed on as: the signal code of a recording start divided by
// 100, from 2 (Wave) to 10 (WaveWmaB). "A" and "B" name the encoder settings used; "Wave…"
// keeps the WAVE file beside the compressed one.
enum class OutputKind
{
    Wave,
    Mp3A,
    WaveMp3A,
    Mp3B,
    WaveMp3B,
    WmaA,
    WaveWmaA,
    WmaB,
    WaveWmaB
};

inline constexpr int kOutputKindCount = 9;

// Nothing for a code outside 2..10.
std::optional<OutputKind> OutputKindFromCode(int code);
int OutputKindCode(OutputKind kind);
// "WAVE" … "WAVE+WMAb": the text the macro editor lists and the converter is given.
QString OutputKindText(OutputKind kind);
// 8 columns: "WAV     " … "WAV+WMAb".
QString OutputKindShortText(OutputKind kind);

} // namespace quillan
