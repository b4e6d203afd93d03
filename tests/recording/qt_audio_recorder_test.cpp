// The recorder against a real sound server (started by the test fixture): whatever is played
// into its output is what the default input hears.
#include "recording/qt_audio_recorder.h"
#include "recording/wave_inspection.h"
#include "support/sound_server_player.h"
#include "support/temp_data_folder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace quillan {
namespace {

using test::InspectWave;
using test::SoundServerPlayer;
using test::SoundServerRecordingStreams;

// Lists files only, so an empty list means the folder holds no file at all.
QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files);
}

// Runs open, setPcm and setFormat in the order the recorder accepts them. It stops at the first
// step that answers with a reason and returns that reason; nullopt means all three steps
// succeeded.
std::optional<QString> Prepare(QtAudioRecorder& recorder, int rate, int bits, int channels)
{
    if (auto failure = recorder.open()) {
        return failure;
    }
    if (auto failure = recorder.setPcm()) {
        return failure;
    }
    return recorder.setFormat(rate, bits, channels);
}

// Records a few tenths of a second (the capture runs on a thread of its own).
void StartRecording(QtAudioRecorder& recorder)
{
    // Records 22050 Hz, 16-bit mono. SavesAcrossFileSystemsReplacingAnOldFile checks the saved
    // rate against this 22050.
    ASSERT_EQ(Prepare(recorder, 22050, 16, 1), std::nullopt);
    ASSERT_EQ(recorder.record(), std::nullopt);
    // An ASSERT in a void helper returns only from the helper, and the calling test goes on
    // running.
    ASSERT_TRUE(recorder.isCapturing());
    // The pause gives the capture thread time to write sound into the temporary file, so stop and
    // save have something to keep.
    QThread::msleep(300);
}

// One recorded format. The PrintTo below makes failing runs show it as rate, bits and channels.
struct Format
{
    int rate;
    int bits;
    int channels;
};

void PrintTo(const Format& format, std::ostream* out)
{
    *out << format.rate << " Hz " << format.bits << " bits " << format.channels << " channels";
}

class RecordsPlayedSound : public testing::TestWithParam<Format>
{
};

TEST_P(RecordsPlayedSound, KeepsFormatLengthAndSound)
{
    const Format format = GetParam();
    test::TempDataFolder folder;
    QTemporaryDir temporary;
    QtAudioRecorder recorder(temporary.path());
    ASSERT_EQ(Prepare(recorder, format.rate, format.bits, format.channels), std::nullopt);

    SoundServerPlayer player;
    QElapsedTimer elapsed;
    ASSERT_EQ(recorder.record(), std::nullopt);
    // The timer starts right after record returns, so recordedSeconds spans from the start of
    // capture to the return of stop.
    elapsed.start();
    // The sound server shows exactly one recording stream while capturing, and none once stop has
    // returned.
    EXPECT_EQ(SoundServerRecordingStreams(), 1);
    // Plays 1.5 seconds of tone into the server's output, which the default input hears.
    ASSERT_EQ(player.start(1.5), std::nullopt);
    ASSERT_TRUE(player.waitUntilDone());
    ASSERT_EQ(recorder.stop(), std::nullopt);
    // This is read after stop returns, so it includes the time stop takes. EXPECT_NEAR below
    // allows 0.2 seconds either way.
    const double recordedSeconds = elapsed.nsecsElapsed() / 1e9;
    EXPECT_EQ(SoundServerRecordingStreams(), 0);

    const QString saved = folder.filePath(QStringLiteral("tone.wav"));
    ASSERT_EQ(recorder.save(saved), std::nullopt);
    // save leaves no file behind in the temporary folder.
    EXPECT_TRUE(FilesIn(temporary.path()).isEmpty());
    recorder.close();

    const std::optional<test::WaveFacts> facts = InspectWave(saved);
    ASSERT_TRUE(facts.has_value());
    EXPECT_EQ(facts->sampleRate, format.rate);
    EXPECT_EQ(facts->bits, format.bits);
    EXPECT_EQ(facts->channels, format.channels);
    // Only the tail the input still holds at stop may be missing.
    EXPECT_NEAR(facts->seconds, recordedSeconds, 0.2);
    EXPECT_GT(facts->rmsAmplitude, 0.1) << "the tone was not recorded";
    // Silence sits at the middle of the range: 8-bit samples are stored unsigned.
    EXPECT_LT(std::abs(facts->meanAmplitude), 0.02);
}

