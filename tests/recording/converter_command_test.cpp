// The command the converter is started with, and how the converter reads it back.
#include "recording/converter_command.h"
#include "recording/recording_settings.h"

#include <gtest/gtest.h>

#include <functional>

namespace quillan {
namespace {

// 48 kHz stereo 16 bit into MP3 with the a settings.
RecordingSettings Evening()
{
    RecordingSettings s;
    s.recSampleRate = 48000;
    s.recChannels = 2;
    s.recBits = 16;
    // Normal mode writes the fs44 value 1 and normalize writes gain1, as the EveningExample case
    // shows.
    s.conversion.fs44Mode = Fs44Mode::Normal;
    s.conversion.deEmphasis = false;
    s.conversion.normalize = true;
    s.conversion.outputKind = OutputKind::Mp3A;
    // The wave name goes after the wave marker as it is; its folder goes separately under the path
    // marker.
    s.currentWaveName = QStringLiteral("2024_0131_213005_News.WAV");
    s.waveFolder = QStringLiteral("C:/Rec");
    s.mp3Folder = QStringLiteral("D:/MP3");
    s.wmaFolder = QStringLiteral("/home/u/wma");
    // A leading "Easy" is dropped in the command, so "Easy-b 128 -nopsy" is written as "-b 128
    // -nopsy". "Easy -b 96" keeps its blank and is written as " -b 96".
    s.mp3OptionA = QStringLiteral("Easy-b 128 -nopsy");
    s.mp3OptionB = QStringLiteral("Easy -b 96");
    s.wmaOptionA = QStringLiteral("128_44_2");
    s.wmaOptionB = QStringLiteral("-a_codec WMA9 -a_mode 2");
    return s;
}

// Sets the three format fields that decide whether the conversion settings are written or replaced
// by fixed values.
void Format(RecordingSettings& s, int rate, int channels, int bits)
{
    s.recSampleRate = rate;
    s.recChannels = channels;
    s.recBits = bits;
}

struct CommandCase
{
    const char* name;
    // Applied to a fresh Evening() before the command is built.
    std::function<void(RecordingSettings&)> change;
    QString expected;
};

class ConverterCommandCases : public testing::TestWithParam<CommandCase>
{
};

// The command built from the settings must match the expected text. The command rebuilt from the
// option list must equal it, and no option may be flagged as misread.
TEST_P(ConverterCommandCases, WritesTheOptionsInOrderAndReadsBackAsWritten)
{
    RecordingSettings settings = Evening();
    GetParam().change(settings);
    const std::vector<ConverterOption> options = ConverterOptions(settings);
    const QString command = ConverterCommandString(settings);
    EXPECT_EQ(command, GetParam().expected);
    EXPECT_EQ(ConverterCommandString(options), command);
    EXPECT_TRUE(MisreadConverterOptions(options).isEmpty());
}

// Written for formats the conversion settings do not apply to: 22050 Hz, mono or 8 bit in the
// cases below. These fixed values replace the settings, so de-emphasis switched on still gives
// emph0.
const QString kNoRateNoLevels = QStringLiteral("/fs44 9 /#fs44/emph0/#emph/gain0/#gain");
// The wave file name and its folder. Each value sits between its opening marker and the same name
// after "/#", in the order fs44, emph, gain, wave, path, form, opti, comp.
const QString kTail = QStringLiteral("/wave2024_0131_213005_News.WAV/#wave/pathC:/Rec/#path");

INSTANTIATE_TEST_SUITE_P(
    Cases, ConverterCommandCases,
    testing::Values(
        CommandCase{"EveningExample", [](RecordingSettings&) {},
                    QStringLiteral("/fs441/#fs44/emph0/#emph/gain1/#gain/wave2024_0131_213005_News.WAV/#wave"
                                   "/pathC:/Rec/#path/formMP3a/#form/opti-b 128 -nopsy/#opti/compD:/MP3/#comp")},
        CommandCase{"LowRateIgnoresTheOptions",
                    [](RecordingSettings& s) {
                        Format(s, 22050, 2, 16);
                        s.conversion.deEmphasis = true;
                    },
                    kNoRateNoLevels + kTail +
                        QStringLiteral("/formMP3a/#form/opti-b 128 -nopsy/#opti/compD:/MP3/#comp")},
        CommandCase{"MonoIgnoresTheOptions", [](RecordingSettings& s) { Format(s, 48000, 1, 16); },
                    kNoRateNoLevels + kTail +
                        QStringLiteral("/formMP3a/#form/opti-b 128 -nopsy/#opti/compD:/MP3/#comp")},
        CommandCase{"EightBitIgnoresTheOptions", [](RecordingSettings& s) { Format(s, 32000, 2, 8); },
                    kNoRateNoLevels + kTail +
                        QStringLiteral("/formMP3a/#form/opti-b 128 -nopsy/#opti/compD:/MP3/#comp")},
        CommandCase{"CdRateKeepsLevelsButNeverConverts",
                    [](RecordingSettings& s) {
                        // At 44.1 kHz the fs44 value is the same as for an ignored format,
                        // whatever the mode, but emph and gain still follow the settings.
                        Format(s, 44100, 2, 16);
                        s.conversion.fs44Mode = Fs44Mode::High;
                        s.conversion.deEmphasis = true;
                    },
                    QStringLiteral("/fs44 9 /#fs44/emph1/#emph/gain1/#gain") + kTail +
                        QStringLiteral("/formMP3a/#form/opti-b 128 -nopsy/#opti/compD:/MP3/#comp")},
        CommandCase{"BroadcastRateConverts",
                    [](RecordingSettings& s) {
                        // At 32 kHz the mode is written, VeryHigh as 3, and normalize switched off
                        // gives gain0.
                        Format(s, 32000, 2, 16);
                        s.conversion.fs44Mode = Fs44Mode::VeryHigh;
                        s.conversion.normalize = false;
                    },
                    QStringLiteral("/fs443/#fs44/emph0/#emph/gain0/#gain") + kTail +
                        QStringLiteral("/formMP3a/#form/opti-b 128 -nopsy/#opti/compD:/MP3/#comp")},
        CommandCase{"EasyRemovedLeadingSpaceKept",
                    [](RecordingSettings& s) { s.conversion.outputKind = OutputKind::WaveMp3B; },
                    QStringLiteral("/fs441/#fs44/emph0/#emph/gain1/#gain") + kTail +
                        QStringLiteral("/formWAVE+MP3b/#form/opti -b 96/#opti/compD:/MP3/#comp")},
        CommandCase{"EasyOnlyAtTheStart", [](RecordingSettings& s) { s.mp3OptionA = QStringLiteral("-b 64 Easy"); },
                    QStringLiteral("/fs441/#fs44/emph0/#emph/gain1/#gain") + kTail +
                        QStringLiteral("/formMP3a/#form/opti-b 64 Easy/#opti/compD:/MP3/#comp")},
        CommandCase{"Wma8",
                    [](RecordingSettings& s) {
                        // Only the A flag counts for an A output, so setting useWma9B leaves the
                        // form named WMAa.
                        s.conversion.outputKind = OutputKind::WmaA;
                        s.useWma9B = 1;
                    },
                    QStringLiteral("/fs441/#fs44/emph0/#emph/gain1/#gain") + kTail +
                        QStringLiteral("/formWMAa/#form/opti128_44_2/#opti/comp/home/u/wma/#comp")},
        CommandCase{"Wma9PresetRenamed",
                    [](RecordingSettings& s) {
                        // Setting useWma9A to 1 renames the form WMA9a, while the preset text is
                        // written unchanged.
                        s.conversion.outputKind = OutputKind::WmaA;
                        s.useWma9A = 1;
                    },
                    QStringLiteral("/fs441/#fs44/emph0/#emph/gain1/#gain") + kTail +
                        QStringLiteral("/formWMA9a/#form/opti128_44_2/#opti/comp/home/u/wma/#comp")},
        CommandCase{
            "Wma9OwnOptionsRenamed",
            [](RecordingSettings& s) {
                // A B output with useWma9B at 2 gives WAVE+WMA9b and writes wmaOptionB.
                s.conversion.outputKind = OutputKind::WaveWmaB;
                s.useWma9B = 2;
            },
            QStringLiteral("/fs441/#fs44/emph0/#emph/gain1/#gain") + kTail +
                QStringLiteral("/formWAVE+WMA9b/#form/opti-a_codec WMA9 -a_mode 2/#opti/comp/home/u/wma/#comp")},
        CommandCase{"WaveHasNoCompressedFolder",
                    [](RecordingSettings& s) { s.conversion.outputKind = OutputKind::Wave; },
                    QStringLiteral("/fs441/#fs44/emph0/#emph/gain1/#gain") + kTail +
                        QStringLiteral("/formWAVE/#form/opti/#opti")},
        CommandCase{"LinuxFolders",
                    [](RecordingSettings& s) {
                        // A folder that starts with a slash follows the path marker directly,
                        // giving "/path/home/...", and non-ASCII names pass through as they are.
                        s.waveFolder = QStringLiteral("/home/u/録音");
                        s.mp3Folder = QStringLiteral("/home/u/music");
                    },
                    QStringLiteral("/fs441/#fs44/emph0/#emph/gain1/#gain/wave2024_0131_213005_News.WAV/#wave"
                                   "/path/home/u/録音/#path/formMP3a/#form/opti-b 128 -nopsy/#opti"
                                   "/comp/home/u/music/#comp")}),
    [](const testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

struct MisreadCase
{
    const char* name;
    std::function<void(RecordingSettings&)> change;
    // The names of the flagged options, empty when none is flagged.
    QStringList misread;
};

// An option is flagged when its value holds its own closing marker, such as "/#path" inside the
// wave folder. A folder with blanks at either end is also flagged, but blanks around an encoder
// option are not.
TEST(MisreadConverterOptions, NamesTheValuesTheConverterWouldCutShort)
{
    const std::vector<MisreadCase> cases{
        {"FolderHoldingItsClosingMarker",
         [](RecordingSettings& s) { s.waveFolder = QStringLiteral("/m/#path/x"); },
         {QStringLiteral("path")}},
        {"CompressedFolderHoldingItsClosingMarker",
         [](RecordingSettings& s) { s.mp3Folder = QStringLiteral("/m/#comp"); },
         {QStringLiteral("comp")}},
        {"OptionHoldingItsClosingMarker",
         [](RecordingSettings& s) { s.mp3OptionA = QStringLiteral("-x /#opti"); },
         {QStringLiteral("opti")}},
        {"FolderWithEdgeSpaces",
         [](RecordingSettings& s) { s.waveFolder = QStringLiteral(" /rec "); },
         {QStringLiteral("path")}},
        {"OptionWithEdgeSpacesIsMeantToBeTrimmed",
         [](RecordingSettings& s) { s.mp3OptionA = QStringLiteral("Easy -b 96 "); },
         {}},
        {"OtherMarkersInsideValuesAreHarmless",
         [](RecordingSettings& s) {
             // A closing marker that belongs to another option, or an opening marker inside a
             // value, is not flagged; only a value's own closing marker is.
             s.waveFolder = QStringLiteral("/srv/formats/#form");
             s.mp3Folder = QStringLiteral("/data/compilations");
             s.mp3OptionA = QStringLiteral("-b 128 /comp");
         },
         {}},
    };
    for (const MisreadCase& c : cases) {
        RecordingSettings settings = Evening();
        c.change(settings);
        // Each check starts from a fresh Evening(), so the change made for one case never reaches
        // the next.
        EXPECT_EQ(MisreadConverterOptions(ConverterOptions(settings)), c.misread) << c.name;
    }
}

} // namespace
} // namespace quillan
