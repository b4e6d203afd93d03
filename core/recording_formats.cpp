/*
 * Holds the fixed tables behind recording formats and output kinds, and the lookups over them. A
 * format is found by its number, the signal code of a recording start modulo 100, by scanning
 * kFormats. An output kind maps to and from the code's hundreds, offset by kFirstOutputKindCode,
 * and its texts come from kKindTexts by the enumerator's position. Both tables are const and
 * filled where they are defined.
 */
#include "recording_formats.h"

#include <algorithm>
#include <array>

namespace quillan {
namespace {

// Output kind codes start at 2, so Wave, at position 0, has code 2 and WaveWmaB, at position 8,
// has code 10.
constexpr int kFirstOutputKindCode = 2;

const std::array<RecordingFormat, kRecordingFormatCount> kFormats = {{
    {1, 48000, 2, 16, u"48000Hz Stereo 16bit", u"48S16"},  {2, 44100, 2, 16, u"44100Hz Stereo 16bit", u"44S16"},
    {3, 32000, 2, 16, u"32000Hz Stereo 16bit", u"32S16"},  {4, 22050, 2, 16, u"22050Hz Stereo 16bit", u"22S16"},
    {5, 11025, 2, 16, u"11025Hz Stereo 16bit", u"11S16"},  {6, 8000, 2, 16, u" 8000Hz Stereo 16bit", u" 8S16"},
    {11, 48000, 1, 16, u"48000Hz Mono   16bit", u"48M16"}, {12, 44100, 1, 16, u"44100Hz Mono   16bit", u"44M16"},
    {13, 32000, 1, 16, u"32000Hz Mono   16bit", u"32M16"}, {14, 22050, 1, 16, u"22050Hz Mono   16bit", u"22M16"},
    {15, 11025, 1, 16, u"11025Hz Mono   16bit", u"11M16"}, {16, 8000, 1, 16, u" 8000Hz Mono   16bit", u" 8M16"},
    {21, 48000, 2, 8, u"48000Hz Stereo  8bit", u"48S 8"},  {22, 44100, 2, 8, u"44100Hz Stereo  8bit", u"44S 8"},
    {23, 32000, 2, 8, u"32000Hz Stereo  8bit", u"32S 8"},  {24, 22050, 2, 8, u"22050Hz Stereo  8bit", u"22S 8"},
    {25, 11025, 2, 8, u"11025Hz Stereo  8bit", u"11S 8"},  {26, 8000, 2, 8, u" 8000Hz Stereo  8bit", u" 8S 8"},
    {31, 48000, 1, 8, u"48000Hz Mono    8bit", u"48M 8"},  {32, 44100, 1, 8, u"44100Hz Mono    8bit", u"44M 8"},
    {33, 32000, 1, 8, u"32000Hz Mono    8bit", u"32M 8"},  {34, 22050, 1, 8, u"22050Hz Mono    8bit", u"22M 8"},
    {35, 11025, 1, 8, u"11025Hz Mono    8bit", u"11M 8"},  {36, 8000, 1, 8, u" 8000Hz Mono    8bit", u" 8M 8"},
}};

struct OutputKindTexts
{
    const char16_t* text;
    const char16_t* shortText;
};

// In the order of the enumeration.
const std::array<OutputKindTexts, kOutputKindCount> kKindTexts = {{
    {u"WAVE", u"WAV     "},
    {u"MP3a", u"MP3a    "},
    {u"WAVE+MP3a", u"WAV+MP3a"},
    {u"MP3b", u"MP3b    "},
    {u"WAVE+MP3b", u"WAV+MP3b"},
    {u"WMAa", u"WMAa    "},
    {u"WAVE+WMAa", u"WAV+WMAa"},
    {u"WMAb", u"WMAb    "},
    {u"WAVE+WMAb", u"WAV+WMAb"},
}};

const OutputKindTexts& TextsOf(OutputKind kind)
{
    // Indexes by the enumerator's position, so kKindTexts must keep the enumeration's order and
    // count.
    return kKindTexts[static_cast<std::size_t>(kind)];
}

} // namespace

std::span<const RecordingFormat> RecordingFormats()
{
    return kFormats;
}

std::optional<RecordingFormat> FindRecordingFormat(int format)
{
    // A linear scan over the 24 entries; a number between the groups, such as 7 or 20, finds
    // nothing.
    const auto found = std::find_if(kFormats.begin(), kFormats.end(),
                                    [format](const RecordingFormat& entry) { return entry.format == format; });
    return found == kFormats.end() ? std::nullopt : std::optional<RecordingFormat>(*found);
}

std::optional<OutputKind> OutputKindFromCode(int code)
{
    // Only 2..10 map: code 5 gives position 3, Mp3B, while 1 and 11 give nothing.
    if (code < kFirstOutputKindCode || code >= kFirstOutputKindCode + kOutputKindCount) {
        return std::nullopt;
    }
    return static_cast<OutputKind>(code - kFirstOutputKindCode);
}

int OutputKindCode(OutputKind kind)
{
    return static_cast<int>(kind) + kFirstOutputKindCode;
}

QString OutputKindText(OutputKind kind)
{
    return QString::fromUtf16(TextsOf(kind).text);
}

QString OutputKindShortText(OutputKind kind)
{
    return QString::fromUtf16(TextsOf(kind).shortText);
}

} // namespace quillan
