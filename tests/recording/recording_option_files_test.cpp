// The recorder's option files: defaults, damaged values and writing them back.
#include "recording/recording_option_files.h"
#include "recording/recording_settings.h"

#include "core/data_folder.h"
#include "core/sjis_codec.h"
#include "support/temp_data_folder.h"

#include <gtest/gtest.h>

#include <functional>

namespace quillan {
namespace {

// Every loaded value in one text, so a comparison also shows what else changed.
QString Describe(const RecordingSettings& s)
{
    // Fields are joined by '|' in a fixed order, so EXPECT_EQ on two descriptions prints every
    // value of both settings when one differs.
    return QStringList{s.currentWaveName,
                       s.waveFolder,
                       s.mp3Folder,
                       s.wmaFolder,
                       s.mp3OptionA,
                       s.mp3OptionB,
                       s.wmaOptionA,
                       s.wmaOptionB,
                       QString::number(s.recordBufferMs),
                       QString::number(s.recordMethod),
                       QString::number(s.showRecorderWindow),
                       QString::number(s.useWma9A),
                       QString::number(s.useWma9B),
                       s.fileNameOrder,
                       s.yearDigits,
                       s.timeDigits}
        .join(u'|');
}

// Each test has a fresh data folder with no option files unless the test writes them.
class RecordingOptionFilesTest : public testing::Test
{
protected:
    // The defaults a start-up with no option files gives.
    RecordingSettings defaults() const
    {
        // Every field keeps its member default except the three output folders, which the loader
        // sets to the data folder when FilePath.DAT gives nothing usable.
        RecordingSettings expected;
        expected.waveFolder = expected.mp3Folder = expected.wmaFolder = home.path();
        return expected;
    }

    RecordingSettings load() const
    {
        // Seeded with non-default values so the tests can show the loader resets them: a wave name
        // left from a recording, a WMA option and a buffer length.
        RecordingSettings settings;
        settings.currentWaveName = QStringLiteral("left over.WAV");
        settings.wmaOptionA = QStringLiteral("not loaded");
        settings.recordBufferMs = 4000;
        LoadRecordingOptionFiles(settings, folder);
        return settings;
    }

