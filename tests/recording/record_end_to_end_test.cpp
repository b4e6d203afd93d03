// quillan's link drives the real record program, which records the test sound server's input.
#include "recording/recorder_link.h"

#include "core/clock.h"
#include "core/qt_event_pump.h"
#include "core/schedule.h"
#include "recording/qt_process_launcher.h"
#include "recording/recording_settings.h"
#include "scheduler/history_log.h"
#include "support/sound_server_player.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quillan {
namespace {

using namespace Qt::StringLiterals;

// One value `sox --i` reports about a sound file.
QString SoxInfo(const QString& option, const QString& file)
{
    QProcess sox;
    sox.start(u"sox"_s, {u"--i"_s, option, file});
    sox.waitForFinished();
    return QString::fromUtf8(sox.readAllStandardOutput()).trimmed();
}

// The largest sample value of the file, from 0 to 1.
double Peak(const QString& file)
{
    QProcess sox;
    sox.start(u"sox"_s, {file, u"-n"_s, u"stat"_s});
    sox.waitForFinished();
    for (const QString& line : QString::fromUtf8(sox.readAllStandardError()).split(u'\n')) {
        if (line.startsWith(u"Maximum amplitude:"_s)) {
            return line.section(u':', 1).trimmed().toDouble();
        }
    }
    return 0.0;
}

TEST(RecordEndToEndTest, RecordsTheSoundInputIntoTheNamedFile)
{
    QTemporaryDir folder;
    // A private meeting place, so no other session's recorder is met.
    const QString serverName = folder.filePath(u"recorder"_s);
    qputenv("QUILLAN_RECORDER_SERVER", QFile::encodeName(serverName));
    const QString target = folder.filePath(u"2026_1213_210000_ニュース.WAV"_s);

    SystemClock clock;
    QtEventPump pump;
    Schedule schedule{0, 2};
    HistoryLog history{schedule};
    RecordingSettings settings;
    QtProcessLauncher launcher;
    RecorderLink link(launcher, clock, pump, history, settings, QCoreApplication::applicationDirPath(), serverName);

    test::SoundServerPlayer player;
    ASSERT_EQ(player.start(6.0, 1000), std::nullopt);
    ASSERT_TRUE(link.start(22050, 1, 16, [&target] { return target; }));
    EXPECT_EQ(link.recCommandText(), u"Start:OK"_s);
    // With the second's pause before the stop, about two seconds are recorded.
    pump.sleep(1000);
    link.stop();
    EXPECT_EQ(UsedHistoryLines(schedule), QStringList());
    EXPECT_FALSE(link.busy());

    ASSERT_TRUE(QFile::exists(target));
    EXPECT_EQ(SoxInfo(u"-r"_s, target), u"22050"_s);
    EXPECT_EQ(SoxInfo(u"-c"_s, target), u"1"_s);
    EXPECT_EQ(SoxInfo(u"-b"_s, target), u"16"_s);
    const double seconds = SoxInfo(u"-D"_s, target).toDouble();
    EXPECT_GT(seconds, 1.8);
    EXPECT_LT(seconds, 3.5);
    EXPECT_GT(Peak(target), 0.1);
    // Nothing but the WAVE file is left in its folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QFileInfo(target).fileName()});

    // The program has ended and freed its name.
    QLocalSocket probe;
    probe.connectToServer(serverName);
    EXPECT_FALSE(probe.waitForConnected(1000));
    player.waitUntilDone();
}

} // namespace
} // namespace quillan
