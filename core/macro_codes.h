#pragma once

// The numbers a macro step names its device and its signal by. The device layer runs the
// steps; the recorder and the mail modules read the internal-control codes.

namespace quillan {

inline constexpr int kLearnedRemoteCount = 20;

namespace device_code {
inline constexpr int kFirstLearnedRemote = 300; // remote r is 300 + r
inline constexpr int kLastLearnedRemote = kFirstLearnedRemote + kLearnedRemoteCount - 1;
inline constexpr int kInternalControl = 1000; // the PC's own recording and conversion
} // namespace device_code

// 1..40 are signal numbers of the step's device; kind × 100 + format starts a recording.
namespace signal_code {
inline constexpr int kTerminator = 0;
inline constexpr int kChannelDirect = 100;
inline constexpr int kChannelOnes = 101;
inline constexpr int kChannelTens = 102;
inline constexpr int kChannelHundreds = 103;
inline constexpr int kRecordingEnd = 200;
inline constexpr int kFirstRecordingStart = 201;
inline constexpr int kLastRecordingStart = 1099;
inline constexpr int kFs44Fast = 10000;
inline constexpr int kFs44Normal = 10001;
inline constexpr int kFs44High = 10002;
inline constexpr int kFs44VeryHigh = 10003;
inline constexpr int kDeEmphasis = 10010;
inline constexpr int kNormalize = 10011;
} // namespace signal_code

} // namespace quillan
