/*
 * Checks RecorderSession's command handling with no socket in between: each test feeds text
 * commands to answer and compares the replies, the session state and the scripted recorder's call
 * log. Settings are accepted only while Ready; Start opens the recorder and applies the agreed
 * format, and Stop or clientGone stops, saves to the file name and closes, after which the state
 * is Finished. The factory lambda records the temporary folder the session asks for, showing where
 * the capture is written before the save.
 */
#include "recording/recorder-program/recorder_session.h"

#include "support/scripted_audio_recorder.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quillan {
namespace {

using namespace Qt::StringLiterals;
using State = RecorderSession::State;

class RecordSessionTest : public testing::Test
{
protected:
    // The name has non-ASCII characters, which fileName and the save must carry unchanged.
    QString target() const { return folder.filePath(u"2026_1213_210000_ニュース.WAV"_s); }

    QStringList answers(const QStringList& commands)
    {
        QStringList replies;
        for (const QString& command : commands) {
            // answer is synchronous, so replies line up with commands one to one.
            replies.append(session.answer(command));
        }
        return replies;
    }

    QStringList startRecording()
    {
        // Format values differ from the 44100 Hz, 16 bit, 2 channel format used when none is
        // given; returns all seven replies.
        return answers({u"Fs=22050"_s, u"Ch=1"_s, u"Bit=8"_s, u"Input=0"_s, u"Buffer=3000"_s, u"FileName="_s + target(),
                        u"Start"_s});
    }

