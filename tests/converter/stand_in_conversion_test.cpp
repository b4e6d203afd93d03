// Conversions through the real stand-ins (SoX, lame, FFmpeg) found on the search path.
#include "converter/converter_job.h"

#include "converter/process_tool_starter.h"
#include "tests/converter/converter_test_support.h"
#include "tests/converter/media_probe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quillan {
namespace {

// Every case uses this tone; the checks below measure the processed file's duration and peak
// against these same values.
constexpr double kToneSeconds = 3.0;
constexpr int kToneHz = 10000;
constexpr double kToneVolume = 0.5;

// How the peak of a kept WAVE file is judged: Unchanged is within 0.05 of 0.5, Attenuated is below
// 0.35 (0.5 × 0.7), and Normalised is above 0.95.
enum class Level
{
    Unchanged,  // about the tone's own peak
    Attenuated, // de-emphasis takes several dB off a 10 kHz tone
    Normalised, // close to full scale
};

// One end-to-end case. fs44, emph and gain go into the command text as given, in the forms
// Fs44ModeText and SwitchText produce. So "9" asks for no rate conversion, and "0" to "3" ask for
// the four resampling modes. kind goes in under the key form, and opti goes in unchanged.
struct ConversionCase
{
    const char* name;
    int inputRate;
    const char* fs44;
    const char* emph;
    const char* gain;
    const char* kind;
    const char* opti;
    int waveRateAfter; // 0: the WAVE file is deleted
    // Read only when waveRateAfter is nonzero.
    Level waveLevel;
    const char* codec; // nullptr: no encoded file
    // outputRate and outputChannels are read only when codec is set.
    int outputRate;
    int outputChannels;
};

class StandInConversionTest : public testing::TestWithParam<ConversionCase>
{
protected:
    // Restores the working folder recorded when the fixture was built, so a change to it during a
    // run cannot carry into the next case.
    void TearDown() override { QDir::setCurrent(m_startFolder); }

