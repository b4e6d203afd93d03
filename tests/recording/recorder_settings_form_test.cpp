// The recorder settings as the settings dialog shows them, and the routine that stores them:
// the settings in use, the option files, and what the next start reads back.
#include "recording/recorder_settings_form.h"

#include "converter/command_string.h"
#include "core/data_folder.h"
#include "recording/converter_command.h"
#include "recording/recording_option_files.h"
#include "recording/recording_settings.h"
#include "support/temp_data_folder.h"

#include <QDir>

#include <gtest/gtest.h>

namespace quillan {
namespace {

using namespace Qt::StringLiterals;

class RecorderSettingsFormTest : public testing::Test
{
protected:
    // The settings a start-up reads from the option files now in the folder.
    RecordingSettings nextStart() const
    {
        RecordingSettings settings;
        LoadRecordingOptionFiles(settings, folder);
        return settings;
    }

    test::TempDataFolder home;
    DataFolder folder{home.path()};
};

// The second argument, 1, is the record method on file, and the form shows it even though
// settings.recordMethod is 0 here.
TEST_F(RecorderSettingsFormTest, OpensWithTheSettingsInUseAndTheRecordMethodOnFile)
{
    const QString wave = home.filePath(u"wave"_s);
    ASSERT_TRUE(QDir().mkpath(wave));
    RecordingSettings settings;
    settings.waveFolder = wave;
    settings.mp3Folder = home.filePath(u"gone"_s);
    settings.wmaFolder = QString();
    settings.mp3OptionA = u"Easy-b 112"_s;
    settings.mp3OptionB = u"-V 2"_s;
    settings.wmaOptionA = u"-a_setting 64_44_2"_s;
    settings.useWma9A = 1;
    settings.wmaOptionB = u"-a_codec x"_s;
    settings.useWma9B = 2;
    settings.recordBufferMs = 4000;
    settings.recordMethod = 0;
    settings.showRecorderWindow = 1;
    settings.fileNameOrder = u"Comment_Clock"_s;
    settings.yearDigits = u"2"_s;
    settings.timeDigits = u"hhmm"_s;

    const RecorderSettingsForm form = ReadRecorderSettingsForm(settings, 1, home.path());

    EXPECT_EQ(form.waveFolder, wave);
    // Folders that are not there show the data folder.
    EXPECT_EQ(form.mp3Folder, home.path());
    EXPECT_EQ(form.wmaFolder, home.path());
    EXPECT_EQ(form.mp3A, (Mp3OptionForm{Mp3Choice::Easy, 2, false, u""_s}));
    EXPECT_EQ(form.mp3B, (Mp3OptionForm{Mp3Choice::Detailed, 1, false, u"-V 2"_s}));
    EXPECT_EQ(form.wmaA, (WmaOptionForm{WmaEncoder::Version9Preset, 8, u""_s}));
    EXPECT_EQ(form.wmaB, (WmaOptionForm{WmaEncoder::Version9Own, 0, u"-a_codec x"_s}));
    EXPECT_EQ(form.bufferDigit, u"4"_s);
    EXPECT_EQ(form.recordMethod, 1);
    EXPECT_TRUE(form.showRecorderWindow);
    EXPECT_EQ(form.fileNameRule, (FileNameRuleChoices{1, 1, 0}));
}

TEST_F(RecorderSettingsFormTest, SavingStoresEveryValueInUseAndOnFileExceptTheRecordMethodInUse)
{
    RecordingSettings settings;
    settings.recordMethod = 0;
    // The form starts from default settings, and every field is then overwritten, so each stored
    // value comes from the form alone.
    RecorderSettingsForm form = ReadRecorderSettingsForm(settings, 0, home.path());
    form.waveFolder = u"/rec/wave"_s;
    form.mp3Folder = u"/rec/mp3"_s;
    form.wmaFolder = u"/rec/wma"_s;
    form.mp3A = {Mp3Choice::Easy, 3, true, u""_s};
    form.mp3B = {Mp3Choice::Detailed, 1, false, u"  -V 2\r\n"_s};
    form.wmaA = {WmaEncoder::Version9Preset, 8, u""_s};
    form.wmaB = {WmaEncoder::Version9Own, 0, u" -a_codec x "_s};
    form.bufferDigit = u"3"_s;
    form.recordMethod = 1;
    form.showRecorderWindow = true;
    form.fileNameRule = {0, 2, 1};

    SaveRecorderSettingsForm(form, settings, folder);

    RecordingSettings expected;
    expected.waveFolder = u"/rec/wave"_s;
    expected.mp3Folder = u"/rec/mp3"_s;
    expected.wmaFolder = u"/rec/wma"_s;
    // The Easy choice with preset index 3 and the flag set is stored as this full string, "Easy"
    // prefix included.
    expected.mp3OptionA = u"Easy -b 96 -nopsy"_s;
    expected.mp3OptionB = u"-V 2"_s;
    expected.wmaOptionA = u"-a_setting 64_44_2"_s;
    expected.useWma9A = 1;
    expected.wmaOptionB = u"-a_codec x"_s;
    expected.useWma9B = 2;
    expected.recordBufferMs = 3000;
    expected.recordMethod = 0; // in use until the next start
    expected.showRecorderWindow = 1;
    expected.fileNameOrder = u"Clock"_s;
    expected.yearDigits = u"4"_s;
    expected.timeDigits = u"hhmmss"_s;
    // The same field-by-field check runs twice: once against the settings in use and once against
    // a fresh read of the option files.
    const auto expectStored = [&expected](const RecordingSettings& read) {
        EXPECT_EQ(read.waveFolder, expected.waveFolder);
        EXPECT_EQ(read.mp3Folder, expected.mp3Folder);
        EXPECT_EQ(read.wmaFolder, expected.wmaFolder);
        EXPECT_EQ(read.mp3OptionA, expected.mp3OptionA);
        EXPECT_EQ(read.mp3OptionB, expected.mp3OptionB);
        EXPECT_EQ(read.wmaOptionA, expected.wmaOptionA);
        EXPECT_EQ(read.wmaOptionB, expected.wmaOptionB);
        EXPECT_EQ(read.useWma9A, expected.useWma9A);
        EXPECT_EQ(read.useWma9B, expected.useWma9B);
        EXPECT_EQ(read.recordBufferMs, expected.recordBufferMs);
        EXPECT_EQ(read.recordMethod, expected.recordMethod);
        EXPECT_EQ(read.showRecorderWindow, expected.showRecorderWindow);
        EXPECT_EQ(read.fileNameOrder, expected.fileNameOrder);
        EXPECT_EQ(read.yearDigits, expected.yearDigits);
        EXPECT_EQ(read.timeDigits, expected.timeDigits);
    };
    {
        SCOPED_TRACE("in use");
        expectStored(settings);
    }
    {
        SCOPED_TRACE("next start");
        // The record method on file is the only value that differs from the one in use.
        expected.recordMethod = 1;
        expectStored(nextStart());
    }
    // The boxes show the typed options as stored.
    EXPECT_EQ(form.mp3B.userText, u"-V 2"_s);
    EXPECT_EQ(form.wmaB.userText, u"-a_codec x"_s);
    // Each value in the option file is quoted and ends with CRLF, one per line, while Recorder.DAT
    // holds the method as a bare number.
    EXPECT_EQ(home.read(u"MP3_Opt.DAT"_s), "\"Easy -b 96 -nopsy\"\r\n\"-V 2\"\r\n");
    EXPECT_EQ(home.read(u"Recorder.DAT"_s), "1\r\n");
    EXPECT_EQ(StoredRecordMethod(folder), 1);
}

TEST_F(RecorderSettingsFormTest, TheEasyOptionReachesTheConverterWithoutEasyAndTrimmed)
{
    RecordingSettings settings;
    RecorderSettingsForm form = ReadRecorderSettingsForm(settings, 0, home.path());
    form.mp3A = {Mp3Choice::Easy, 3, true, u""_s};
    SaveRecorderSettingsForm(form, settings, folder);
    // ConverterCommandString needs the output kind and the wave name set before it can build the
    // command.
    settings.conversion.outputKind = OutputKind::Mp3A;
    settings.currentWaveName = u"0131_213005.WAV"_s;

    const QString command = ConverterCommandString(settings);
    EXPECT_TRUE(command.contains(u"/opti -b 96 -nopsy/#opti"_s)) << command.toStdString();
    // Reading the opti field back gives the text with no leading space, so the space after "Easy"
    // is dropped as well as the word.
    EXPECT_EQ(getCommandString(command, u"opti"_s), u"-b 96 -nopsy"_s);
}

TEST_F(RecorderSettingsFormTest, AnEmptyBufferStoresNothingUsableAndTheNextStartTakesOneSecond)
{
    RecordingSettings settings;
    settings.recordBufferMs = 5000;
    RecorderSettingsForm form = ReadRecorderSettingsForm(settings, 0, home.path());
    ASSERT_EQ(form.bufferDigit, u"5"_s);
    form.bufferDigit.clear();

    SaveRecorderSettingsForm(form, settings, folder);

    EXPECT_EQ(home.read(u"Buffer.DAT"_s), "0\r\n");
    EXPECT_EQ(nextStart().recordBufferMs, 1000);
    // The outside recorder refuses a buffer of 0, so the run goes on with the next start's value.
    EXPECT_EQ(settings.recordBufferMs, 1000);
}

TEST_F(RecorderSettingsFormTest, AChangedRecordMethodWaitsForTheNextStart)
{
    // Both directions are checked: a method of 0 changed to 1, and 1 changed to 0.
    for (const int inUse : {0, 1}) {
        RecordingSettings settings;
        settings.recordMethod = inUse;
        RecorderSettingsForm form = ReadRecorderSettingsForm(settings, inUse, home.path());
        form.recordMethod = 1 - inUse;
        SaveRecorderSettingsForm(form, settings, folder);
        // The method in use stays as it was, while the file and the next start get the new one.
        EXPECT_EQ(settings.recordMethod, inUse);
        EXPECT_EQ(StoredRecordMethod(folder), 1 - inUse);
        EXPECT_EQ(nextStart().recordMethod, 1 - inUse);
        // Opened again before the restart, the dialog shows the method on file.
        EXPECT_EQ(ReadRecorderSettingsForm(settings, StoredRecordMethod(folder), home.path()).recordMethod, 1 - inUse);
    }
}

TEST(BufferFieldText, ZeroCannotBeSetAndBecomesOne)
{
    EXPECT_EQ(BufferFieldText(u"0"_s), u"1"_s);
    EXPECT_EQ(BufferFieldText(u"7"_s), u"7"_s);
    EXPECT_EQ(BufferFieldText(u""_s), u""_s);
}

} // namespace
} // namespace quillan
