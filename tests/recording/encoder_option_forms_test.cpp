// The MP3 and WMA option texts as the recorder settings dialog reads them into its form and
// writes them back.
#include "recording/encoder_option_forms.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace quillan {

// Found by the test framework next to the types they print.
static void PrintTo(const Mp3OptionForm& form, std::ostream* out)
{
    *out << "{choice " << static_cast<int>(form.choice) << ", rate "
         << (form.bitRate ? std::to_string(*form.bitRate) : std::string("none")) << ", nopsy " << form.noPsychoacoustics
         << ", text \"" << form.userText.toStdString() << "\"}";
}

// Prints the encoder and the preset as numbers, so a failed form comparison names the field that
// differs.
static void PrintTo(const WmaOptionForm& form, std::ostream* out)
{
    *out << "{encoder " << static_cast<int>(form.encoder) << ", preset " << form.preset << ", text \""
         << form.userText.toStdString() << "\"}";
}

namespace {

using namespace Qt::StringLiterals;

struct Mp3Case
{
    QString option;
    Mp3OptionForm form;
    QString savedAgain; // what saving the form unchanged stores
};

// The test framework prints a parameter with this, so a failing case shows only its stored option
// text.
void PrintTo(const Mp3Case& c, std::ostream* out)
{
    *out << '"' << c.option.toStdString() << '"';
}

class Mp3OptionTest : public testing::TestWithParam<Mp3Case>
{
};

// Reading and then writing gives back an option the dialog made. Text the form cannot hold comes
// back changed, as "Easy-b 320" is saved as "Easy".
TEST_P(Mp3OptionTest, OpensAsItsFormAndSavesBackAsTheDialogWritesIt)
{
    const Mp3Case& c = GetParam();
    const Mp3OptionForm form = ReadMp3Option(c.option);
    EXPECT_EQ(form, c.form);
    EXPECT_EQ(WriteMp3Option(form), c.savedAgain);
}

// bitRate is a rate index: 160 kbps is 0, 128 is 1, 112 is 2, 96 is 3 and 32 is 9. A Detailed form
// keeps index 1 and holds the whole text as user text. Saving trims that text, so " Easy-b 112"
// comes back without its leading blank.
INSTANTIATE_TEST_SUITE_P(
    StoredOptions, Mp3OptionTest,
    testing::Values(
        // Nothing stored: encoder defaults, with 128 kbps preselected for a later 簡易設定.
        Mp3Case{u""_s, {Mp3Choice::EncoderDefaults, 1, false, u""_s}, u""_s},
        Mp3Case{u"Easy-b 112"_s, {Mp3Choice::Easy, 2, false, u""_s}, u"Easy-b 112"_s},
        Mp3Case{u"Easy -b 96 -nopsy"_s, {Mp3Choice::Easy, 3, true, u""_s}, u"Easy -b 96 -nopsy"_s},
        Mp3Case{u"Easy-b 160 -nopsy"_s, {Mp3Choice::Easy, 0, true, u""_s}, u"Easy-b 160 -nopsy"_s},
        Mp3Case{u"Easy -b 32"_s, {Mp3Choice::Easy, 9, false, u""_s}, u"Easy -b 32"_s},
        // A rate no option offers selects none, and the saved option then has no rate.
        Mp3Case{u"Easy-b 320"_s, {Mp3Choice::Easy, std::nullopt, false, u""_s}, u"Easy"_s},
        Mp3Case{u"Easy"_s, {Mp3Choice::Easy, std::nullopt, false, u""_s}, u"Easy"_s},
        // "-nopsy" counts only where the dialog writes it.
        Mp3Case{u"Easy -nopsy"_s, {Mp3Choice::Easy, std::nullopt, false, u""_s}, u"Easy"_s},
        Mp3Case{u"-b 192 -q 2"_s, {Mp3Choice::Detailed, 1, false, u"-b 192 -q 2"_s}, u"-b 192 -q 2"_s},
        // Only "Easy" at the very start marks a dialog-made option.
        Mp3Case{u"easy-b 112"_s, {Mp3Choice::Detailed, 1, false, u"easy-b 112"_s}, u"easy-b 112"_s},
        Mp3Case{u" Easy-b 112"_s, {Mp3Choice::Detailed, 1, false, u" Easy-b 112"_s}, u"Easy-b 112"_s}));

// An Easy form writes "Easy", then the rate's tag, then " -nopsy" when that is set. The tag of a
// two-digit rate starts with a blank, hence "Easy -b 96" but "Easy-b 128". The user text is
// ignored.
TEST(Mp3OptionWrite, TheEasyFormPutsTheSixCharacterTagAfterEasyAndNopsyAfterABlank)
{
    Mp3OptionForm form;
    form.choice = Mp3Choice::Easy;
    form.bitRate = 3;
    form.noPsychoacoustics = true;
    EXPECT_EQ(WriteMp3Option(form), u"Easy -b 96 -nopsy"_s);
    form.bitRate = 1;
    form.noPsychoacoustics = false;
    EXPECT_EQ(WriteMp3Option(form), u"Easy-b 128"_s);
    // The other choices do not leak into it.
    form.userText = u"-V 2"_s;
    EXPECT_EQ(WriteMp3Option(form), u"Easy-b 128"_s);
}

// Detailed stores the cleaned user text. Deleting the line breaks leaves "  -b 192 -q 2 ", which
// is trimmed to "-b 192 -q 2". Encoder defaults store nothing, whatever the text.
TEST(Mp3OptionWrite, TheUserTextIsStoredWithoutLineBreaksAndOuterBlanks)
{
    Mp3OptionForm form;
    form.choice = Mp3Choice::Detailed;
    form.userText = u"  -b 192\r\n -q 2 \r\n"_s;
    EXPECT_EQ(WriteMp3Option(form), u"-b 192 -q 2"_s);
    form.choice = Mp3Choice::EncoderDefaults;
    EXPECT_EQ(WriteMp3Option(form), u""_s);
}

// Each tag is six characters and ends in its kbps. Its caption is that number right-aligned to
// three places plus "Kbps", so " -b 96" goes with " 96Kbps".
TEST(Mp3BitRates, EveryTagIsSixCharactersAndMatchesItsCaption)
{
    for (int index = 0; index < kMp3BitRateCount; ++index) {
        const QString tag = Mp3BitRateTag(index);
        EXPECT_EQ(tag.size(), 6) << index;
        const QString kbps = tag.mid(3).trimmed();
        EXPECT_EQ(Mp3BitRateCaption(index), kbps.rightJustified(3, u' ') + u"Kbps"_s) << index;
    }
    EXPECT_EQ(Mp3BitRateTag(0), u"-b 160"_s);
    EXPECT_EQ(Mp3BitRateTag(3), u" -b 96"_s);
    EXPECT_EQ(Mp3BitRateCaption(9), u" 32Kbps"_s);
}

struct WmaCase
{
    QString option;
    // The stored encoder number that the option is read with.
    int encoder;
    WmaOptionForm form;
    QString savedAgain;
};

void PrintTo(const WmaCase& c, std::ostream* out)
{
    *out << '"' << c.option.toStdString() << "\" encoder " << c.encoder;
}

class WmaOptionTest : public testing::TestWithParam<WmaCase>
{
};

// Encoder 0 reads as Version8, 1 as Version9Preset, 2 as Version9Own, and the out-of-range 7 as
// Version8. Version8 saves the bare preset tag, Version9Preset saves "-a_setting " followed by the
// tag, and Version9Own saves its user text.
TEST_P(WmaOptionTest, OpensAsItsFormAndSavesBackUnderItsEncoder)
{
    const WmaCase& c = GetParam();
    const WmaOptionForm form = ReadWmaOption(c.option, c.encoder);
    EXPECT_EQ(form, c.form);
    EXPECT_EQ(WriteWmaOption(form), c.savedAgain);
}

// Preset indexes seen here: "128_44_2" is 5, "64_44_2" is 8, "32_22_2" is 14 and "5_8_1" is 32. An
// own text holding more than the setting leaves the preset at 0.
INSTANTIATE_TEST_SUITE_P(
    StoredOptions, WmaOptionTest,
    testing::Values(
        WmaCase{u"128_44_2"_s, 0, {WmaEncoder::Version8, 5, u""_s}, u"128_44_2"_s},
        WmaCase{u"-a_setting 64_44_2"_s, 1, {WmaEncoder::Version9Preset, 8, u""_s}, u"-a_setting 64_44_2"_s},
        // The preset is found whichever form the option has; the encoder decides what is saved.
        WmaCase{u"-a_setting 64_44_2"_s, 0, {WmaEncoder::Version8, 8, u""_s}, u"64_44_2"_s},
        WmaCase{u"5_8_1"_s, 1, {WmaEncoder::Version9Preset, 32, u""_s}, u"-a_setting 5_8_1"_s},
        WmaCase{
            u"-a_setting 64_44_2"_s, 2, {WmaEncoder::Version9Own, 8, u"-a_setting 64_44_2"_s}, u"-a_setting 64_44_2"_s},
        WmaCase{u"-a_codec WMA9STD -a_setting 96_44_2"_s,
                2,
                {WmaEncoder::Version9Own, 0, u"-a_codec WMA9STD -a_setting 96_44_2"_s},
                u"-a_codec WMA9STD -a_setting 96_44_2"_s},
        // An unknown preset selects the first one; an encoder number out of range counts as 0.
        WmaCase{u"999_44_2"_s, 1, {WmaEncoder::Version9Preset, 0, u""_s}, u"-a_setting 192_48_2"_s},
        WmaCase{u"32_22_2"_s, 7, {WmaEncoder::Version8, 14, u""_s}, u"32_22_2"_s},
        WmaCase{u""_s, 2, {WmaEncoder::Version9Own, 0, u""_s}, u""_s}));

// As for MP3, the own text loses its line breaks and outer blanks, and the preset field plays no
// part in what is saved.
TEST(WmaOptionWrite, TheUserTextIsStoredWithoutLineBreaksAndOuterBlanks)
{
    const WmaOptionForm form{WmaEncoder::Version9Own, 3, u" -a_setting 48_44_2\r\n"_s};
    EXPECT_EQ(WriteWmaOption(form), u"-a_setting 48_44_2"_s);
}

// A tag is kbps, kHz and channels joined by underscores. Each 20-character caption begins with
// Stereo for 2 channels and Mono otherwise, and it names the same kHz and kbps, as index 19 shows.
TEST(WmaPresets, CaptionsAndTagsDescribeTheSamePreset)
{
    for (int index = 0; index < kWmaPresetCount; ++index) {
        const QStringList tag = WmaPresetTag(index).split(u'_');
        ASSERT_EQ(tag.size(), 3) << index;
        const QString caption = WmaPresetCaption(index);
        EXPECT_EQ(caption.size(), 20) << index;
        EXPECT_TRUE(caption.startsWith(tag[2] == u"2"_s ? u"Stereo"_s : u"Mono"_s)) << index;
        EXPECT_TRUE(caption.contains(u' ' + tag[1] + u"KHz"_s)) << index;
        EXPECT_TRUE(caption.endsWith(u' ' + tag[0] + u"Kbps"_s)) << index;
    }
    EXPECT_EQ(WmaPresetTag(8), u"64_44_2"_s);
    EXPECT_EQ(WmaPresetCaption(19), u"Stereo  8KHz  12Kbps"_s);
}

// Line breaks are deleted, not turned into blanks, so "-b 96" and "-nopsy" run together. Inner
// blanks stay, and text made only of blanks or breaks becomes empty.
TEST(CleanUserOption, RemovesLineBreaksAndOuterBlanksOnly)
{
    EXPECT_EQ(CleanUserOption(u"  -b 96\r\n-nopsy  "_s), u"-b 96-nopsy"_s);
    EXPECT_EQ(CleanUserOption(u"-b  96"_s), u"-b  96"_s);
    EXPECT_EQ(CleanUserOption(u"   "_s), u""_s);
    EXPECT_EQ(CleanUserOption(u"\r\n"_s), u""_s);
}

} // namespace
} // namespace quillan
