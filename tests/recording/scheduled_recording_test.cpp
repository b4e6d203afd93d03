// A reservation records the PC's sound input from its start macro to its end macro, and the
// converter turns the recording into an MP3 in the MP3 folder: the real recorder on the test
// sound server, the real converter program from the build, the simulated unit.
#include "core/data_folder.h"
#include "core/macro_codes.h"
#include "device/macro_store.h"
#include "device/scheduled_macros.h"
#include "device/unit_link_fixture.h"
#include "recording/free_space_provider.h"
#include "recording/qt_audio_recorder.h"
#include "recording/qt_process_launcher.h"
#include "recording/recording_controller.h"
#include "recording/recording_folders.h"
#include "recording/recording_settings.h"
#include "support/scripted_external_recorder.h"
#include "support/sound_server_player.h"
#include "support/temp_data_folder.h"
#include "wave_inspection.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

namespace quillan {
namespace {

using namespace Qt::StringLiterals;

// Waits, in real time, for the converter program to finish: it deletes the recording last.
bool WaitUntilGone(const QString& path, int seconds)
{
    const QDeadlineTimer deadline(seconds * 1000);
    while (QFile::exists(path)) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(100);
    }
    return true;
}

// Every message box shown, title and text, one a line.
std::string Shown(const test::ScriptedPrompter& prompter)
{
    QStringList shown;
    for (const test::ScriptedPrompter::Prompt& prompt : prompter.prompts()) {
        shown.append(prompt.title + u": "_s + prompt.text);
    }
    return shown.join(u'\n').toStdString();
}

class ScheduledRecordingTest : public test::UnitLinkTest
{
};

TEST_F(ScheduledRecordingTest, AReservationLeavesAnMp3OfWhatWasPlayedWhileItRan)
{
    test::TempDataFolder data;
    DataFolder folder(data.path());
    const QString waveFolder = data.filePath(u"wave"_s);
    const QString mp3Folder = data.filePath(u"mp3"_s);
    ASSERT_TRUE(QDir().mkpath(waveFolder));
    ASSERT_TRUE(QDir().mkpath(mp3Folder));

    RecordingSettings settings;
    settings.waveFolder = waveFolder;
    settings.mp3Folder = mp3Folder;
    settings.wmaFolder = mp3Folder;
    settings.mp3OptionA = u"Easy-b 128"_s;

    QtAudioRecorder audio(TempFolder(folder.path()));
    test::ScriptedExternalRecorder outsideRecorder;
    QtProcessLauncher launcher;
    StorageFreeSpace freeSpace;
    // The converter program is built into the folder of this test.
    RecordingController recording(settings, schedule, history, clock, prompter, folder,
                                  RecordingDevices{audio, outsideRecorder, launcher, freeSpace},
                                  QCoreApplication::applicationDirPath());

    // Start: conversion to 44.1 kHz, then record 48 kHz stereo 16-bit for MP3 with the a settings.
    // End: stop recording.
    MacroTables macros(schedule.systemMax());
    Macro& start = macros.macro(0, MacroKind::Start);
    start.steps[0] = {device_code::kInternalControl, signal_code::kFs44Normal, 100, u"Fs変換"_s};
    start.steps[1] = {device_code::kInternalControl, 301, 100, u"録音開始"_s};
    macros.macro(0, MacroKind::End).steps[0] = {device_code::kInternalControl, signal_code::kRecordingEnd, 100,
                                                u"録音終了"_s};

    test::DailyReservation(schedule).comment = u"ニュース a/b"_s;

    test::ScheduledMacros scheduler(schedule, macros, link, prompter, history, recording, clock, pump);

    clock.set(TimeCode{20240108210000});
    scheduler.tick();
    ASSERT_EQ(schedule.at(0, 1).running, 1);
    // Named by the clock when the step ran, a few seconds into the macro, and by the comment made
    // safe for a file name.
    const QString waveName = settings.currentWaveName;
    ASSERT_TRUE(waveName.startsWith(u"2024_0108_2100"_s)) << waveName.toStdString() << '\n' << Shown(prompter);
    ASSERT_TRUE(waveName.endsWith(u"_ニュース a／b.WAV"_s)) << waveName.toStdString();

    test::SoundServerPlayer player;
    const std::optional<QString> playing = player.start(2.0, 440);
    ASSERT_FALSE(playing) << playing->toStdString();
    ASSERT_TRUE(player.waitUntilDone());

    clock.set(TimeCode{20240108210100});
    scheduler.tick();
    EXPECT_EQ(schedule.at(0, 1).running, 0);
    EXPECT_TRUE(settings.currentWaveName.isEmpty());

    // An MP3 kind keeps no WAVE file once the encoder has written the MP3.
    const QString wavePath = QDir(waveFolder).filePath(waveName);
    ASSERT_TRUE(WaitUntilGone(wavePath, 60)) << "the converter left " << wavePath.toStdString();
    const QString mp3Path = QDir(mp3Folder).filePath(waveName.chopped(4) + u".MP3"_s);
    const std::optional<test::WaveFacts> mp3 = test::InspectWave(mp3Path);
    ASSERT_TRUE(mp3) << mp3Path.toStdString() << " is missing or unreadable";
    EXPECT_EQ(mp3->sampleRate, 44100);
    EXPECT_EQ(mp3->channels, 2);
    EXPECT_GT(mp3->seconds, 1.8);
    EXPECT_LT(mp3->seconds, 6.0);
    EXPECT_GT(mp3->rmsAmplitude, 0.05);

    EXPECT_TRUE(prompter.prompts().empty()) << Shown(prompter);
    EXPECT_EQ(historyTags(), (QStringList{u"開始"_s, u"終了"_s}));
}

} // namespace
} // namespace quillan
