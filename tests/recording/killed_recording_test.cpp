// A program killed while recording cannot finish its file; what it leaves must still play, up to
// about the last second before the kill.
#include "recording/wave_inspection.h"
#include "support/sound_server_player.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quillan {
namespace {

TEST(KilledRecording, LeavesAPlayableFileOfAboutTheRecordedLength)
{
    QTemporaryDir temporary;
    QProcess recorder;
    recorder.start(QStringLiteral(RECORD_UNTIL_KILLED), {temporary.path()});
    ASSERT_TRUE(recorder.waitForReadyRead(10'000)) << recorder.readAllStandardError().toStdString();
    ASSERT_EQ(recorder.readLine().trimmed(), "recording");
    QElapsedTimer elapsed;
    elapsed.start();

    test::SoundServerPlayer player;
    ASSERT_EQ(player.start(2.5), std::nullopt);
    ASSERT_TRUE(player.waitUntilDone());
    recorder.kill();
    const double recordedSeconds = elapsed.nsecsElapsed() / 1e9;
    ASSERT_TRUE(recorder.waitForFinished());
    EXPECT_EQ(recorder.exitStatus(), QProcess::CrashExit);

    const QStringList files = QDir(temporary.path()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const std::optional<test::WaveFacts> facts = test::InspectWave(temporary.filePath(files.first()));
    ASSERT_TRUE(facts.has_value());
    EXPECT_EQ(facts->sampleRate, 44100);
    EXPECT_EQ(facts->channels, 2);
    // The header catches up every quarter second; the kill costs at most that much, the tenth of
    // a second the input held and the time until its first sound arrived.
    EXPECT_GT(facts->seconds, recordedSeconds - 0.6);
    EXPECT_LE(facts->seconds, recordedSeconds + 0.05);
    EXPECT_GT(facts->rmsAmplitude, 0.1);
}

} // namespace
} // namespace quillan
