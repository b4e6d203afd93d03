/*
 * Tests ConversionChoices, the set of conversion options plus the output kind, and the numeric
 * codes apply() takes. Each listed code changes at most one field, and the codes listed as
 * choosing nothing change none. resetOptions restores the option defaults but keeps the kind.
 * Fs44ModeText and SwitchText give the text each option takes on a command line.
 */
#include "core/conversion_choices.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

TEST(ConversionChoicesTest, StartsWithNoConversionAndAWaveFile)
{
    const ConversionChoices choices;
    EXPECT_EQ(choices.fs44Mode, Fs44Mode::None);
    EXPECT_FALSE(choices.deEmphasis);
    EXPECT_FALSE(choices.normalize);
    EXPECT_EQ(choices.outputKind, OutputKind::Wave);
}

TEST(ConversionChoicesTest, EachInternalCodeChangesOnlyItsOwnChoice)
{
    // signal is the code passed to apply; expected is the whole struct after applying it to the
    // defaults, compared with operator==.
    struct Case
    {
        int signal;
        ConversionChoices expected;
    };
    const Case kCases[] = {
        {10000, {Fs44Mode::Fast, false, false, OutputKind::Wave}},
        {10001, {Fs44Mode::Normal, false, false, OutputKind::Wave}},
        {10002, {Fs44Mode::High, false, false, OutputKind::Wave}},
        {10003, {Fs44Mode::VeryHigh, false, false, OutputKind::Wave}},
        {10010, {Fs44Mode::None, true, false, OutputKind::Wave}},
        {10011, {Fs44Mode::None, false, true, OutputKind::Wave}},
        {426, {Fs44Mode::None, false, false, OutputKind::WaveMp3A}},
        {301, {Fs44Mode::None, false, false, OutputKind::Mp3A}},
        {1036, {Fs44Mode::None, false, false, OutputKind::WaveWmaB}},
        {1099, {Fs44Mode::None, false, false, OutputKind::WaveWmaB}},
        // A start with an unknown format still chooses its kind.
        {907, {Fs44Mode::None, false, false, OutputKind::WmaB}},
        // Codes that choose nothing.
        {200, {}},
        {199, {}},
        {1100, {}},
        {1203, {}},
        {10004, {}},
        {10012, {}},
        {1, {}},
    };
    // A fresh default for each code, so any field a code should not touch would show as a
    // difference.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.signal);
        ConversionChoices choices;
        choices.apply(c.signal);
        EXPECT_EQ(choices, c.expected);
    }
}

TEST(ConversionChoicesTest, ResetClearsTheOptionsButKeepsTheKind)
{
    ConversionChoices choices;
    // After these four codes every field is off its default, so the reset below shows which fields
    // it clears; 508 sets the kind to Mp3B.
    for (int signal : {10003, 10010, 10011, 508}) {
        choices.apply(signal);
    }
    ASSERT_EQ(choices, (ConversionChoices{Fs44Mode::VeryHigh, true, true, OutputKind::Mp3B}));
    choices.resetOptions();
    EXPECT_EQ(choices, (ConversionChoices{Fs44Mode::None, false, false, OutputKind::Mp3B}));
}

TEST(ConversionChoicesTest, CommandLineFormsOfTheOptions)
{
    EXPECT_EQ(Fs44ModeText(Fs44Mode::Fast), QStringLiteral("0"));
    EXPECT_EQ(Fs44ModeText(Fs44Mode::Normal), QStringLiteral("1"));
    EXPECT_EQ(Fs44ModeText(Fs44Mode::High), QStringLiteral("2"));
    EXPECT_EQ(Fs44ModeText(Fs44Mode::VeryHigh), QStringLiteral("3"));
    EXPECT_EQ(Fs44ModeText(Fs44Mode::None), QStringLiteral("9"));
    EXPECT_EQ(SwitchText(true), QStringLiteral("1"));
    EXPECT_EQ(SwitchText(false), QStringLiteral("0"));
}

} // namespace
} // namespace quillan