// Covers the highest accepted rate in 16-bit stereo, 8-bit mono at 11025 Hz, and the lowest rate,
// 8000 Hz. The lambda names each case, for example 48000Hz16bit2ch.
INSTANTIATE_TEST_SUITE_P(Formats, RecordsPlayedSound,
                         testing::Values(Format{48000, 16, 2}, Format{11025, 8, 1}, Format{8000, 16, 1}),
                         [](const testing::TestParamInfo<Format>& info) {
                             return std::to_string(info.param.rate) + "Hz" + std::to_string(info.param.bits) + "bit" +
                                    std::to_string(info.param.channels) + "ch";
                         });

// A step the recorder must refuse. The before function brings the recorder into a state, step is
// the refused call, and name labels the run.
struct Refusal
{
    const char* name;
    std::function<void(QtAudioRecorder&)> before;
    std::function<std::optional<QString>(QtAudioRecorder&)> step;
    // The refused step found a recording running; what was captured stays to be saved.
    bool wasRecording = false;
};

// Leaves the recorder as constructed, never opened.
void Nothing(QtAudioRecorder&)
{}

void Opened(QtAudioRecorder& recorder)
{
    ASSERT_EQ(recorder.open(), std::nullopt);
}

void Recording(QtAudioRecorder& recorder)
{
    StartRecording(recorder);
}

// A free function, so that std::bind can fix rate, bits and channels and leave only the recorder
// as _1.
std::optional<QString> SetFormat(QtAudioRecorder& recorder, int rate, int bits, int channels)
{
    return recorder.setFormat(rate, bits, channels);
}

using namespace std::placeholders;

// The cases are grouped by state. Before open, every step is refused. Once open, the refused steps
// are a second open, formats just outside the accepted bits (8, 16), channels (1, 2) and rates
// (8000 to 48000 Hz), and record, stop or save out of order. While recording, open, setPcm,
// setFormat, record and save are refused.
const Refusal kRefusals[] = {
    {"RecordBeforeOpen", Nothing, &QtAudioRecorder::record},
    {"PcmBeforeOpen", Nothing, &QtAudioRecorder::setPcm},
    {"FormatBeforeOpen", Nothing, std::bind(SetFormat, _1, 44100, 16, 2)},
    {"StopBeforeOpen", Nothing, &QtAudioRecorder::stop},
    {"SaveBeforeOpen", Nothing, std::bind(&QtAudioRecorder::save, _1, QStringLiteral("/tmp/never.wav"))},
    {"SecondOpen", Opened, &QtAudioRecorder::open},
    {"TwelveBits", Opened, std::bind(SetFormat, _1, 44100, 12, 2)},
    {"TwentyFourBits", Opened, std::bind(SetFormat, _1, 44100, 24, 2)},
    {"NoChannels", Opened, std::bind(SetFormat, _1, 44100, 16, 0)},
    {"ThreeChannels", Opened, std::bind(SetFormat, _1, 44100, 16, 3)},
    {"RateBelowRange", Opened, std::bind(SetFormat, _1, 7999, 16, 1)},
    {"RateAboveRange", Opened, std::bind(SetFormat, _1, 48001, 16, 2)},
    {"RecordWithoutFormat", Opened, &QtAudioRecorder::record},
    {"StopWithoutRecording", Opened, &QtAudioRecorder::stop},
    {"SaveWithoutRecording", Opened, std::bind(&QtAudioRecorder::save, _1, QStringLiteral("/tmp/never.wav"))},
    {"OpenWhileRecording", Recording, &QtAudioRecorder::open, true},
    {"PcmWhileRecording", Recording, &QtAudioRecorder::setPcm, true},
    {"FormatWhileRecording", Recording, std::bind(SetFormat, _1, 44100, 16, 2), true},
    {"BadFormatWhileRecording", Recording, std::bind(SetFormat, _1, 44100, 12, 2), true},
    {"RecordWhileRecording", Recording, &QtAudioRecorder::record, true},
    {"SaveWhileRecording", Recording, std::bind(&QtAudioRecorder::save, _1, QStringLiteral("/tmp/never.wav")), true},
};

// A std::function cannot be printed, so a failing run shows only the case name.
void PrintTo(const Refusal& refusal, std::ostream* out)
{
    *out << refusal.name;
}

class RefusedStep : public testing::TestWithParam<Refusal>
{
};

