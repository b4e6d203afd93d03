/*
 * These tests drive the recorder window through a RecorderSession that is backed by a scripted
 * audio recorder. Each test feeds text commands to the session with answer(), calls refresh(), and
 * then reads the state, file-name and elapsed-time labels by object name. After Stop, the state
 * label changes but the file name of the last recording stays on view.
 */
#include "recording/recorder-program/recorder_window.h"

#include "support/scripted_audio_recorder.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quillan {
namespace {

using namespace Qt::StringLiterals;

class RecorderWindowTest : public testing::Test
{
protected:
    QString label(const char* name) const { return window.findChild<QLabel*>(QString::fromLatin1(name))->text(); }

    QTemporaryDir folder;
    test::ScriptedAudioRecorder recorder;
    // The session takes a factory that returns a recorder by reference; this lambda returns the
    // fixture's recorder, which is declared above so it already exists.
    RecorderSession session{[this](const QString&) -> AudioRecorder& { return recorder; }};
    RecorderWindow window{session};
};

TEST_F(RecorderWindowTest, ShowsWhatTheProgramDoes)
{
    EXPECT_EQ(window.windowTitle(), u"ZevSoundRecorder"_s);
    EXPECT_EQ(label("LaState"), u"待機中"_s);
    EXPECT_EQ(label("LaFileName"), QString());
    EXPECT_EQ(label("LaElapsed"), u"00:00:00"_s);

    const QString target = folder.filePath(u"2026_1213_210000_ニュース.WAV"_s);
    session.answer(u"FileName="_s + target);
    session.answer(u"Start"_s);
    window.refresh();
    EXPECT_EQ(label("LaState"), u"録音中"_s);
    EXPECT_EQ(label("LaFileName"), target);
    // Only the hh:mm:ss shape of the elapsed time is checked, not its value.
    EXPECT_TRUE(QRegularExpression(u"^\\d\\d:\\d\\d:\\d\\d$"_s).match(label("LaElapsed")).hasMatch());

    session.answer(u"Stop"_s);
    window.refresh();
    EXPECT_EQ(label("LaState"), u"終了"_s);
    EXPECT_EQ(label("LaFileName"), target);
}

} // namespace
} // namespace quillan
