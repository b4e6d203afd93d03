// Recordings started, finished and handed to the converter by the macros' internal steps, the
// free-space watch and the end of the program.
#include "recording/recording_controller.h"
#include "recording/recording_settings.h"

#include "core/data_folder.h"
#include "core/schedule.h"
#include "core/sjis_codec.h"
#include "scheduler/history_log.h"
#include "support/fake_clock.h"
#include "support/fixed_free_space.h"
#include "support/recording_launcher.h"
#include "support/scripted_audio_recorder.h"
#include "support/scripted_external_recorder.h"
#include "support/scripted_prompter.h"
#include "support/temp_data_folder.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace quillan {
namespace {

constexpr int kWave44Stereo16 = 202;
constexpr int kMp3a48Stereo16 = 301;
constexpr int kStop = 200;
const QString kProgramFolder = QStringLiteral("/opt/quillan/bin");
// This is the name expected from the fake clock's time code and the "News" comment in slot (1, 2)
// under the default naming order.
const QString kName = QStringLiteral("2024_0131_213005_News.WAV");
// A history line starts with this prefix when a start does not go ahead; historyTags compares only
// its first word.
const QString kNoRoom = QStringLiteral("◆容 ");

class RecordingControllerTest : public testing::Test
{
protected:
    // The fixture makes rec and mp3 under the data folder and points the WAVE folder at rec and
    // both the MP3 and WMA folders at mp3, so no fallback happens unless a test changes them.
    // System 1, reservation 2 is the slot whose comment names the file.
    RecordingControllerTest()
    {
        QDir(home.path()).mkpath(QStringLiteral("rec"));
        QDir(home.path()).mkpath(QStringLiteral("mp3"));
        settings.waveFolder = home.filePath(QStringLiteral("rec"));
        settings.mp3Folder = home.filePath(QStringLiteral("mp3"));
        settings.wmaFolder = home.filePath(QStringLiteral("mp3"));
        settings.mp3OptionA = QStringLiteral("Easy-b 128");
        schedule.currentSystem = 1;
        schedule.currentReservation = 2;
        schedule.at(1, 2).comment = QStringLiteral("News");
        schedule.at(1, 2).remaining = 1;
    }

    // Keeps only the first space-separated word of each history line, so tests compare the kind of
    // entry and not its details.
    QStringList historyTags() const
    {
        QStringList tags;
        for (const QString& line : UsedHistoryLines(schedule)) {
            tags.append(line.section(u' ', 0, 0));
        }
        return tags;
    }

    QString waveFile(const QString& name) const { return settings.waveFolder + u'/' + name; }

    // One MP3 recording, start to stop, with the WAVE folder made under the given name.
    void recordInto(const QString& waveFolder)
    {
        QDir(home.path()).mkpath(waveFolder);
        settings.waveFolder = home.filePath(waveFolder);
        controller.runInternalStep(kMp3a48Stereo16);
        controller.runInternalStep(kStop);
    }

