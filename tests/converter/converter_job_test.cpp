/*
 * Drives ConverterJob end to end against fake tool programs written into a temporary program
 * folder. Each test builds an option text with commandString and runs a fresh job to its end. The
 * job starts tools through a ProcessToolStarter limited to that folder. The test then reads the
 * tick count and the job's fields. It checks which tool ran and with which arguments, and what the
 * recording UI received as command lines, activity texts and message boxes. It also checks what
 * became of the recording. Parameterised suites cover the resampling tool's flags, missing output,
 * the encoder fallback order, the deletion rule per kind, and the boxes for missing tools or
 * unknown kinds.
 */
#include "converter/converter_job.h"

#include "converter/process_tool_starter.h"
#include "tests/converter/converter_test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quillan {
namespace {

using test::commandString;
using test::FakeOutput;
using test::fakeSound;
using test::fakeToolArguments;
using test::readFile;
using test::RecordingConverterUi;
using test::runToEnd;
using test::writeFakeTool;
using test::writeFile;

// The recording's content before any run. Comparing against it shows a test that the file was left
// untouched.
const QByteArray kRecording = QByteArrayLiteral("the recording");

// A program folder for the fake tools, a recording folder and an output folder whose names hold
// spaces, and no search path: only the tools a test puts into the program folder exist.
class ConverterJobTest : public testing::Test
{
protected:
    // The folder names hold spaces, to check that each path reaches a tool as one whole argument.
    // The recording is rewritten before every test, so each test starts with a WAV file the job
    // may replace or delete.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QDir(m_root.path()).mkpath(QStringLiteral("program")));
        ASSERT_TRUE(QDir(m_root.path()).mkpath(QStringLiteral("my recordings")));
        ASSERT_TRUE(QDir(m_root.path()).mkpath(QStringLiteral("mp3 out")));
        writeFile(wavePath(), kRecording);
    }
    // The job makes the program folder current, as ReadsTheFieldsAndMakesThePaths checks. The
    // starting folder is restored so later tests do not run from a deleted temporary folder.
    void TearDown() override { QDir::setCurrent(m_startFolder); }

    QString programFolder() const { return m_root.filePath(QStringLiteral("program")); }
    QString recordingFolder() const { return m_root.filePath(QStringLiteral("my recordings")); }
    QString outputFolder() const { return m_root.filePath(QStringLiteral("mp3 out")); }
    QString wavePath() const { return recordingFolder() + QStringLiteral("/evening news.WAV"); }
    // The resampling tool's output goes to the recording's name with a "$" in front, in the same
    // folder, before it replaces the recording.
    QString tempPath() const { return recordingFolder() + QStringLiteral("/$evening news.WAV"); }
    QString mp3Path() const { return outputFolder() + QStringLiteral("/evening news.MP3"); }
    QString wmaPath() const { return outputFolder() + QStringLiteral("/evening news.WMA"); }

    // Builds the full option text. The wave value is the bare file name and the path and comp
    // values are folders, which the job joins into full paths, as ReadsTheFieldsAndMakesThePaths
    // shows.
    QString options(const QString& fs44, const QString& emph, const QString& gain, const QString& kind,
                    const QString& opti) const
    {
        return commandString({{QStringLiteral("fs44"), fs44},
                              {QStringLiteral("emph"), emph},
                              {QStringLiteral("gain"), gain},
                              {QStringLiteral("wave"), QStringLiteral("evening news.WAV")},
                              {QStringLiteral("path"), recordingFolder()},
                              {QStringLiteral("form"), kind},
                              {QStringLiteral("opti"), opti},
                              {QStringLiteral("comp"), outputFolder()}});
    }
    // fs44 "9" with emph and gain "0" asks the resampling tool for nothing. As the plain WAVE test
    // shows, waveconv.exe is then never started, so only the encoder for the kind runs.
    QString encodeOnly(const QString& kind, const QString& opti = {}) const
    {
        return options(QStringLiteral("9"), QStringLiteral("0"), QStringLiteral("0"), kind, opti);
    }

