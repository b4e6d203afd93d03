// The recorder in a process whose sound server cannot be reached (the test points it nowhere).
#include "recording/qt_audio_recorder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quillan {
namespace {

TEST(QtAudioRecorderWithoutSoundServer, OpenAnswersWhyAndNothingRecords)
{
    ASSERT_TRUE(qEnvironmentVariable("PULSE_SERVER").contains(QStringLiteral("nowhere")));
    QTemporaryDir temporary;
    QtAudioRecorder recorder(temporary.path());

    const std::optional<QString> answer = recorder.open();

    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->contains(QStringLiteral("入力装置"))) << answer->toStdString();
    EXPECT_TRUE(recorder.setFormat(44100, 16, 2).has_value());
    EXPECT_TRUE(recorder.record().has_value());
    EXPECT_FALSE(recorder.isCapturing());
    recorder.close();
    EXPECT_TRUE(QDir(temporary.path()).isEmpty());
}

} // namespace
} // namespace quillan