TEST_P(RefusedStep, AnswersTextAndLeavesNothingCapturing)
{
    QTemporaryDir temporary;
    QtAudioRecorder recorder(temporary.path());
    GetParam().before(recorder);

    const std::optional<QString> answer = GetParam().step(recorder);

    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->isEmpty());
    // Even a step refused during a recording ends the capture, and the sound server is left with
    // no recording stream.
    EXPECT_FALSE(recorder.isCapturing());
    EXPECT_EQ(SoundServerRecordingStreams(), 0);
    // The save cases aim at /tmp/never.wav, and no refused step may create that file.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/never.wav")));
    if (GetParam().wasRecording) {
        // A refusal during a recording keeps the single temporary file, and unsavedFile names a
        // readable WAVE file.
        EXPECT_EQ(FilesIn(temporary.path()).size(), 1);
        EXPECT_TRUE(InspectWave(recorder.unsavedFile()).has_value());
    } else {
        EXPECT_TRUE(FilesIn(temporary.path()).isEmpty());
    }
    recorder.close();
    // close removes whatever was left, in both branches.
    EXPECT_TRUE(FilesIn(temporary.path()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(OutOfOrder, RefusedStep, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST(QtAudioRecorder, CloseWhileRecordingReleasesTheInputAndDropsTheFile)
{
    QTemporaryDir temporary;
    QtAudioRecorder recorder(temporary.path());
    StartRecording(recorder);
    EXPECT_EQ(SoundServerRecordingStreams(), 1);
    EXPECT_EQ(FilesIn(temporary.path()).size(), 1);

    recorder.close();

    EXPECT_FALSE(recorder.isCapturing());
    EXPECT_EQ(SoundServerRecordingStreams(), 0);
    EXPECT_TRUE(FilesIn(temporary.path()).isEmpty());
    // A second close on a closed recorder must be harmless.
    recorder.close();
    // Closed means closed: a new recording needs a new open.
    EXPECT_TRUE(recorder.record().has_value());
}

TEST(QtAudioRecorder, DestructorReleasesTheInputAndDropsTheFile)
{
    QTemporaryDir temporary;
    {
        QtAudioRecorder recorder(temporary.path());
        StartRecording(recorder);
        EXPECT_EQ(SoundServerRecordingStreams(), 1);
    }
    EXPECT_EQ(SoundServerRecordingStreams(), 0);
    EXPECT_TRUE(FilesIn(temporary.path()).isEmpty());
}

TEST(QtAudioRecorder, RecordsAgainAfterSavingOnTheSameOpen)
{
    test::TempDataFolder folder;
    QTemporaryDir temporary;
    QtAudioRecorder recorder(temporary.path());
    StartRecording(recorder);
    ASSERT_EQ(recorder.stop(), std::nullopt);
    ASSERT_EQ(recorder.save(folder.filePath(QStringLiteral("first.wav"))), std::nullopt);
    // record works again on the same open, without another setFormat, once the first recording has
    // been saved.
    ASSERT_EQ(recorder.record(), std::nullopt);
    QThread::msleep(300);
    ASSERT_EQ(recorder.stop(), std::nullopt);
    ASSERT_EQ(recorder.save(folder.filePath(QStringLiteral("second.wav"))), std::nullopt);
    EXPECT_TRUE(InspectWave(folder.filePath(QStringLiteral("first.wav"))).has_value());
    EXPECT_TRUE(InspectWave(folder.filePath(QStringLiteral("second.wav"))).has_value());
    // Saved is saved: nothing is left to save twice.
    EXPECT_TRUE(recorder.save(folder.filePath(QStringLiteral("third.wav"))).has_value());
}

TEST(QtAudioRecorder, MissingTemporaryFolderFailsTheRecordStep)
{
    QTemporaryDir temporary;
    // The temporary folder exists, but its "missing" subfolder does not. Open and format still
    // succeed, so the failure only shows when record makes its file.
    QtAudioRecorder recorder(temporary.filePath(QStringLiteral("missing")));
    ASSERT_EQ(Prepare(recorder, 44100, 16, 2), std::nullopt);

    const std::optional<QString> answer = recorder.record();

    ASSERT_TRUE(answer.has_value());
    // The reason names the path, which is how the word "missing" appears in it.
    EXPECT_TRUE(answer->contains(QStringLiteral("missing"))) << answer->toStdString();
    EXPECT_FALSE(recorder.isCapturing());
    EXPECT_EQ(SoundServerRecordingStreams(), 0);
}

// A recording made in /dev/shm (a memory file system) and saved elsewhere has to be copied.
TEST(QtAudioRecorder, SavesAcrossFileSystemsReplacingAnOldFile)
{
    QTemporaryDir temporary(QStringLiteral("/dev/shm/quillan-test-XXXXXX"));
    ASSERT_TRUE(temporary.isValid());
    test::TempDataFolder folder;
    struct stat from
    {
    };
    struct stat to
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(temporary.path()).constData(), &from), 0);
    ASSERT_EQ(::stat(QFile::encodeName(folder.path()).constData(), &to), 0);
    // st_dev identifies a file system. Equal values mean save would not need to copy across file
    // systems, so the test has nothing to show and skips.
    if (from.st_dev == to.st_dev) {
        GTEST_SKIP() << "/dev/shm is on the same file system as " << folder.path().toStdString();
    }
    const QString target = folder.filePath(QStringLiteral("old.wav"));
    // An existing target that save has to replace.
    folder.write(QStringLiteral("old.wav"), "an older file");

    QtAudioRecorder recorder(temporary.path());
    StartRecording(recorder);
    ASSERT_EQ(recorder.stop(), std::nullopt);
    ASSERT_EQ(recorder.save(target), std::nullopt);

    const std::optional<test::WaveFacts> facts = InspectWave(target);
    ASSERT_TRUE(facts.has_value());
    EXPECT_EQ(facts->sampleRate, 22050);
    EXPECT_TRUE(FilesIn(temporary.path()).isEmpty());
    // old.wav now holds the recording, with no extra file beside it.
    EXPECT_EQ(FilesIn(folder.path()), QStringList{QStringLiteral("old.wav")});
}

class SaveFailure : public testing::TestWithParam<const char*>
{
};

// The folder cannot take the file: the answer says so, and the recording waits in the
// temporary folder for a second try until close.
TEST_P(SaveFailure, KeepsTheRecordingForAnotherTry)
{
    test::TempDataFolder folder;
    folder.write(QStringLiteral("plain-file"), "x");
    QTemporaryDir temporary;
    QtAudioRecorder recorder(temporary.path());
    StartRecording(recorder);
    ASSERT_EQ(recorder.stop(), std::nullopt);
    // Taken before the failed save, to check that this same file survives the failure.
    const QString unsaved = recorder.unsavedFile();
    const QString target = QString::fromUtf8(GetParam()).replace(QStringLiteral("{folder}"), folder.path());

    const std::optional<QString> answer = recorder.save(target);

    ASSERT_TRUE(answer.has_value());
    // The answer shows the target with native separators.
    EXPECT_TRUE(answer->contains(QDir::toNativeSeparators(target))) << answer->toStdString();
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(InspectWave(unsaved).has_value());
    // A retry on a good path takes the kept recording and empties the temporary folder.
    ASSERT_EQ(recorder.save(folder.filePath(QStringLiteral("second-try.wav"))), std::nullopt);
    EXPECT_TRUE(InspectWave(folder.filePath(QStringLiteral("second-try.wav"))).has_value());
    EXPECT_TRUE(FilesIn(temporary.path()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Folders, SaveFailure,
                         testing::Values("{folder}/missing/x.wav", "{folder}/plain-file/x.wav",
                                         // A file system no one may create files in, not even root.
                                         "/proc/quillan-recording.wav"));

TEST(QtAudioRecorder, FailedSaveIsDroppedAtClose)
{
    QTemporaryDir temporary;
    QtAudioRecorder recorder(temporary.path());
    StartRecording(recorder);
    ASSERT_EQ(recorder.stop(), std::nullopt);
    // The target lies inside the temporary folder but under a missing subfolder. The save fails,
    // and the recording stays as the folder's only file.
    ASSERT_TRUE(recorder.save(temporary.filePath(QStringLiteral("missing/x.wav"))).has_value());
    EXPECT_EQ(FilesIn(temporary.path()).size(), 1);

    recorder.close();

    EXPECT_TRUE(FilesIn(temporary.path()).isEmpty());
}

TEST(QtAudioRecorder, WriteProtectedFolderRefusesTheSave)
{
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into write-protected folders";
    }
    test::TempDataFolder folder;
    // With only read and search rights for the owner, no file can be created in the folder.
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
    QTemporaryDir temporary;
    QtAudioRecorder recorder(temporary.path());
    StartRecording(recorder);
    ASSERT_EQ(recorder.stop(), std::nullopt);

    EXPECT_TRUE(recorder.save(folder.filePath(QStringLiteral("x.wav"))).has_value());
    EXPECT_EQ(FilesIn(temporary.path()).size(), 1);
    // Gives back write permission so the temporary folder can be deleted afterwards.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace
} // namespace quillan