    // Runs one conversion with the fake tools of the program folder; returns the number of ticks.
    int run(const QString& text) { return run(text, m_files); }
    // A new job is built for each run, with a tool starter on the program folder and no search
    // path. The fields are copied before the job is destroyed, because the tests read them
    // afterwards.
    int run(const QString& text, ConverterFiles& files)
    {
        ProcessToolStarter tools(programFolder(), {});
        m_job = std::make_unique<ConverterJob>(text, programFolder(), tools, files, m_ui);
        const int ticks = runToEnd(*m_job);
        m_fields = m_job->fields();
        m_job.reset();
        return ticks;
    }

    // Removed with its contents when the fixture ends, together with every fake tool and output
    // written under it.
    QTemporaryDir m_root;
    QString m_startFolder = QDir::currentPath();
    LocalFiles m_files;
    // Records every command line, activity text and box the job shows, in order.
    RecordingConverterUi m_ui;
    std::unique_ptr<ConverterJob> m_job;
    ConverterFields m_fields;
};

// The three settings ask for no work and the kind is plain WAVE, so the waveconv.exe present in
// the folder is never started. The job ends on its second tick with the recording unchanged and
// nothing shown.
TEST_F(ConverterJobTest, PlainWaveStartsNoToolAndEndsOnTheSecondTick)
{
    writeFakeTool(programFolder(), QStringLiteral("waveconv.exe"));
    const QString text = QStringLiteral("/fs44 9 /#fs44/emph0/#emph/gain0/#gain/waveevening news.WAV/#wave/path") +
                         recordingFolder() + QStringLiteral("/#path/formWAVE/#form/opti/#opti");

    EXPECT_EQ(run(text), 2);

    EXPECT_FALSE(fakeToolArguments(programFolder(), QStringLiteral("waveconv.exe")));
    EXPECT_EQ(readFile(wavePath()), kRecording);
    EXPECT_TRUE(m_ui.activities.isEmpty());
    EXPECT_TRUE(m_ui.commandLines.isEmpty());
    EXPECT_TRUE(m_ui.boxes.empty());
}

