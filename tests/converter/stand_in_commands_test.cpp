/*
 * Table-driven tests of soxArguments and ffmpegArguments, which turn the arguments a converter
 * tool would receive into sox and ffmpeg argument lists. Each sox case writes an input file first,
 * either a WAVE header at a given rate or non-WAVE bytes, so the rate can be read from it. Each
 * ffmpeg case checks how the "-a_setting" tag turns into bitrate, sample-rate and channel options
 * placed between fixed leading and trailing options. Both functions must reject lists that lack an
 * input or an output.
 */
#include "converter/stand_in_commands.h"

#include "tests/converter/converter_test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quillan {
namespace {

QStringList words(const char* text)
{
    // Empty parts are dropped, so "" gives an empty list, which the copy case relies on.
    return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

struct SoxCase
{
    const char* name;
    int inputRate;       // 0: the input is not a WAVE file
    const char* flags;   // after the two paths
    const char* effects; // after the output path
};

class SoxArgumentsTest : public testing::TestWithParam<SoxCase>
{
};

TEST_P(SoxArgumentsTest, OrdersTheEffects)
{
    const SoxCase& c = GetParam();
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("in put.WAV"));
    // The output name starts with '$' and both names contain a space, to check that each path
    // comes back unchanged as a single item.
    const QString output = dir.filePath(QStringLiteral("$in put.WAV"));
    test::writeFile(input, c.inputRate > 0 ? test::waveFile(c.inputRate, 2, 16, 4) : QByteArrayLiteral("noise"));

    const std::optional<QStringList> arguments = soxArguments(QStringList{input, output} + words(c.flags));

    ASSERT_TRUE(arguments);
    // The expected list is "-G" before the input, 16-bit WAVE output, then the effects in the
    // order the case lists them.
    EXPECT_EQ(*arguments, (QStringList{QStringLiteral("-G"), input, QStringLiteral("-b"), QStringLiteral("16"),
                                       QStringLiteral("-t"), QStringLiteral("wav"), output} +
                           words(c.effects)));
}

// p0 to p3 choose -q, -m, -h and -v; an unknown quality such as p7 falls back to -h. Non-WAVE
// input gives a plain "deemph", and the unknown flag "x" is ignored.
INSTANTIATE_TEST_SUITE_P(
    Flags, SoxArgumentsTest,
    testing::Values(SoxCase{"copy", 48000, "", ""}, SoxCase{"quick", 48000, "s44 p0", "rate -q 44100"},
                    SoxCase{"normal", 48000, "s44 p1", "rate -m 44100"},
                    SoxCase{"high", 32000, "s44 p2", "rate -h 44100"},
                    SoxCase{"very_high", 48000, "s44 p3", "rate -v 44100"},
                    SoxCase{"unknown_quality", 48000, "s44 p7", "rate -h 44100"},
                    // De-emphasis after the rate change, normalising last.
                    SoxCase{"all", 48000, "s44 p1 d a", "rate -m 44100 deemph gain -n"},
                    SoxCase{"flags_in_any_order", 48000, "a d s44 p1", "rate -m 44100 deemph gain -n"},
                    SoxCase{"deemph_at_48k", 48000, "d", "deemph"},
                    SoxCase{"deemph_at_44k", 44100, "d a", "deemph gain -n"},
                    // De-emphasis works at 44.1 and 48 kHz only: other rates go there and back.
                    SoxCase{"deemph_at_32k", 32000, "d", "rate -v 44100 deemph rate -v 32000"},
                    SoxCase{"deemph_unknown_rate", 0, "d", "deemph"}, SoxCase{"unknown_flag", 48000, "x a", "gain -n"}),
    [](const testing::TestParamInfo<SoxCase>& info) { return std::string(info.param.name); });

TEST(SoxArgumentsTest, NeedsAnInputAndAnOutput)
{
    // Both a single argument and an empty list give nullopt.
    EXPECT_FALSE(soxArguments({QStringLiteral("/tmp/only.WAV")}));
    EXPECT_FALSE(soxArguments({}));
}

struct FfmpegCase
{
    const char* name;
    const char* toolArguments;
    const char* settings; // between the codec and the progress options
};

class FfmpegArgumentsTest : public testing::TestWithParam<FfmpegCase>
{
};

TEST_P(FfmpegArgumentsTest, ReadsTheSettingTag)
{
    const FfmpegCase& c = GetParam();
    const std::optional<QStringList> arguments = ffmpegArguments(words(c.toolArguments));

    ASSERT_TRUE(arguments);
    // The input comes after "-i" and the output after "-f asf" at the end; the settings sit
    // between the codec and the progress options.
    EXPECT_EQ(*arguments, words("-nostdin -hide_banner -loglevel error -y -i in.WAV -vn -c:a wmav2") +
                              words(c.settings) + words("-progress pipe:1 -nostats -f asf out.WMA"));
}

// For example, "128_44_2" gives 128k, 44100 Hz and 2 channels, while "22", "11" and "48" map to
// 22050, 11025 and 48000. A leading "wmcmd.vbs" is dropped. A tag with only two parts or with 6
// channels yields no settings, and a bare "-a_setting" with no value is passed through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Tags, FfmpegArgumentsTest,
    testing::Values(
        FfmpegCase{"wma8", "-input in.WAV -output out.WMA -a_setting 128_44_2", "-b:a 128k -ar 44100 -ac 2"},
        FfmpegCase{"wma9_script", "wmcmd.vbs -input in.WAV -output out.WMA -a_setting 64_22_1",
                   "-b:a 64k -ar 22050 -ac 1"},
        FfmpegCase{"rates", "-input in.WAV -output out.WMA -a_setting 32_11_1", "-b:a 32k -ar 11025 -ac 1"},
        FfmpegCase{"plain_khz", "-input in.WAV -output out.WMA -a_setting 160_48_2", "-b:a 160k -ar 48000 -ac 2"},
        FfmpegCase{"other_words_passed_on", "wmcmd.vbs -input in.WAV -output out.WMA -a_setting 96_44_2 -aq 5",
                   "-b:a 96k -ar 44100 -ac 2 -aq 5"},
        FfmpegCase{"own_options_only", "wmcmd.vbs -input in.WAV -output out.WMA -b:a 48k", "-b:a 48k"},
        FfmpegCase{"bad_tag", "-input in.WAV -output out.WMA -a_setting 128_44", ""},
        FfmpegCase{"bad_channels", "-input in.WAV -output out.WMA -a_setting 128_44_6", ""},
        FfmpegCase{"empty_setting", "-input in.WAV -output out.WMA -a_setting", "-a_setting"}),
    [](const testing::TestParamInfo<FfmpegCase>& info) { return std::string(info.param.name); });

TEST(FfmpegArgumentsTest, NeedsAnInputAndAnOutput)
{
    // A list without "-output" and a list without "-input" are both rejected.
    EXPECT_FALSE(ffmpegArguments(words("-input in.WAV -a_setting 128_44_2")));
    EXPECT_FALSE(ffmpegArguments(words("wmcmd.vbs -output out.WMA")));
}

} // namespace
} // namespace quillan
