#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quillan {

// Arguments of the programs that stand in for the outside tools on this platform. Each takes the
// argument vector the tool itself would get.

// SoX for "waveconv.exe <in> <out> [s44 pN] [d] [a]": resampling to 44100 Hz with quality N
// (0 quick … 3 very high), CD de-emphasis, normalising; always 16-bit WAVE out. nullopt when the
// arguments do not name an input and an output.
std::optional<QStringList> soxArguments(const QStringList& waveconvArguments);

// FFmpeg with the wmav2 encoder for the WMA tools: "-input <in> -output <out>", an "-a_setting"
// tag kbps_kHz_channels (e.g. 128_44_2) and any other words passed on as output options. A
// leading "wmcmd.vbs" (the script's name) is skipped. nullopt without an input or an output.
std::optional<QStringList> ffmpegArguments(const QStringList& wmaToolArguments);

} // namespace quillan