// Both folders end in "/". The base name is the wave name without ".WAV", and the MP3 and WMA
// paths join the output folder with that base name.
TEST_F(ConverterJobTest, ReadsTheFieldsAndMakesThePaths)
{
    run(options(QStringLiteral("9"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("WAVE"), {}));

    EXPECT_EQ(m_fields.workFolder, recordingFolder() + QLatin1Char('/'));
    EXPECT_EQ(m_fields.outputFolder, outputFolder() + QLatin1Char('/'));
    EXPECT_EQ(m_fields.baseName, QStringLiteral("evening news"));
    EXPECT_EQ(m_fields.wavePath, wavePath());
    EXPECT_EQ(m_fields.tempPath, tempPath());
    EXPECT_EQ(m_fields.mp3Path, mp3Path());
    EXPECT_EQ(m_fields.wmaPath, wmaPath());
    // Compared through canonicalPath, since the current folder is held as a resolved path while
    // the temporary folder's path may pass through a link.
    EXPECT_EQ(QDir::currentPath(), QDir(programFolder()).canonicalPath());
}

// A path to a folder that does not exist and an absent comp option both fall back to the program
// folder, again with a trailing "/".
TEST_F(ConverterJobTest, MissingOrAbsentFoldersBecomeTheProgramFolder)
{
    const QString text = commandString({{QStringLiteral("fs44"), QStringLiteral("9")},
                                        {QStringLiteral("emph"), QStringLiteral("0")},
                                        {QStringLiteral("gain"), QStringLiteral("0")},
                                        {QStringLiteral("wave"), QStringLiteral("a.WAV")},
                                        {QStringLiteral("path"), m_root.filePath(QStringLiteral("gone"))},
                                        {QStringLiteral("form"), QStringLiteral("WAVE")}});
    run(text);

    EXPECT_EQ(m_fields.workFolder, programFolder() + QLatin1Char('/'));
    EXPECT_EQ(m_fields.outputFolder, programFolder() + QLatin1Char('/'));
}

class UnsafeWaveNameTest : public ConverterJobTest, public testing::WithParamInterface<const char*>
{
};

// Each name climbs out of the recording folder, enters a subfolder, or is ".", ".." or empty. The
// job ends on its first tick without starting either tool. The file outside the folder and the
// recording keep their content.
TEST_P(UnsafeWaveNameTest, ConvertsNothingAndTouchesNothing)
{
    writeFakeTool(programFolder(), QStringLiteral("waveconv.exe"));
    writeFakeTool(programFolder(), QStringLiteral("gogo.exe"));
    const QString outside = m_root.filePath(QStringLiteral("outside.WAV"));
    writeFile(outside, kRecording);
    const QString text = commandString({{QStringLiteral("fs44"), QStringLiteral("1")},
                                        {QStringLiteral("emph"), QStringLiteral("1")},
                                        {QStringLiteral("gain"), QStringLiteral("1")},
                                        {QStringLiteral("wave"), QString::fromUtf8(GetParam())},
                                        {QStringLiteral("path"), recordingFolder()},
                                        {QStringLiteral("form"), QStringLiteral("MP3a")},
                                        {QStringLiteral("comp"), outputFolder()}});

    EXPECT_EQ(run(text), 1);

    EXPECT_FALSE(fakeToolArguments(programFolder(), QStringLiteral("waveconv.exe")));
    EXPECT_FALSE(fakeToolArguments(programFolder(), QStringLiteral("gogo.exe")));
    EXPECT_EQ(readFile(outside), kRecording);
    EXPECT_EQ(readFile(wavePath()), kRecording);
}

INSTANTIATE_TEST_SUITE_P(Names, UnsafeWaveNameTest,
                         testing::Values("../outside.WAV", "sub/evening news.WAV", "..", ".", ""));

// One resampling case, showing how the flags are derived. fs44 "9" adds no rate flags; any other
// value, even empty, adds "s44" and "p" followed by that value. emph other than "0" adds "d", and
// gain "1" adds "a". For example "3","1","1" gives "s44 p3 d a".
struct WaveconvCase
{
    const char* fs44;
    const char* emph;
    const char* gain;
    const char* flags; // after the two paths, space separated
};

class WaveconvTest : public ConverterJobTest, public testing::WithParamInterface<WaveconvCase>
{
};

// The tool gets the recording and the "$" path first, then the flags, and the command line shows
// them joined by single spaces. Its output then replaces the recording, and no "$" file remains.
TEST_P(WaveconvTest, GetsTheFlagsAndItsOutputReplacesTheRecording)
{
    const WaveconvCase& c = GetParam();
    writeFakeTool(programFolder(), QStringLiteral("waveconv.exe"));

    run(options(QString::fromLatin1(c.fs44), QString::fromLatin1(c.emph), QString::fromLatin1(c.gain),
                QStringLiteral("WAVE"), {}));

    const QString flags = QString::fromLatin1(c.flags);
    const QStringList expected =
        QStringList{wavePath(), tempPath()} + flags.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    EXPECT_EQ(fakeToolArguments(programFolder(), QStringLiteral("waveconv.exe")), expected);
    EXPECT_EQ(m_ui.commandLines, QStringList{QStringLiteral("waveconv.exe ") + wavePath() + QLatin1Char(' ') +
                                             tempPath() + (flags.isEmpty() ? QString() : QLatin1Char(' ') + flags)});
    EXPECT_EQ(m_ui.activities, QStringList{QStringLiteral("Ｆｓ変換／ディエンファシス／ノーマライズ処理中")});
    EXPECT_EQ(readFile(wavePath()), fakeSound());
    EXPECT_FALSE(QFile::exists(tempPath()));
    EXPECT_TRUE(m_ui.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Flags, WaveconvTest,
                         testing::Values(WaveconvCase{"9", "1", "0", "d"}, WaveconvCase{"1", "0", "1", "s44 p1 a"},
                                         WaveconvCase{"3", "1", "1", "s44 p3 d a"},
                                         WaveconvCase{"0", "0", "0", "s44 p0"}, WaveconvCase{"9", "0", "1", "a"},
                                         // Anything but "0" asks for de-emphasis; only "1" for normalising.
                                         WaveconvCase{"9", "2", "2", "d"}, WaveconvCase{"", "0", "0", "s44 p"}));

// How the fake resampling tool ends: what it leaves at the output path and its exit code.
struct KeptRecordingCase
{
    FakeOutput output;
    int exitCode;
};

class WaveconvWithoutOutputTest : public ConverterJobTest, public testing::WithParamInterface<KeptRecordingCase>
{
};

// No output, an empty output, or an output from a run that exited non-zero does not replace the
// recording. Any "$" file left behind is removed.
TEST_P(WaveconvWithoutOutputTest, LeavesTheRecordingAsItWas)
{
    writeFakeTool(programFolder(), QStringLiteral("waveconv.exe"), GetParam().output, GetParam().exitCode);

    run(options(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("WAVE"), {}));

    EXPECT_TRUE(fakeToolArguments(programFolder(), QStringLiteral("waveconv.exe")));
    EXPECT_EQ(readFile(wavePath()), kRecording);
    EXPECT_FALSE(QFile::exists(tempPath()));
}

INSTANTIATE_TEST_SUITE_P(Outputs, WaveconvWithoutOutputTest,
                         testing::Values(KeptRecordingCase{FakeOutput::Nothing, 0},
                                         KeptRecordingCase{FakeOutput::Empty, 0},
                                         // A failing run may leave half a file behind.
                                         KeptRecordingCase{FakeOutput::Sound, 1}));

// Puts nothing in place: the rename fails as on a full or read-only disk.
class FailingReplaceFiles final : public ConverterFiles
{
public:
    // Every operation but replace goes to the real local files, so only the rename step fails.
    std::optional<FileState> state(const QString& path) const override { return m_local.state(path); }
    void killFile(const QString& path) override { m_local.killFile(path); }
    bool replace(const QString&, const QString&) override { return false; }
    void makeCurrentFolder(const QString& folder) override { m_local.makeCurrentFolder(folder); }

private:
    LocalFiles m_local;
};

// A failed replace keeps the original recording and does not stop the job: the MP3 part of
// "WAVE+MP3a" still starts its encoder.
TEST_F(ConverterJobTest, AFailedRenameKeepsTheRecordingAndGoesOnToEncode)
{
    writeFakeTool(programFolder(), QStringLiteral("waveconv.exe"));
    writeFakeTool(programFolder(), QStringLiteral("LAME.exe"));
    FailingReplaceFiles files;

    run(options(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("WAVE+MP3a"), {}), files);

    EXPECT_EQ(readFile(wavePath()), kRecording);
    EXPECT_TRUE(fakeToolArguments(programFolder(), QStringLiteral("LAME.exe")));
}

// A conversion that needs waveconv.exe but lacks it shows one warning box and ends on the first
// tick. The encoder is not started, though it is present.
TEST_F(ConverterJobTest, MissingWaveconvIsReportedAndNothingElseRuns)
{
    writeFakeTool(programFolder(), QStringLiteral("LAME.exe"));

    EXPECT_EQ(run(options(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("MP3a"), {})),
              1);

    ASSERT_EQ(m_ui.boxes.size(), 1u);
    EXPECT_EQ(m_ui.boxes[0].text, QStringLiteral("「waveconv.exe」を利用できる状態ではありません。"));
    EXPECT_EQ(m_ui.boxes[0].title, QStringLiteral("Ｆｓ変換／ディエンファシス／ノーマライズで異常発生"));
    EXPECT_TRUE(m_ui.boxes[0].warning);
    EXPECT_FALSE(fakeToolArguments(programFolder(), QStringLiteral("LAME.exe")));
    EXPECT_EQ(readFile(wavePath()), kRecording);
}

// The tools in present are runnable fakes. Those in presentButNotExecutable are written and then
// left readable by the owner only, so they exist but cannot start. shownTool is the name the
// command line shows, which may differ from the file's own name.
struct FallbackCase
{
    const char* name;
    std::vector<const char*> present;
    std::vector<const char*> presentButNotExecutable;
    const char* expectedTool;
    const char* shownTool;       // the tool's name in the shown command line
    const char* expectedOptions; // as the tool gets them, space separated
};

class Mp3FallbackTest : public ConverterJobTest, public testing::WithParamInterface<FallbackCase>
{
};

// Only the expected tool may have run. The other encoders get the options unchanged, before the
// two paths. The last-choice encoder gets "-nopsy" replaced by "-f". A good MP3 deletes the
// recording, because "MP3a" has no WAVE part.
TEST_P(Mp3FallbackTest, StartsTheFirstEncoderThatCanStart)
{
    const FallbackCase& c = GetParam();
    for (const char* tool : c.present) {
        writeFakeTool(programFolder(), QString::fromLatin1(tool));
    }
    for (const char* tool : c.presentButNotExecutable) {
        writeFakeTool(programFolder(), QString::fromLatin1(tool));
        QFile::setPermissions(QDir(programFolder()).filePath(QString::fromLatin1(tool)), QFile::ReadOwner);
    }

    run(encodeOnly(QStringLiteral("MP3a"), QStringLiteral("-b 128 -nopsy")));

    const QString expectedTool = QString::fromLatin1(c.expectedTool);
    const QString expectedOptions = QString::fromLatin1(c.expectedOptions);
    for (const char* tool : c.present) {
        const QString name = QString::fromLatin1(tool);
        EXPECT_EQ(fakeToolArguments(programFolder(), name).has_value(), name == expectedTool) << tool;
    }
    // The options are split at single spaces and put before the input and output paths.
    EXPECT_EQ(fakeToolArguments(programFolder(), expectedTool),
              (expectedOptions.split(QLatin1Char(' ')) + QStringList{wavePath(), mp3Path()}));
    EXPECT_EQ(m_ui.commandLines, QStringList{QString::fromLatin1(c.shownTool) + QLatin1Char(' ') + expectedOptions +
                                             QLatin1Char(' ') + wavePath() + QLatin1Char(' ') + mp3Path()});
    EXPECT_EQ(m_ui.activities, QStringList{QStringLiteral("ＭＰ３に変換中")});
    EXPECT_EQ(readFile(mp3Path()), fakeSound());
    EXPECT_FALSE(QFile::exists(wavePath()));
}

// The order tried is gogo.exe, then gogodll.exe, then LAME.exe. A tool that exists but cannot
// start is passed over like a missing one.
INSTANTIATE_TEST_SUITE_P(
    Encoders, Mp3FallbackTest,
    testing::Values(
        FallbackCase{
            "gogo_first", {"gogo.exe", "gogodll.exe", "LAME.exe"}, {}, "gogo.exe", "gogo.exe", "-b 128 -nopsy"},
        FallbackCase{"gogodll_second", {"gogodll.exe", "LAME.exe"}, {}, "gogodll.exe", "gogodll.exe", "-b 128 -nopsy"},
        FallbackCase{"lame_gets_f", {"LAME.exe"}, {}, "LAME.exe", "LAME.exe", "-b 128 -f"},
        FallbackCase{"unstartable_gogo_skipped", {"LAME.exe"}, {"gogo.exe"}, "LAME.exe", "LAME.exe", "-b 128 -f"},
        // Names are matched without regard to case, with or without ".exe".
        FallbackCase{"any_case_no_exe", {"Gogo", "lame"}, {}, "Gogo", "gogo.exe", "-b 128 -nopsy"},
        FallbackCase{"lower_case_lame", {"lame.EXE"}, {}, "lame.EXE", "LAME.exe", "-b 128 -f"}),
    [](const testing::TestParamInfo<FallbackCase>& info) { return std::string(info.param.name); });

// With empty options the command line has no doubled space, and the tool gets only the two paths.
TEST_F(ConverterJobTest, EmptyOptionsGiveNoDoubledSpace)
{
    writeFakeTool(programFolder(), QStringLiteral("gogo.exe"));

    run(encodeOnly(QStringLiteral("MP3b")));

    EXPECT_EQ(m_ui.commandLines, QStringList{QStringLiteral("gogo.exe ") + wavePath() + QLatin1Char(' ') + mp3Path()});
    EXPECT_EQ(fakeToolArguments(programFolder(), QStringLiteral("gogo.exe")), (QStringList{wavePath(), mp3Path()}));
}

// A double-quoted part of the options reaches the tool as one argument, without its quotes.
TEST_F(ConverterJobTest, QuotedOptionWordsStayTogether)
{
    writeFakeTool(programFolder(), QStringLiteral("gogo.exe"));

    run(encodeOnly(QStringLiteral("MP3b"), QStringLiteral("-b 128 --tt \"News at ten\"")));

    EXPECT_EQ(fakeToolArguments(programFolder(), QStringLiteral("gogo.exe")),
              (QStringList{QStringLiteral("-b"), QStringLiteral("128"), QStringLiteral("--tt"),
                           QStringLiteral("News at ten"), wavePath(), mp3Path()}));
}

// This tool gets the paths after "-input" and "-output" and the option text after a "-a_setting"
// that the job adds itself.
TEST_F(ConverterJobTest, WmaEightGetsTheSettingTag)
{
    writeFakeTool(programFolder(), QStringLiteral("WM8EUTIL.exe"));

    run(encodeOnly(QStringLiteral("WMAa"), QStringLiteral("128_44_2")));

    EXPECT_EQ(m_ui.commandLines,
              QStringList{QStringLiteral("WM8EUTIL.exe -input ") + wavePath() + QStringLiteral(" -output ") +
                          wmaPath() + QStringLiteral(" -a_setting 128_44_2")});
    EXPECT_EQ(m_ui.activities, QStringList{QStringLiteral("ＷＭＡ８に変換中")});
    EXPECT_EQ(fakeToolArguments(programFolder(), QStringLiteral("WM8EUTIL.exe")),
              (QStringList{QStringLiteral("-input"), wavePath(), QStringLiteral("-output"), wmaPath(),
                           QStringLiteral("-a_setting"), QStringLiteral("128_44_2")}));
}

// This kind runs the script host with the script name first. The option text is passed as written,
// so the option text must carry "-a_setting" itself.
TEST_F(ConverterJobTest, WmaNineRunsTheScriptWithTheOptionText)
{
    writeFakeTool(programFolder(), QStringLiteral("cscript.exe"));

    run(encodeOnly(QStringLiteral("WAVE+WMA9b"), QStringLiteral("-a_setting 64_44_2")));

    EXPECT_EQ(m_ui.commandLines,
              QStringList{QStringLiteral("cscript.exe wmcmd.vbs -input ") + wavePath() + QStringLiteral(" -output ") +
                          wmaPath() + QStringLiteral(" -a_setting 64_44_2")});
    EXPECT_EQ(m_ui.activities, QStringList{QStringLiteral("WMAに変換中")});
    EXPECT_EQ(fakeToolArguments(programFolder(), QStringLiteral("cscript.exe")),
              (QStringList{QStringLiteral("wmcmd.vbs"), QStringLiteral("-input"), wavePath(), QStringLiteral("-output"),
                           wmaPath(), QStringLiteral("-a_setting"), QStringLiteral("64_44_2")}));
}

// One deletion case: the kind, the tool that handles it, how that tool ends, and whether the
// recording is expected to be gone.
struct DeletionCase
{
    const char* kind;
    const char* tool;
    FakeOutput output;
    int exitCode;
    bool waveDeleted;
};

class DeletionTest : public ConverterJobTest, public testing::WithParamInterface<DeletionCase>
{
};

// The recording is deleted only when the kind has no "WAVE+" part and the tool exited with 0 after
// writing a non-empty output. No case shows a box.
TEST_P(DeletionTest, DeletesTheRecordingOnlyForKindsWithoutWaveAndOnlyAfterAnOutput)
{
    const DeletionCase& c = GetParam();
    writeFakeTool(programFolder(), QString::fromLatin1(c.tool), c.output, c.exitCode);

    run(encodeOnly(QString::fromLatin1(c.kind), QStringLiteral("128_44_2")));

    EXPECT_TRUE(fakeToolArguments(programFolder(), QString::fromLatin1(c.tool)));
    EXPECT_EQ(QFile::exists(wavePath()), !c.waveDeleted);
    EXPECT_TRUE(m_ui.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, DeletionTest,
                         testing::Values(DeletionCase{"MP3a", "gogo.exe", FakeOutput::Sound, 0, true},
                                         DeletionCase{"MP3b", "LAME.exe", FakeOutput::Sound, 0, true},
                                         DeletionCase{"WAVE+MP3a", "gogo.exe", FakeOutput::Sound, 0, false},
                                         DeletionCase{"WAVE+MP3b", "LAME.exe", FakeOutput::Sound, 0, false},
                                         DeletionCase{"WMAa", "WM8EUTIL.exe", FakeOutput::Sound, 0, true},
                                         DeletionCase{"WAVE+WMAb", "WM8EUTIL.exe", FakeOutput::Sound, 0, false},
                                         DeletionCase{"WMA9a", "cscript.exe", FakeOutput::Sound, 0, true},
                                         DeletionCase{"WAVE+WMA9a", "cscript.exe", FakeOutput::Sound, 0, false},
                                         // No usable output: the recording stays whatever the kind.
                                         DeletionCase{"MP3b", "gogo.exe", FakeOutput::Nothing, 0, false},
                                         DeletionCase{"MP3b", "gogo.exe", FakeOutput::Empty, 0, false},
                                         DeletionCase{"MP3b", "gogo.exe", FakeOutput::Sound, 2, false},
                                         DeletionCase{"WMAb", "WM8EUTIL.exe", FakeOutput::Empty, 0, false},
                                         DeletionCase{"WMA9b", "cscript.exe", FakeOutput::Nothing, 0, false}));

// An MP3 left at the output path before the run does not count as output. The encoder writes
// nothing, so the recording stays.
TEST_F(ConverterJobTest, AnOlderOutputTheEncoderNeverWroteDoesNotCount)
{
    writeFile(mp3Path(), QByteArrayLiteral("last week's file"));
    writeFakeTool(programFolder(), QStringLiteral("gogo.exe"), FakeOutput::Nothing);

    run(encodeOnly(QStringLiteral("MP3a")));

    EXPECT_TRUE(QFile::exists(wavePath()));
}

struct MissingEncoderCase
{
    const char* kind;
    const char* text;
    const char* title;
};

class MissingEncoderTest : public ConverterJobTest, public testing::WithParamInterface<MissingEncoderCase>
{
};

// No encoder exists in the program folder. Each kind shows one warning box naming the encoder
// family it needed, and the recording stays.
TEST_P(MissingEncoderTest, IsReportedAndTheRecordingStays)
{
    const MissingEncoderCase& c = GetParam();

    run(encodeOnly(QString::fromUtf8(c.kind)));

    ASSERT_EQ(m_ui.boxes.size(), 1u);
    EXPECT_EQ(m_ui.boxes[0].text, QString::fromUtf8(c.text));
    EXPECT_EQ(m_ui.boxes[0].title, QString::fromUtf8(c.title));
    EXPECT_TRUE(m_ui.boxes[0].warning);
    EXPECT_EQ(readFile(wavePath()), kRecording);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MissingEncoderTest,
    testing::Values(
        MissingEncoderCase{"MP3a", "「ＭＰ３エンコーダ」を利用できる状態ではありません。", "ＭＰ３化でエラー"},
        MissingEncoderCase{"WAVE+MP3b", "「ＭＰ３エンコーダ」を利用できる状態ではありません。", "ＭＰ３化でエラー"},
        MissingEncoderCase{"WMAb", "「ＷＭＡ８エンコーダー」を利用できる状態ではありません。", "ＷＭＡ化でエラー"},
        MissingEncoderCase{"WAVE+WMA9a", "「WMAエンコーダー」(9以上)を利用できる状態ではありません。",
                           "ＷＭＡ化でエラー"}));

// An unknown kind gets a box that is not a warning, titled with the program name, whose text
// starts with the kind as given.
TEST_F(ConverterJobTest, AnUnknownKindIsReportedUnderTheProgramName)
{
    run(encodeOnly(QStringLiteral("OGG")));

    ASSERT_EQ(m_ui.boxes.size(), 1u);
    EXPECT_EQ(m_ui.boxes[0].text, QStringLiteral("OGG は未定義のファイル形式"));
    EXPECT_EQ(m_ui.boxes[0].title, QStringLiteral("sonofilt"));
    EXPECT_FALSE(m_ui.boxes[0].warning);
    EXPECT_EQ(readFile(wavePath()), kRecording);
}

// Without the closing form marker the kind reads as empty, so the box text starts with a space.
// The job still ends on its second tick, unlike the missing-tool and unsafe-name runs, which end
// on the first.
TEST_F(ConverterJobTest, AMissingClosingFormMarkerGivesAnEmptyKind)
{
    const QString text = QStringLiteral("/fs44 9 /#fs44/emph0/#emph/gain0/#gain/wavea.WAV/#wave/formMP3a");

    EXPECT_EQ(run(text), 2);

    ASSERT_EQ(m_ui.boxes.size(), 1u);
    EXPECT_EQ(m_ui.boxes[0].text, QStringLiteral(" は未定義のファイル形式"));
}

} // namespace
} // namespace quillan