    test::TempDataFolder home;
    DataFolder folder{home.path()};
};

TEST_F(RecordingOptionFilesTest, MissingFilesGiveTheDefaultsAndNoRecordingInProgress)
{
    // The reset values are also checked directly: no current wave name, wmaOptionA back to
    // "128_44_2" and a 1000 ms buffer.
    const RecordingSettings loaded = load();
    EXPECT_EQ(Describe(loaded), Describe(defaults()));
    EXPECT_FALSE(loaded.recording());
    EXPECT_EQ(loaded.wmaOptionA, QStringLiteral("128_44_2"));
    EXPECT_EQ(loaded.recordBufferMs, 1000);
}

struct FileCase
{
    // name becomes the test name, and file is the single option file written, with bytes as its
    // whole content.
    const char* name;
    const char* file;
    QByteArray bytes;
    // Turns the defaults into what the file should give.
    std::function<void(RecordingSettings&, const QString& home)> expect;
};

class RecordingOptionFileCases : public RecordingOptionFilesTest, public testing::WithParamInterface<FileCase>
{
};

TEST_P(RecordingOptionFileCases, ReadsWhatIsValidAndLeavesTheDefaultForTheRest)
{
    const FileCase& c = GetParam();
    // Only this one file exists, so every other setting must keep its default. fromLatin1 suffices
    // because the file names are ASCII.
    home.write(QString::fromLatin1(c.file), c.bytes);
    RecordingSettings expected = defaults();
    c.expect(expected, home.path());
    // Comparing whole descriptions also catches a case that changes a setting it should not touch.
    EXPECT_EQ(Describe(load()), Describe(expected));
}

// The explicit length of 6 keeps the NUL byte and everything after it, which the plain C string
// constructor would cut off.
const QByteArray kBinary("\x00\xff\"\r\n\x81", 6);

// Among the cases, Buffer.DAT keeps 9000 but rejects 1500, 10000, 0 and a quoted 5000, and
// Recorder.DAT keeps 1 but not 2 or -1. A number too long for any integer is rejected rather than
// wrapped, and binary content or a 1 MiB unterminated line leaves only defaults.
INSTANTIATE_TEST_SUITE_P(
    Files, RecordingOptionFileCases,
    testing::Values(
        FileCase{"Folders", "FilePath.DAT", EncodeSjis(u"\"/rec/録音\"\r\n\"/mp3\"\r\n\"/wma\"\r\n"),
                 [](RecordingSettings& s, const QString&) {
                     // Folder lines are quoted and Shift JIS encoded, one per output folder in
                     // wave, MP3, WMA order. The lower-case file name of the next case is read
                     // too, and there an empty wave line and a missing WMA line leave the data
                     // folder.
                     s.waveFolder = QStringLiteral("/rec/録音");
                     s.mp3Folder = QStringLiteral("/mp3");
                     s.wmaFolder = QStringLiteral("/wma");
                 }},
        FileCase{"EmptyAndMissingFoldersBecomeTheDataFolder", "filepath.dat", "\"\"\r\n\"/mp3\"\r\n",
                 [](RecordingSettings& s, const QString&) { s.mp3Folder = QStringLiteral("/mp3"); }},
        FileCase{"UnquotedFolderIsDamaged", "FilePath.DAT", "/rec\r\n\"/mp3\"\r\n\"/wma\"\r\n",
                 [](RecordingSettings& s, const QString&) {
                     // The unquoted first line costs only the wave folder; the other two lines are
                     // still read.
                     s.mp3Folder = QStringLiteral("/mp3");
                     s.wmaFolder = QStringLiteral("/wma");
                 }},
        FileCase{"Mp3OptionsEachOnTheirOwn", "MP3_Opt.DAT", "\"Easy-b 128 -nopsy\"\r\n96\r\n",
                 [](RecordingSettings& s, const QString&) { s.mp3OptionA = QStringLiteral("Easy-b 128 -nopsy"); }},
        FileCase{"WmaOptions", "WMA8_Opt.DAT", "\"64_44_2\"\r\n\"-a_setting 96_44_2\"\r\n",
                 [](RecordingSettings& s, const QString&) {
                     // The two WMA options are taken together, and the next two cases show that a
                     // missing or unquoted line resets both. The MP3 option lines above are read
                     // one by one instead, where the unquoted 96 costs only mp3OptionB.
                     s.wmaOptionA = QStringLiteral("64_44_2");
                     s.wmaOptionB = QStringLiteral("-a_setting 96_44_2");
                 }},
        FileCase{"OneWmaOptionMissingResetsBoth", "WMA8_Opt.DAT", "\"64_44_2\"\r\n",
                 [](RecordingSettings&, const QString&) {}},
        FileCase{"OneWmaOptionDamagedResetsBoth", "WMA8_Opt.DAT", "7\r\n\"64_44_2\"\r\n",
                 [](RecordingSettings&, const QString&) {}},
        FileCase{"Buffer", "Buffer.DAT", "9000\r\n",
                 [](RecordingSettings& s, const QString&) { s.recordBufferMs = 9000; }},
        FileCase{"BufferBetweenSteps", "Buffer.DAT", "1500\r\n", [](RecordingSettings&, const QString&) {}},
        FileCase{"BufferAboveRange", "Buffer.DAT", "10000\r\n", [](RecordingSettings&, const QString&) {}},
        FileCase{"BufferZero", "Buffer.DAT", "0\r\n", [](RecordingSettings&, const QString&) {}},
        FileCase{"BufferQuoted", "Buffer.DAT", "\"5000\"\r\n", [](RecordingSettings&, const QString&) {}},
        FileCase{"OutsideRecorder", "Recorder.DAT", "1\r\n",
                 [](RecordingSettings& s, const QString&) { s.recordMethod = 1; }},
        FileCase{"UnknownMethod", "Recorder.DAT", "2\r\n", [](RecordingSettings&, const QString&) {}},
        FileCase{"NegativeMethod", "Recorder.DAT", "-1\r\n", [](RecordingSettings&, const QString&) {}},
        FileCase{"RecorderWindowShown", "RecShow.DAT", "1\r\n",
                 [](RecordingSettings& s, const QString&) { s.showRecorderWindow = 1; }},
        FileCase{"OverlongNumber", "RecShow.DAT", "99999999999999999999999\r\n",
                 [](RecordingSettings&, const QString&) {}},
        FileCase{"WmaEncoders", "WMA_Enc.DAT", "1\r\n2\r\n",
                 [](RecordingSettings& s, const QString&) {
                     // WMA_Enc.DAT holds two unquoted numbers, A then B. Values 1 and 2 are kept,
                     // while a missing second line or a 9 resets both.
                     s.useWma9A = 1;
                     s.useWma9B = 2;
                 }},
        FileCase{"OneWmaEncoderMissingResetsBoth", "WMA_Enc.DAT", "1\r\n", [](RecordingSettings&, const QString&) {}},
        FileCase{"UnknownWmaEncoderResetsBoth", "WMA_Enc.DAT", "1\r\n9\r\n", [](RecordingSettings&, const QString&) {}},
        FileCase{"FileNameRule", "WaveName.DAT", "\"Comment_Clock\"\r\n\"2\"\r\n\"hhmm\"\r\n",
                 [](RecordingSettings& s, const QString&) {
                     // File name rule values are quoted even when they hold digits. In the next
                     // case, empty strings fall back to their defaults but a quoted "0" is kept.
                     s.fileNameOrder = QStringLiteral("Comment_Clock");
                     s.yearDigits = QStringLiteral("2");
                     s.timeDigits = QStringLiteral("hhmm");
                 }},
        FileCase{"EmptyFileNameValuesTakeTheirDefaults", "WaveName.DAT", "\"\"\r\n\"0\"\r\n\"\"\r\n",
                 [](RecordingSettings& s, const QString&) { s.yearDigits = QStringLiteral("0"); }},
        FileCase{"BinaryGarbage", "WaveName.DAT", kBinary, [](RecordingSettings&, const QString&) {}},
        FileCase{"BinaryFolders", "FilePath.DAT", kBinary, [](RecordingSettings&, const QString&) {}},
        FileCase{"HugeLine", "MP3_Opt.DAT", QByteArray(1 << 20, '9'), [](RecordingSettings&, const QString&) {}}),
    [](const testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

TEST_F(RecordingOptionFilesTest, SavedFilesReadBackAsWritten)
{
    RecordingSettings written = defaults();
    // A comma and Japanese text inside the quotes must neither split the line nor be lost in Shift
    // JIS.
    written.waveFolder = QStringLiteral("/rec/録音, 夜");
    written.mp3Folder = QStringLiteral("/mp3");
    written.wmaFolder = QStringLiteral("/wma");
    written.mp3OptionA = QStringLiteral("Easy-b 128 -nopsy");
    // The leading space survives, so quoted values are not trimmed.
    written.mp3OptionB = QStringLiteral(" -V 2");
    written.wmaOptionA = QStringLiteral("-a_setting 96_44_2");
    // An empty written option reads back as empty, unlike a missing line, which resets both WMA
    // options.
    written.wmaOptionB = QString();
    written.recordBufferMs = 5000;
    written.recordMethod = 1;
    written.showRecorderWindow = 1;
    written.useWma9A = 2;
    written.useWma9B = 1;
    written.fileNameOrder = QStringLiteral("Clock");
    written.yearDigits = QStringLiteral("0");
    written.timeDigits = QStringLiteral("hhmm");
    // The save reports success as a bool, and the test stops here if any file failed.
    ASSERT_TRUE(SaveRecordingOptionFiles(written, folder));

    EXPECT_EQ(Describe(load()), Describe(written));
    // Numbers are written unquoted with CR LF line ends, and WMA_Enc.DAT holds A before B.
    EXPECT_EQ(home.read(QStringLiteral("Buffer.DAT")), QByteArray("5000\r\n"));
    EXPECT_EQ(home.read(QStringLiteral("WMA_Enc.DAT")), QByteArray("2\r\n1\r\n"));
    // The folder file keeps the comma inside its quotes and stores the Japanese in Shift JIS.
    EXPECT_EQ(home.read(QStringLiteral("FilePath.DAT")), EncodeSjis(u"\"/rec/録音, 夜\"\r\n\"/mp3\"\r\n\"/wma\"\r\n"));
}

TEST_F(RecordingOptionFilesTest, SavingFolderPathsWritesOnlyTheFolderFile)
{
    RecordingSettings settings = defaults();
    settings.waveFolder = QStringLiteral("/rec");
    ASSERT_TRUE(SaveFolderPaths(settings, folder));
    // Exactly one file exists afterwards, under this spelling.
    EXPECT_EQ(folder.fileNames(), QStringList{QStringLiteral("FilePath.DAT")});
    // The saved wave folder is read back through the normal loader.
    EXPECT_EQ(load().waveFolder, QStringLiteral("/rec"));
}

} // namespace
} // namespace quillan