    QTemporaryDir folder;
    test::ScriptedAudioRecorder recorder;
    QStringList temporaryFolders;
    RecorderSession session{[this](const QString& temporaryFolder) -> AudioRecorder& {
        // Every call of the factory is logged, so a second open would show as a second entry.
        temporaryFolders.append(temporaryFolder);
        return recorder;
    }};
};

TEST_F(RecordSessionTest, RecordsInTheAgreedFormatAndSavesOnStop)
{
    EXPECT_EQ(startRecording(),
              QStringList({u"Fs=22050:OK"_s, u"Ch=1:OK"_s, u"Bit=8:OK"_s, u"Input=0:OK"_s, u"Buffer=3000:OK"_s,
                           u"FileName="_s + target() + u":OK"_s, u"Start:OK"_s}));
    EXPECT_EQ(session.state(), State::Recording);
    EXPECT_EQ(session.fileName(), target());
    // The temporary file lies beside the target, so the save is a rename.
    EXPECT_EQ(temporaryFolders, QStringList{folder.path()});
    // setFormat takes rate, bits, channels in that order, unlike the order of the commands:
    // Fs=22050, Ch=1, Bit=8 becomes "setFormat 22050 8 1".
    EXPECT_EQ(recorder.calls(), QStringList({u"open"_s, u"setPcm"_s, u"setFormat 22050 8 1"_s, u"record"_s}));

    EXPECT_EQ(session.answer(u"Stop"_s), u"Stop:OK"_s);
    EXPECT_EQ(session.state(), State::Finished);
    // mid(4) skips the four start calls.
    EXPECT_EQ(recorder.calls().mid(4), QStringList({u"stop"_s, u"save "_s + target(), u"close"_s}));
    EXPECT_TRUE(QFile::exists(target()));
}

TEST_F(RecordSessionTest, UntoldFormatIsCdQuality)
{
    EXPECT_EQ(answers({u"FileName="_s + target(), u"Start"_s}).last(), u"Start:OK"_s);
    // at(2) is the setFormat call; with no Fs, Bit or Ch command the format is 44100 Hz, 16 bits,
    // 2 channels.
    EXPECT_EQ(recorder.calls().at(2), u"setFormat 44100 16 2"_s);
}

TEST_F(RecordSessionTest, CommandsWhileRecordingAreAnsweredBusyAndIgnored)
{
    startRecording();
    EXPECT_EQ(
        answers({u"Fs=44100"_s, u"FileName=/elsewhere.WAV"_s, u"Start"_s, u"Nonsense"_s}),
        QStringList({u"Fs=44100:BUSY"_s, u"FileName=/elsewhere.WAV:BUSY"_s, u"Start:BUSY"_s, u"Nonsense:BUSY"_s}));
    // The file name sent while busy did not replace the one being recorded.
    EXPECT_EQ(session.fileName(), target());
    // Still only the four start calls: no busy command reached the recorder.
    EXPECT_EQ(recorder.calls().size(), 4);
    EXPECT_EQ(session.state(), State::Recording);
}

struct RefusedCase
{
    const char* command;
};

class RecordSessionRefusalTest : public RecordSessionTest, public testing::WithParamInterface<RefusedCase>
{
};

TEST_P(RecordSessionRefusalTest, AnswersAnErrorAndKeepsTheSetting)
{
    const QString command = QString::fromUtf8(GetParam().command);
    const QString reply = session.answer(command);
    // A refusal reads "Error=", the command itself and ": ", then a reason the test does not
    // check.
    EXPECT_TRUE(reply.startsWith(u"Error="_s + command + u": "_s)) << reply.toStdString();
    EXPECT_EQ(session.state(), State::Ready);
    // Starting with defaults afterwards shows the refused value was not stored.
    answers({u"FileName="_s + target(), u"Start"_s});
    EXPECT_EQ(recorder.calls().at(2), u"setFormat 44100 16 2"_s);
}

// Accepted neighbours elsewhere mark the limits: Ch 1 and 2, Bit 8 and 16, Input 0 and Buffer 3000
// pass, while Buffer 999 and 9001, Ch 0 and 3, a fractional or negative rate, a missing key or
// value, an unknown key and empty text are refused.
INSTANTIATE_TEST_SUITE_P(Commands, RecordSessionRefusalTest,
                         testing::Values(RefusedCase{"Fs=abc"}, RefusedCase{"Fs=0"}, RefusedCase{"Fs=-44100"},
                                         RefusedCase{"Fs=44100.5"}, RefusedCase{"Ch=3"}, RefusedCase{"Ch=0"},
                                         RefusedCase{"Bit=24"}, RefusedCase{"Bit="}, RefusedCase{"Input=1"},
                                         RefusedCase{"Buffer=999"}, RefusedCase{"Buffer=9001"},
                                         RefusedCase{"FileName="}, RefusedCase{"Volume=5"}, RefusedCase{"=44100"},
                                         RefusedCase{"Open"}, RefusedCase{""}));

TEST_F(RecordSessionTest, StartWithoutFileNameIsRefused)
{
    EXPECT_TRUE(session.answer(u"Start"_s).startsWith(u"Error=Start: "_s));
    EXPECT_EQ(session.state(), State::Ready);
    // The missing file name is caught before the recorder is opened.
    EXPECT_TRUE(recorder.calls().isEmpty());
}

class RecordSessionStartFailureTest : public RecordSessionTest, public testing::WithParamInterface<const char*>
{
};

TEST_P(RecordSessionStartFailureTest, ReportsTheRecordersTextAndClosesIt)
{
    const QString step = QString::fromUtf8(GetParam());
    // The named step returns this text instead of succeeding.
    recorder.failStep(step, u"録音デバイスを開けません"_s);
    // The recorder's text is the whole reply after "Error=", whichever of the four steps failed.
    EXPECT_EQ(startRecording().last(), u"Error=録音デバイスを開けません"_s);
    EXPECT_EQ(session.state(), State::Ready);
    // Even when open itself failed, close is the last call made.
    EXPECT_EQ(recorder.calls().last(), u"close"_s);
    EXPECT_FALSE(recorder.capturing());
    EXPECT_TRUE(recorder.calls().filter(u"save"_s).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Steps, RecordSessionStartFailureTest,
                         testing::Values("open", "setPcm", "setFormat", "record"));

TEST_F(RecordSessionTest, FailedSaveIsReportedAsError)
{
    startRecording();
    recorder.failStep(u"save"_s, u"書き込めません"_s);
    // A failed save replaces "Stop:OK" with the recorder's text, yet the recorder is still closed
    // and the session ends.
    EXPECT_EQ(session.answer(u"Stop"_s), u"Error=書き込めません"_s);
    EXPECT_EQ(recorder.calls().last(), u"close"_s);
    EXPECT_EQ(session.state(), State::Finished);
}

TEST_F(RecordSessionTest, FailedStopStillSavesWhatWasCaptured)
{
    startRecording();
    recorder.failStep(u"stop"_s, u"停止できません"_s);
    // A failing stop alone does not change the reply, and the save still runs.
    EXPECT_EQ(session.answer(u"Stop"_s), u"Stop:OK"_s);
    EXPECT_TRUE(QFile::exists(target()));
}

TEST_F(RecordSessionTest, StopBeforeStartEndsWithoutTouchingTheRecorder)
{
    EXPECT_EQ(session.answer(u"Stop"_s), u"Stop:OK"_s);
    EXPECT_EQ(session.state(), State::Finished);
    EXPECT_TRUE(recorder.calls().isEmpty());
    // After the session finishes, settings get an error rather than BUSY.
    EXPECT_TRUE(session.answer(u"Fs=44100"_s).startsWith(u"Error="_s));
}

TEST_F(RecordSessionTest, ClientGoingAwayFinishesAndSavesTheRecording)
{
    startRecording();
    session.clientGone();
    EXPECT_EQ(session.state(), State::Finished);
    EXPECT_EQ(recorder.calls().mid(4), QStringList({u"stop"_s, u"save "_s + target(), u"close"_s}));
    EXPECT_TRUE(QFile::exists(target()));
}

TEST_F(RecordSessionTest, ClientGoingAwayBeforeStartTouchesNothing)
{
    session.answer(u"FileName="_s + target());
    session.clientGone();
    EXPECT_EQ(session.state(), State::Finished);
    EXPECT_TRUE(recorder.calls().isEmpty());
    // Only a file name was set, so nothing is recorded and no file appears.
    EXPECT_FALSE(QFile::exists(target()));
}

} // namespace
} // namespace quillan