    test::TempDataFolder home;
    DataFolder folder{home.path()};
    Schedule schedule{2, 4};
    HistoryLog history{schedule};
    test::FakeClock clock{TimeCode{20240131213005}};
    test::ScriptedPrompter prompter;
    test::ScriptedAudioRecorder audio;
    test::ScriptedExternalRecorder external;
    test::RecordingLauncher launcher;
    test::FixedFreeSpace space;
    RecordingSettings settings;
    // The controller is declared last, so every member it holds a reference to is built before it.
    RecordingController controller{
        settings,      schedule, history, clock, prompter, folder, RecordingDevices{audio, external, launcher, space},
        kProgramFolder};
};

TEST_F(RecordingControllerTest, StartStepNamesTheFileAndRecordsInTheSignalsFormat)
{
    controller.runInternalStep(kMp3a48Stereo16);

    // Start calls the device in this order: open, PCM, format, record; the format comes from the
    // signal.
    EXPECT_EQ(audio.calls(), (QStringList{QStringLiteral("open"), QStringLiteral("setPcm"),
                                          QStringLiteral("setFormat 48000 16 2"), QStringLiteral("record")}));
    EXPECT_TRUE(audio.capturing());
    EXPECT_TRUE(controller.recordingInProgress());
    EXPECT_EQ(settings.currentWaveName, kName);
    EXPECT_EQ(settings.conversion.outputKind, OutputKind::Mp3A);
    EXPECT_EQ(settings.recSampleRate, 48000);
    EXPECT_EQ(settings.recChannels, 2);
    EXPECT_EQ(settings.recBits, 16);
    EXPECT_TRUE(prompter.prompts().empty());
    EXPECT_TRUE(historyTags().isEmpty());
}

struct FailingStep
{
    const char* step;
    QString title;
};

TEST_F(RecordingControllerTest, EachFailingStepIsShownUnderItsTitleAndLeavesNothingOpen)
{
    const std::vector<FailingStep> steps{
        {"open", QStringLiteral("このパソコンにはサウンドデバイスが用意されていないようです。(open waveaudio)")},
        {"setPcm", QStringLiteral("このパソコンはＰＣＭ録音に対応していないようです。(format tag pcm)")},
        {"setFormat", QStringLiteral("このパソコンでは希望のフォーマットが使えません。")},
        {"record", QStringLiteral("録音を開始できません。(record)")},
    };
    // Each failing step gets its own recorder, prompter, schedule and copy of the settings, so
    // prompts and history lines do not carry over between cases.
    for (const FailingStep& failing : steps) {
        test::ScriptedAudioRecorder failingAudio;
        test::ScriptedPrompter seen;
        Schedule table{2, 4};
        HistoryLog log{table};
        RecordingSettings chosen = settings;
        RecordingController starter(chosen, table, log, clock, seen, folder,
                                    RecordingDevices{failingAudio, external, launcher, space}, kProgramFolder);
        failingAudio.failStep(QString::fromLatin1(failing.step), QStringLiteral("device says no"));

        starter.runInternalStep(kWave44Stereo16);

        // Every step is still tried; the device is closed afterwards, even when it records.
        EXPECT_EQ(failingAudio.calls(),
                  (QStringList{QStringLiteral("open"), QStringLiteral("setPcm"), QStringLiteral("setFormat 44100 16 2"),
                               QStringLiteral("record"), QStringLiteral("close")}))
            << failing.step;
        EXPECT_FALSE(failingAudio.capturing()) << failing.step;
        ASSERT_EQ(seen.prompts().size(), 1u) << failing.step;
        EXPECT_EQ(seen.prompts()[0].title, failing.title);
        EXPECT_EQ(seen.prompts()[0].text, QStringLiteral("device says no"));
        EXPECT_EQ(seen.prompts()[0].icon, Prompter::Icon::Warning);
        EXPECT_FALSE(starter.recordingInProgress()) << failing.step;
        // A failed start leaves the output kind at Wave.
        EXPECT_EQ(chosen.conversion.outputKind, OutputKind::Wave);
        ASSERT_FALSE(table.historyLines.empty());
        EXPECT_TRUE(table.historyLines[0].startsWith(kNoRoom)) << table.historyLines[0].toStdString();
    }
}

TEST_F(RecordingControllerTest, UnknownFormatStartsNothingButTakesTheKind)
{
    settings.conversion.outputKind = OutputKind::WaveWmaB;
    // 250 is not a signal the controller records with: nothing reaches the device, the kind is
    // reset to Wave and one history line is written, with no prompt.
    controller.runInternalStep(250);
    EXPECT_TRUE(audio.calls().isEmpty());
    EXPECT_EQ(settings.conversion.outputKind, OutputKind::Wave);
    EXPECT_FALSE(controller.recordingInProgress());
    EXPECT_EQ(historyTags(), QStringList{QStringLiteral("◆容")});
    EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(RecordingControllerTest, NoRoomOnTheTemporaryDriveStartsNothing)
{
    space.set(qint64{100'000'000});
    controller.runInternalStep(kWave44Stereo16);
    EXPECT_TRUE(audio.calls().isEmpty());
    EXPECT_FALSE(controller.recordingInProgress());
    EXPECT_EQ(historyTags(), QStringList{QStringLiteral("◆容")});
}

TEST_F(RecordingControllerTest, WhileRecordingFurtherStartsAndOptionsAreIgnored)
{
    controller.runInternalStep(10003);
    controller.runInternalStep(kMp3a48Stereo16);
    const QStringList calls = audio.calls();
    clock.advanceSeconds(60);
    controller.resetConversionOptions();
    for (const int signal : {kWave44Stereo16, 10002, 10010, 10011}) {
        controller.runInternalStep(signal);
    }
    EXPECT_EQ(audio.calls(), calls);
    EXPECT_EQ(settings.currentWaveName, kName);
    EXPECT_EQ(settings.conversion.outputKind, OutputKind::Mp3A);
    EXPECT_EQ(settings.conversion.fs44Mode, Fs44Mode::VeryHigh);
    EXPECT_FALSE(settings.conversion.deEmphasis);
}

TEST_F(RecordingControllerTest, OptionStepsSetTheConversionAndTheResetClearsIt)
{
    // Together these steps set High, de-emphasis and normalize; the reset clears all three and
    // never touches the device.
    for (const int signal : {10002, 10010, 10011, 10004, 10099}) {
        controller.runInternalStep(signal);
    }
    EXPECT_EQ(settings.conversion.fs44Mode, Fs44Mode::High);
    EXPECT_TRUE(settings.conversion.deEmphasis);
    EXPECT_TRUE(settings.conversion.normalize);
    controller.resetConversionOptions();
    EXPECT_EQ(settings.conversion.fs44Mode, Fs44Mode::None);
    EXPECT_FALSE(settings.conversion.deEmphasis);
    EXPECT_FALSE(settings.conversion.normalize);
    EXPECT_TRUE(audio.calls().isEmpty());
}

TEST_F(RecordingControllerTest, StopSavesIntoTheWaveFolderAndStartsTheConverterWithOneArgument)
{
    // The two option steps taken before the start show up in the fs44, emph and gain parts of the
    // command.
    controller.runInternalStep(10001);
    controller.runInternalStep(10011);
    controller.runInternalStep(kMp3a48Stereo16);
    controller.runInternalStep(kStop);

    // mid(4) skips the four start calls, leaving stop, save to the WAVE folder and close.
    EXPECT_EQ(audio.calls().mid(4), (QStringList{QStringLiteral("stop"), QStringLiteral("save ") + waveFile(kName),
                                                 QStringLiteral("close")}));
    EXPECT_TRUE(QFileInfo(waveFile(kName)).size() > 44);
    EXPECT_FALSE(controller.recordingInProgress());
    ASSERT_EQ(launcher.launches().size(), 1u);
    const test::RecordingLauncher::Launch& launch = launcher.launches()[0];
    EXPECT_EQ(launch.program, kProgramFolder + QStringLiteral("/sonofilt"));
    EXPECT_EQ(launch.workingFolder, kProgramFolder);
    // The whole command is a single argument in which each value sits between /name and /#name,
    // with the Easy prefix already removed from opti.
    EXPECT_EQ(launch.arguments, QStringList{QStringLiteral("/fs441/#fs44/emph0/#emph/gain1/#gain/wave") + kName +
                                            QStringLiteral("/#wave/path") + settings.waveFolder +
                                            QStringLiteral("/#path/formMP3a/#form/opti-b 128/#opti/comp") +
                                            settings.mp3Folder + QStringLiteral("/#comp")});
    EXPECT_TRUE(prompter.prompts().empty());
    // Both folders exist, so nothing is written back to FilePath.DAT.
    EXPECT_FALSE(home.exists(QStringLiteral("FilePath.DAT")));
}

TEST_F(RecordingControllerTest, StopWhileIdleDoesNothing)
{
    controller.runInternalStep(kStop);
    EXPECT_TRUE(audio.calls().isEmpty());
    EXPECT_TRUE(launcher.launches().empty());
}

TEST_F(RecordingControllerTest, ConverterThatCannotStartIsShownAndTheWaveFileStays)
{
    // When the converter cannot be launched, the user is warned and the recorded WAVE file is
    // kept.
    launcher.setFailing(true);
    controller.runInternalStep(kWave44Stereo16);
    controller.runInternalStep(kStop);
    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_EQ(prompter.prompts()[0].title, QStringLiteral("Wave処理でエラー"));
    EXPECT_EQ(prompter.prompts()[0].text, QStringLiteral("「Sonofilt」を利用できる状態ではありません。"));
    EXPECT_EQ(prompter.prompts()[0].icon, Prompter::Icon::Warning);
    EXPECT_TRUE(QFileInfo::exists(waveFile(kName)));
    EXPECT_FALSE(controller.recordingInProgress());
}

TEST_F(RecordingControllerTest, MissingFoldersFallBackToTheDataFolderWhichIsWrittenBack)
{
    // The missing folders are replaced by the data folder in the settings and in FilePath.DAT,
    // which is stored in Shift JIS with three quoted, CRLF-ended lines. The WMA folder exists and
    // is written unchanged.
    settings.waveFolder = home.filePath(QStringLiteral("gone/rec"));
    settings.mp3Folder = home.filePath(QStringLiteral("gone/mp3"));
    controller.runInternalStep(kMp3a48Stereo16);
    controller.runInternalStep(kStop);

    EXPECT_TRUE(audio.calls().contains(QStringLiteral("save ") + home.path() + u'/' + kName));
    EXPECT_TRUE(QFileInfo::exists(home.filePath(kName)));
    EXPECT_EQ(settings.waveFolder, home.path());
    EXPECT_EQ(settings.mp3Folder, home.path());
    EXPECT_EQ(home.read(QStringLiteral("FilePath.DAT")),
              EncodeSjis(u'"' + home.path() + QStringLiteral("\"\r\n\"") + home.path() + QStringLiteral("\"\r\n\"") +
                         settings.wmaFolder + QStringLiteral("\"\r\n")));
    ASSERT_EQ(launcher.launches().size(), 1u);
    const QString command = launcher.launches()[0].arguments.value(0);
    EXPECT_TRUE(command.contains(QStringLiteral("/path") + home.path() + QStringLiteral("/#path")))
        << command.toStdString();
    EXPECT_TRUE(command.endsWith(QStringLiteral("/comp") + home.path() + QStringLiteral("/#comp")))
        << command.toStdString();
}

TEST_F(RecordingControllerTest, RecordingThatCannotBeSavedIsShownAndNotConverted)
{
    audio.failStep(QStringLiteral("save"), QStringLiteral("disk full"));
    controller.runInternalStep(kWave44Stereo16);
    controller.runInternalStep(kStop);
    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_EQ(prompter.prompts()[0].title, QStringLiteral("録音を保存できません。(save)"));
    EXPECT_TRUE(prompter.prompts()[0].text.startsWith(QStringLiteral("disk full\r")));
    EXPECT_EQ(audio.calls().last(), QStringLiteral("close"));
    EXPECT_TRUE(launcher.launches().empty());
    EXPECT_FALSE(controller.recordingInProgress());
}

TEST_F(RecordingControllerTest, FolderTheConverterWouldMisreadKeepsTheWaveFileUnconverted)
{
    // The folder contains "#path", the closing marker of its own field, so no converter is
    // launched and the prompt names the path field.
    recordInto(QStringLiteral("a/#path/b"));
    EXPECT_TRUE(launcher.launches().empty());
    EXPECT_TRUE(QFileInfo::exists(waveFile(kName)));
    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_EQ(prompter.prompts()[0].title, QStringLiteral("Wave処理でエラー"));
    EXPECT_TRUE(prompter.prompts()[0].text.contains(QStringLiteral("（path）")));
    EXPECT_FALSE(controller.recordingInProgress());
}

TEST_F(RecordingControllerTest, FolderHoldingAnotherOptionsMarkerIsConverted)
{
    recordInto(QStringLiteral("formats"));
    ASSERT_EQ(launcher.launches().size(), 1u);
    EXPECT_TRUE(launcher.launches()[0].arguments.value(0).contains(QStringLiteral("/path") + settings.waveFolder +
                                                                   QStringLiteral("/#path")));
    EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(RecordingControllerTest, CommentIsMadeSafeFlattenedAndCutToFitTheName)
{
    struct CommentCase
    {
        QString comment;
        QString expected;
    };
    // "/" and ":" become full-width, spaces are trimmed and line breaks removed, an empty comment
    // drops the separator, 200 characters are cut to 64, and ".." stays as is before ".WAV".
    const std::vector<CommentCase> cases{
        {QStringLiteral("a/b:c"), QStringLiteral("2024_0131_213005_a／b：c.WAV")},
        {QStringLiteral("  two\r\nlines "), QStringLiteral("2024_0131_213005_twolines.WAV")},
        {QString(), QStringLiteral("2024_0131_213005.WAV")},
        {QString(200, QChar(u'録')),
         QStringLiteral("2024_0131_213005_") + QString(64, QChar(u'録')) + QStringLiteral(".WAV")},
        {QStringLiteral(".."), QStringLiteral("2024_0131_213005_...WAV")},
    };
    for (const CommentCase& c : cases) {
        schedule.at(1, 2).comment = c.comment;
        controller.runInternalStep(kWave44Stereo16);
        EXPECT_EQ(settings.currentWaveName, c.expected);
        // Each start is stopped so the next one is not ignored as arriving during a recording.
        controller.runInternalStep(kStop);
    }
}

TEST_F(RecordingControllerTest, OutsideRecorderWritesIntoTheWaveFolderAndIsStoppedAtTheEnd)
{
    // Method 1 records with the outside recorder, so the audio device is never called.
    settings.recordMethod = 1;
    space.set(std::nullopt); // not asked at the start of an outside recording
    controller.runInternalStep(kMp3a48Stereo16);
    EXPECT_TRUE(controller.recordingInProgress());
    EXPECT_TRUE(audio.calls().isEmpty());

    controller.runInternalStep(kStop);
    // The outside recorder gets the rate, channels, bits and target path at the start, and is
    // stopped by kStop.
    EXPECT_EQ(external.calls(),
              (QStringList{QStringLiteral("start 48000 2 16 ") + waveFile(kName), QStringLiteral("stop")}));
    EXPECT_EQ(launcher.launches().size(), 1u);
    EXPECT_FALSE(controller.recordingInProgress());
}

TEST_F(RecordingControllerTest, OutsideRecorderThatDoesNotStartAndAnUnknownMethodLeaveTheProgramIdle)
{
    external.setStartSucceeds(false);
    // Method 1 fails to start and method 2 is unknown; each writes a history line, and only method
    // 1 calls the outside recorder.
    for (const int method : {1, 2}) {
        settings.recordMethod = method;
        controller.runInternalStep(kWave44Stereo16);
        EXPECT_FALSE(controller.recordingInProgress()) << method;
    }
    EXPECT_EQ(historyTags(), (QStringList{QStringLiteral("◆容"), QStringLiteral("◆容")}));
    EXPECT_EQ(external.calls().size(), 1);
    EXPECT_TRUE(audio.calls().isEmpty());
}

TEST_F(RecordingControllerTest, FreeSpaceWatchEndsARecordingWhoseDriveIsFull)
{
    struct WatchCase
    {
        std::optional<qint64> free;
        bool ends;
    };
    // Above 100,000,000 the recording keeps going; at exactly that value, or when the free space
    // cannot be found, it ends, launches the converter and writes one history line.
    const std::vector<WatchCase> cases{{qint64{100'000'001}, false}, {qint64{100'000'000}, true}, {std::nullopt, true}};
    for (const WatchCase& c : cases) {
        // Plenty of room at the start, so every case begins recording.
        space.set(qint64{1'000'000'000});
        controller.runInternalStep(kWave44Stereo16);
        ASSERT_TRUE(controller.recordingInProgress());
        const std::size_t launched = launcher.launches().size();
        const qsizetype logged = historyTags().size();
        space.set(c.free);

        controller.watchFreeSpace();

        EXPECT_EQ(controller.recordingInProgress(), !c.ends) << c.free.value_or(-1);
        EXPECT_EQ(launcher.launches().size(), launched + (c.ends ? 1 : 0));
        EXPECT_EQ(historyTags().size(), logged + (c.ends ? 1 : 0));
        controller.finishAtShutdown();
    }
    EXPECT_EQ(historyTags(), (QStringList{QStringLiteral("◆容"), QStringLiteral("◆容")}));
}

TEST_F(RecordingControllerTest, FreeSpaceWatchWhileIdleDoesNothing)
{
    // While idle the watch does not even ask for the free space.
    space.set(qint64{0});
    controller.watchFreeSpace();
    EXPECT_TRUE(space.asked().isEmpty());
    EXPECT_TRUE(historyTags().isEmpty());
}

TEST_F(RecordingControllerTest, ShutdownFinishesARecordingAndReportsTheOutsideRecorder)
{
    // Shutdown while idle launches nothing; during a recording it finishes and launches the
    // converter once.
    controller.finishAtShutdown();
    EXPECT_TRUE(launcher.launches().empty());
    controller.runInternalStep(kWave44Stereo16);
    controller.finishAtShutdown();
    EXPECT_FALSE(controller.recordingInProgress());
    EXPECT_EQ(launcher.launches().size(), 1u);
    EXPECT_FALSE(controller.outsideRecorderBusy());
    // outsideRecorderBusy reports the outside recorder's own busy state, even when no recording is
    // in progress.
    external.setBusy(true);
    EXPECT_TRUE(controller.outsideRecorderBusy());
}

} // namespace
} // namespace quillan
