// The built program, run as the main program runs it: one argument per word of the command string.
#include "tests/converter/converter_test_support.h"
#include "tests/converter/media_probe.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quillan {
namespace {

// A conversion of a few seconds of sound takes well under a second; this only stops a hung run.
constexpr int kRunTimeoutMs = 120'000;

TEST(SonofiltProgramTest, ConvertsAndEndsByItself)
{
    QTemporaryDir root;
    const QString recordings = root.filePath(QStringLiteral("rec folder"));
    const QString encoded = root.filePath(QStringLiteral("mp3 folder"));
    ASSERT_TRUE(QDir().mkpath(recordings));
    ASSERT_TRUE(QDir().mkpath(encoded));
    const QString wavePath = recordings + QStringLiteral("/2026_1213_0700_Morning news.WAV");
    // The tone is made at 48 kHz so the fs44 step has a rate to change; the probe later expects
    // 44100.
    ASSERT_TRUE(test::synthesiseTone(wavePath, 48000, 2.0, 1000, 0.3));
    const QString text =
        test::commandString({{QStringLiteral("fs44"), QStringLiteral("1")},
                             {QStringLiteral("emph"), QStringLiteral("1")},
                             {QStringLiteral("gain"), QStringLiteral("1")},
                             {QStringLiteral("wave"), QStringLiteral("2026_1213_0700_Morning news.WAV")},
                             {QStringLiteral("path"), recordings},
                             {QStringLiteral("form"), QStringLiteral("MP3b")},
                             {QStringLiteral("opti"), QStringLiteral("-b 128 -nopsy")},
                             {QStringLiteral("comp"), encoded}});

    QProcess sonofilt;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program open its window without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    sonofilt.setProcessEnvironment(environment);
    // The text is split at every space, so the folder and file names that contain spaces arrive as
    // several arguments, and the program has to join them back together to find its files.
    sonofilt.start(QStringLiteral(SONOFILT_PATH), text.split(QLatin1Char(' ')));
    ASSERT_TRUE(sonofilt.waitForFinished(kRunTimeoutMs)) << "sonofilt did not end by itself";

    EXPECT_EQ(sonofilt.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sonofilt.exitCode(), 0);
    // The recording is expected to be removed, and the MP3 written under the same base name in the
    // comp folder.
    EXPECT_FALSE(QFile::exists(wavePath));
    const std::optional<test::MediaFacts> mp3 =
        test::probeMedia(encoded + QStringLiteral("/2026_1213_0700_Morning news.MP3"));
    // On failure, the program's stderr is printed to help find the cause.
    ASSERT_TRUE(mp3) << sonofilt.readAllStandardError().constData();
    EXPECT_EQ(mp3->codec, QStringLiteral("mp3"));
    EXPECT_EQ(mp3->sampleRate, 44100);
    // The tolerance of 0.15 seconds allows for small length changes from resampling and encoding.
    EXPECT_NEAR(mp3->durationSeconds, 2.0, 0.15);
}

} // namespace
} // namespace quillan
