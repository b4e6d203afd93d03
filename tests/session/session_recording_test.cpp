// The session's part in recording: the option files at start-up, the free-space watch and
// finishing a recording when the program ends.
#include "session/session.h"

#include "core/data_folder.h"
#include "core/schedule.h"
#include "recording/process_launcher.h"
#include "recording/recording_controller.h"
#include "support/fake_clock.h"
#include "support/fixed_free_space.h"
#include "support/idle_macro_runner.h"
#include "support/scripted_audio_recorder.h"
#include "support/scripted_external_recorder.h"
#include "support/scripted_prompter.h"
#include "support/temp_data_folder.h"

#include <QMetaObject>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quillan {
namespace {

constexpr int kWave44Stereo16 = 202;

// Notes what the data folder held at the moment the converter was started.
class FolderWatchingLauncher final : public ProcessLauncher
{
public:
    // Records the arguments of each launch and runs onStart at that moment. It then reports
    // success so the controller carries on.
    bool startDetached(const QString&, const QStringList& arguments, const QString&) override
    {
        commands.append(arguments);
        if (onStart) {
            onStart();
        }
        return true;
    }

    QStringList commands;
    std::function<void()> onStart;
};

class SessionRecordingTest : public testing::Test
{
protected:
    void startSession()
    {
        // Order matters: open must succeed before the controller borrows the session's settings,
        // schedule and history. The controller is also attached before start runs.
        ASSERT_EQ(session.open(), std::nullopt);
        controller = std::make_unique<RecordingController>(
            session.recordingSettings(), session.schedule(), session.history(), clock, prompter, folder,
            RecordingDevices{audio, external, launcher, space}, home.path());
        session.attachRecording(*controller);
        session.start(runner);
    }

    // Finds the timer by its object name among the session's children; null if there is none.
    QTimer* freeSpaceTimer() { return session.findChild<QTimer*>(QStringLiteral("TiCheckFreeSpace")); }

    test::TempDataFolder home;
    DataFolder folder{home.path()};
    test::FakeClock clock{TimeCode{20240131213005}};
    test::ScriptedPrompter prompter;
    test::IdleMacroRunner runner;
    test::ScriptedAudioRecorder audio;
    test::ScriptedExternalRecorder external;
    FolderWatchingLauncher launcher;
    test::FixedFreeSpace space;
    Session session{folder, clock, prompter};
    std::unique_ptr<RecordingController> controller;
};

TEST_F(SessionRecordingTest, StartLoadsTheOptionFilesWithNothingRecorded)
{
    // FilePath.DAT holds the wave folder and then the MP3 folder. The empty second entry falls
    // back to the data folder, as checked below.
    home.write(QStringLiteral("FilePath.DAT"), "\"/srv/rec\"\r\n\"\"\r\n");
    home.write(QStringLiteral("Buffer.DAT"), "5000\r\n");
    home.write(QStringLiteral("recorder.dat"), "1\r\n");
    home.write(QStringLiteral("WaveName.DAT"), "\"Comment_Clock\"\r\n");
    // A stale name set before start must be cleared by it.
    session.recordingSettings().currentWaveName = QStringLiteral("stale.WAV");
    startSession();

    const RecordingSettings& settings = session.recordingSettings();
    EXPECT_TRUE(settings.currentWaveName.isEmpty());
    EXPECT_EQ(settings.waveFolder, QStringLiteral("/srv/rec"));
    EXPECT_EQ(settings.mp3Folder, home.path());
    EXPECT_EQ(settings.recordBufferMs, 5000);
    EXPECT_EQ(settings.recordMethod, 1);
    EXPECT_EQ(settings.fileNameOrder, QStringLiteral("Comment_Clock"));
    // No file written here names this option; the value is the one start leaves in place.
    EXPECT_EQ(settings.wmaOptionA, QStringLiteral("128_44_2"));
}

TEST_F(SessionRecordingTest, FreeSpaceTimerRunsEveryTenSecondsAndEndsARecordingOnAFullDrive)
{
    startSession();
    QTimer* timer = freeSpaceTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 10000);

    // A recording must be under way before the drive is made to look full.
    controller->runInternalStep(kWave44Stereo16);
    ASSERT_TRUE(controller->recordingInProgress());
    space.set(qint64{100'000'000});
    // Calling timeout directly runs one check at once, without waiting ten seconds.
    QMetaObject::invokeMethod(timer, "timeout");

    // The recording ends, its converter is launched once, and the newest history line starts with
    // the free-space mark.
    EXPECT_FALSE(controller->recordingInProgress());
    EXPECT_EQ(launcher.commands.size(), 1);
    EXPECT_TRUE(session.schedule().historyLines[0].startsWith(QStringLiteral("◆容 ")));
}

TEST_F(SessionRecordingTest, ShutdownFinishesARecordingAfterSavingTheScheduleAndHistory)
{
    startSession();
    controller->runInternalStep(kWave44Stereo16);
    bool savedFirst = false;
    // Runs at the converter launch, so it sees whether both files were already written at that
    // moment.
    launcher.onStart = [this, &savedFirst] {
        savedFirst = home.exists(QStringLiteral("PGM0.DAT")) && home.exists(QStringLiteral("RIREKI.DAT"));
    };

    session.shutDown();

    EXPECT_TRUE(savedFirst);
    EXPECT_EQ(launcher.commands.size(), 1);
    EXPECT_FALSE(controller->recordingInProgress());
    // A clean finish asks nothing and stops the free-space timer.
    EXPECT_TRUE(prompter.prompts().empty());
    EXPECT_FALSE(freeSpaceTimer()->isActive());
}

TEST_F(SessionRecordingTest, ShutdownWarnsWhenTheOutsideRecorderIsStillBusy)
{
    startSession();
    // A recorder still busy at shutdown yields one warning and no converter launch.
    external.setBusy(true);
    session.shutDown();
    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_EQ(prompter.prompts()[0].title, QStringLiteral("警告"));
    EXPECT_EQ(prompter.prompts()[0].text,
              QStringLiteral("録音の終了を確認できませんでした。\r"
                             "録音機器の接続を確認してください。\rPCを再起動してください。"));
    EXPECT_EQ(prompter.prompts()[0].icon, Prompter::Icon::Warning);
    EXPECT_TRUE(launcher.commands.isEmpty());
}

} // namespace
} // namespace quillan
