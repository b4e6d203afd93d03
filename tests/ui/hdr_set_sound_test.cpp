// The recorder settings dialog's test recording on the real recorder, against the test sound
// server: what is played between "録音開始" and "録音終了" ends up in the WAVE folder.
#include "ui/hdr_set.h"

#include "recording/free_space_provider.h"
#include "recording/qt_audio_recorder.h"
#include "recording/recording_controller.h"
#include "recording/recording_folders.h"
#include "recording/recording_option_files.h"
#include "recording/wave_inspection.h"
#include "started_session.h"
#include "support/recording_launcher.h"
#include "support/scripted_external_recorder.h"
#include "support/sound_server_player.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace quillan {
namespace {

using namespace Qt::StringLiterals;

TEST(HdrSetSoundTest, ATestRecordingKeepsWhatWasPlayedMeanwhile)
{
    // The session's fixed clock time reappears as the wave file name 2024_0131_213005.WAV.
    test::StartedSession started{TimeCode{20240131213005}};
    const QString wave = started.home.filePath(u"wave"_s);
    ASSERT_TRUE(QDir().mkpath(wave));
    // All three folder lines point at the wave folder. LoadRecordingOptionFiles then reads them
    // into the session's settings.
    started.home.write(u"FilePath.DAT"_s, u"\"%1\"\r\n\"%1\"\r\n\"%1\"\r\n"_s.arg(wave).toUtf8());
    RecordingSettings& settings = started.session.recordingSettings();
    LoadRecordingOptionFiles(settings, started.folder);

    // The audio recorder captures for real, while the external recorder and launcher are scripted
    // and the free space is read from storage.
    QtAudioRecorder audio(TempFolder(started.folder.path()));
    test::ScriptedExternalRecorder outside;
    test::RecordingLauncher launcher;
    StorageFreeSpace freeSpace;
    RecordingController recorder(settings, started.schedule(), started.session.history(), started.clock,
                                 started.prompter, started.folder,
                                 RecordingDevices{audio, outside, launcher, freeSpace}, started.home.path());
    // The dialog and the controller share settings, so the asserts on settings below see what the
    // buttons did.
    HDR_Set dialog(settings, recorder, started.folder, started.clock, started.prompter);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

    // 22050 Hz stereo 16 bit, kept as WAVE.
    auto* formats = dialog.findChild<QListWidget*>(u"ListMCI"_s);
    // Row 3 is 22050 Hz stereo 16 bit. Its rect is in viewport coordinates, so the click is sent
    // to the viewport.
    ASSERT_NE(formats, nullptr);
    ASSERT_EQ(formats->item(3)->text(), u"22050Hz Stereo 16bit"_s);
    QTest::mouseClick(formats->viewport(), Qt::LeftButton, {}, formats->visualItemRect(formats->item(3)).center());
    auto* start = dialog.findChild<QPushButton*>(u"CoRecStart"_s);
    auto* end = dialog.findChild<QPushButton*>(u"CoRecEnd"_s);
    ASSERT_NE(start, nullptr);
    ASSERT_NE(end, nullptr);

    QTest::mouseClick(start, Qt::LeftButton);
    ASSERT_EQ(settings.currentWaveName, u"2024_0131_213005.WAV"_s);
    ASSERT_TRUE(audio.isCapturing());

    test::SoundServerPlayer player;
    // start returns a message only on failure, so the message after the assertion is read only
    // when there is one.
    const std::optional<QString> playing = player.start(1.5, 440);
    ASSERT_FALSE(playing) << playing->toStdString();
    ASSERT_TRUE(player.waitUntilDone());

    QTest::mouseClick(end, Qt::LeftButton);
    EXPECT_FALSE(settings.recording());
    EXPECT_FALSE(audio.isCapturing());

    const std::optional<test::WaveFacts> facts = test::InspectWave(wave + u"/2024_0131_213005.WAV"_s);
    ASSERT_TRUE(facts) << "no readable recording in " << wave.toStdString();
    EXPECT_EQ(facts->sampleRate, 22050);
    EXPECT_EQ(facts->channels, 2);
    EXPECT_EQ(facts->bits, 16);
    // The thresholds sit below the 1.5 seconds played and well above silence, showing the tone was
    // captured.
    EXPECT_GT(facts->seconds, 1.3);
    EXPECT_GT(facts->rmsAmplitude, 0.05);
    // Ending the recording hands the file to one converter launch, whose arguments name the WAVE
    // kind.
    ASSERT_EQ(launcher.launches().size(), 1u);
    EXPECT_TRUE(launcher.launches()[0].arguments.join(u' ').contains(u"/formWAVE/#form"_s));
    EXPECT_TRUE(started.prompter.prompts().empty());
}

} // namespace
} // namespace quillan
