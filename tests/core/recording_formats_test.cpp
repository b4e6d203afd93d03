/*
 * Checks the table of recording formats and the output kind codes. RecordingFormats gives the
 * whole table in code order, and FindRecordingFormat looks up one code in it. OutputKindFromCode
 * and OutputKindCode convert between integer codes and OutputKind in both directions. Each kind
 * also has a full and a short display text.
 */
#include "core/recording_formats.h"

#include <gtest/gtest.h>

#include <set>

namespace quillan {
namespace {

TEST(RecordingFormatsTest, ListsTheFormatsInCodeOrderWithTheirSoundShape)
{
    const std::span<const RecordingFormat> formats = RecordingFormats();
    ASSERT_EQ(formats.size(), static_cast<std::size_t>(kRecordingFormatCount));
    // The first code must be above 0, and every later code must be above the one before it. This
    // makes the codes strictly ascending and also unique.
    int previous = 0;
    for (const RecordingFormat& format : formats) {
        SCOPED_TRACE(format.format);
        EXPECT_GT(format.format, previous);
        previous = format.format;
        // Tens digit: 0 stereo 16 bit, 1 mono 16 bit, 2 stereo 8 bit, 3 mono 8 bit.
        EXPECT_EQ(format.channels, format.format / 10 % 2 == 0 ? 2 : 1);
        EXPECT_EQ(format.bits, format.format / 10 < 2 ? 16 : 8);
        // Every list text has exactly 20 characters and every short text exactly 5, so the texts
        // line up in columns.
        EXPECT_EQ(format.listText.size(), 20);
        EXPECT_EQ(format.shortText.size(), 5);
        // Each code in the table must be found again by lookup and give the same entry.
        EXPECT_EQ(FindRecordingFormat(format.format)->listText, format.listText);
    }
    EXPECT_EQ(formats.front().listText, QStringLiteral("48000Hz Stereo 16bit"));
    EXPECT_EQ(formats.back().shortText, QStringLiteral(" 8M 8"));
}

TEST(RecordingFormatsTest, FindsOnlyTheFormatsOfTheTable)
{
    const std::optional<RecordingFormat> format = FindRecordingFormat(23);
    ASSERT_TRUE(format.has_value());
    EXPECT_EQ(format->sampleRate, 32000);
    EXPECT_EQ(format->channels, 2);
    EXPECT_EQ(format->bits, 8);
    // These codes lie between the table's groups of tens, beyond its last code, or below zero.
    for (int missing : {0, 7, 10, 17, 37, 99, -1}) {
        EXPECT_EQ(FindRecordingFormat(missing), std::nullopt) << missing;
    }
}

TEST(OutputKindTest, CodesTwoToTenNameTheKindsAndTheirTexts)
{
    struct Case
    {
        int code;
        OutputKind kind;
        const char* text;
        const char* shortText;
    };
    // The short texts are padded to 8 characters. The combined kinds use "WAV" so that they fit
    // the same width.
    const Case kCases[] = {
        {2, OutputKind::Wave, "WAVE", "WAV     "},           {3, OutputKind::Mp3A, "MP3a", "MP3a    "},
        {4, OutputKind::WaveMp3A, "WAVE+MP3a", "WAV+MP3a"},  {5, OutputKind::Mp3B, "MP3b", "MP3b    "},
        {6, OutputKind::WaveMp3B, "WAVE+MP3b", "WAV+MP3b"},  {7, OutputKind::WmaA, "WMAa", "WMAa    "},
        {8, OutputKind::WaveWmaA, "WAVE+WMAa", "WAV+WMAa"},  {9, OutputKind::WmaB, "WMAb", "WMAb    "},
        {10, OutputKind::WaveWmaB, "WAVE+WMAb", "WAV+WMAb"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(OutputKindFromCode(c.code), c.kind);
        EXPECT_EQ(OutputKindCode(c.kind), c.code);
        EXPECT_EQ(OutputKindText(c.kind), QLatin1String(c.text));
        EXPECT_EQ(OutputKindShortText(c.kind), QLatin1String(c.shortText));
    }
    // Codes below 2 or above 10 name no kind.
    for (int code : {-2, 0, 1, 11, 12, 100}) {
        EXPECT_EQ(OutputKindFromCode(code), std::nullopt) << code;
    }
}

} // namespace
} // namespace quillan