    QString m_startFolder = QDir::currentPath();
};

TEST_P(StandInConversionTest, ProcessesAndEncodes)
{
    const ConversionCase& c = GetParam();
    QTemporaryDir root;
    const QString program = root.filePath(QStringLiteral("program"));
    // The folder and file names contain spaces, so every case also carries paths with spaces
    // through the command text and the tool calls.
    const QString recordings = root.filePath(QStringLiteral("my recordings"));
    const QString encoded = root.filePath(QStringLiteral("encoded files"));
    for (const QString& folder : {program, recordings, encoded}) {
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    const QString wavePath = recordings + QStringLiteral("/late show.WAV");
    ASSERT_TRUE(test::synthesiseTone(wavePath, c.inputRate, kToneSeconds, kToneHz, kToneVolume));

    // The WAVE file is named without its folder under wave, with the folder under path. comp names
    // the folder the encoded file should land in.
    const QString text = test::commandString({{QStringLiteral("fs44"), QString::fromLatin1(c.fs44)},
                                              {QStringLiteral("emph"), QString::fromLatin1(c.emph)},
                                              {QStringLiteral("gain"), QString::fromLatin1(c.gain)},
                                              {QStringLiteral("wave"), QStringLiteral("late show.WAV")},
                                              {QStringLiteral("path"), recordings},
                                              {QStringLiteral("form"), QString::fromLatin1(c.kind)},
                                              {QStringLiteral("opti"), QString::fromLatin1(c.opti)},
                                              {QStringLiteral("comp"), encoded}});
    ProcessToolStarter tools(program, qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts));
    LocalFiles files;
    test::RecordingConverterUi ui;
    ConverterJob job(text, program, tools, files, ui);
    test::runToEnd(job);

    // ui.boxes collects what the job showed the user; an empty list means the run finished without
    // any message.
    EXPECT_TRUE(ui.boxes.empty());
    // The $-prefixed name is the second file a waveconv call gets (see the waveconv case in the
    // resolver test); it must not survive the run.
    EXPECT_FALSE(QFile::exists(recordings + QStringLiteral("/$late show.WAV")));
    if (c.waveRateAfter == 0) {
        EXPECT_FALSE(QFile::exists(wavePath));
    } else {
        const std::optional<test::MediaFacts> wave = test::probeMedia(wavePath);
        ASSERT_TRUE(wave);
        EXPECT_EQ(wave->codec, QStringLiteral("pcm_s16le"));
        EXPECT_EQ(wave->sampleRate, c.waveRateAfter);
        EXPECT_EQ(wave->channels, 2);
        // Processing must keep the length within 10 ms of the tone's.
        EXPECT_NEAR(wave->durationSeconds, kToneSeconds, 0.01);
        const std::optional<double> peak = test::peakAmplitude(wavePath);
        ASSERT_TRUE(peak);
        switch (c.waveLevel) {
        case Level::Unchanged:
            EXPECT_NEAR(*peak, kToneVolume, 0.05);
            break;
        case Level::Attenuated:
            EXPECT_LT(*peak, kToneVolume * 0.7);
            break;
        case Level::Normalised:
            EXPECT_GT(*peak, 0.95);
            break;
        }
    }

    // The encoded file keeps the WAVE file's base name with an upper-case MP3 or WMA extension, in
    // the comp folder.
    const QString mp3 = encoded + QStringLiteral("/late show.MP3");
    const QString wma = encoded + QStringLiteral("/late show.WMA");
    if (c.codec == nullptr) {
        EXPECT_FALSE(QFile::exists(mp3));
        EXPECT_FALSE(QFile::exists(wma));
        return;
    }
    const QString codec = QString::fromLatin1(c.codec);
    // Any codec other than "mp3" is looked for as the WMA file; both WMA kinds are expected to
    // report wmav2.
    const std::optional<test::MediaFacts> output = test::probeMedia(codec == QLatin1String("mp3") ? mp3 : wma);
    ASSERT_TRUE(output);
    EXPECT_EQ(output->codec, codec);
    EXPECT_EQ(output->sampleRate, c.outputRate);
    EXPECT_EQ(output->channels, c.outputChannels);
    // Encoders pad a frame or two at the ends.
    EXPECT_NEAR(output->durationSeconds, kToneSeconds, 0.15);
}

// Kinds without WAVE in their name expect the WAVE file deleted (waveRateAfter 0). With fs44 "9"
// the rate stays at the input's, 48000 or 32000. The WMA setting text matches the expected output:
// "64_22_1" expects 22050 Hz mono and "128_44_2" expects 44100 Hz stereo. Each instance is named
// after its case.
INSTANTIATE_TEST_SUITE_P(
    Kinds, StandInConversionTest,
    testing::Values(ConversionCase{"all_processing_to_mp3", 48000, "1", "1", "1", "MP3a", "-b 128 -nopsy", 0,
                                   Level::Unchanged, "mp3", 44100, 2},
                    ConversionCase{"rate_only_keeping_wave", 48000, "3", "0", "0", "WAVE+MP3b", "-b 160", 44100,
                                   Level::Unchanged, "mp3", 44100, 2},
                    ConversionCase{"deemph_at_48k_to_wma8", 48000, "9", "1", "0", "WAVE+WMAa", "128_44_2", 48000,
                                   Level::Attenuated, "wmav2", 44100, 2},
                    ConversionCase{"deemph_at_32k_stays_32k", 32000, "9", "1", "0", "WAVE", "", 32000,
                                   Level::Attenuated, nullptr, 0, 0},
                    ConversionCase{"deemph_after_resampling_to_wma9", 48000, "2", "1", "0", "WAVE+WMA9b",
                                   "-a_setting 64_22_1", 44100, Level::Attenuated, "wmav2", 22050, 1},
                    ConversionCase{"normalised_to_wma9", 44100, "9", "0", "1", "WAVE+WMA9a", "-a_setting 128_44_2",
                                   44100, Level::Normalised, "wmav2", 44100, 2},
                    ConversionCase{"quick_resampling_normalised", 32000, "0", "0", "1", "WAVE", "", 44100,
                                   Level::Normalised, nullptr, 0, 0},
                    ConversionCase{"wma8_deletes_wave", 44100, "9", "0", "0", "WMAb", "64_44_1", 0, Level::Unchanged,
                                   "wmav2", 44100, 1}),
    [](const testing::TestParamInfo<ConversionCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quillan
