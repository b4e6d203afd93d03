// Starts the built program as a user would, under a fake wall clock, and checks what it
// leaves in its data folder after a reservation has started and ended.
#include "core/data_folder.h"
#include "core/sjis_codec.h"
#include "device/learned_signal_files.h"
#include "device/macro_files.h"
#include "device/macro_store.h"
#include "support/temp_data_folder.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

namespace quillan {
namespace {

QByteArray CrLfLines(const QStringList& lines)
{
    return EncodeSjis(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// The program's log is UTF-8 text.
bool WaitForLogText(const test::TempDataFolder& folder, const QString& text, int seconds)
{
    QDeadlineTimer deadline(seconds * 1000);
    while (!deadline.hasExpired()) {
        if (QString::fromUtf8(folder.read(QStringLiteral("quillan.log"))).contains(text)) {
            return true;
        }
        QThread::msleep(100);
    }
    return false;
}

QByteArray ReservationFile(const QString& firstRecord)
{
    const QString empty = QStringLiteral("0,0,0,0,0,0,0,0,0,0,0,0,\"\"");
    return CrLfLines({firstRecord, empty, empty, empty, QStringLiteral("0")});
}

// System 0: a daily reservation with two runs left, 21:00:05 to 21:00:07 on channel 8, whose
// macros send a learned signal and a preset key. System 1: one from 21:00:12 whose start
// macro's first step names no device (a warning box) before a second step. The splash takes
// the first three seconds.
void WriteData(const test::TempDataFolder& home)
{
    home.write(QStringLiteral("PGM0.DAT"),
               ReservationFile(QStringLiteral("20240106210005,20240106210007,0,8,2,1,1,1,1,1,1,1,\"夜のニュース\"")));
    home.write(QStringLiteral("PGM1.DAT"),
               ReservationFile(QStringLiteral("20240106210012,20240106210040,0,1,2,1,1,1,1,1,1,1,\"映画\"")));
    DataFolder folder(home.path());
    MacroTables macros(1);
    macros.learnedSignals[0].setSignal(8, QByteArray("\x21\x22\x00\x40\x00", 5));
    macros.learnedSignals[0].setSignal(1, QByteArray("\x31\x00\x40\x00", 4));
    macros.macro(0, MacroKind::Start).steps[0] = {300, 100, 300, QStringLiteral("チャンネル")};
    macros.macro(0, MacroKind::End).steps[0] = {72, 40, 300, QStringLiteral("ビデオ電源")};
    macros.macro(1, MacroKind::Start).steps[0] = {3, 1, 300, QStringLiteral("存在しない装置")};
    macros.macro(1, MacroKind::Start).steps[1] = {300, 1, 300, QStringLiteral("電源")};
    ASSERT_TRUE(SaveMacros(macros, folder));
    ASSERT_TRUE(SaveLearnedSignals(macros, folder));
}

// Starts the built program offscreen on the data folder, its wall clock set to 2024-01-06 21:00:00.
void StartQuillan(QProcess& quillan, const test::TempDataFolder& home, const QStringList& extraEnvironment = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUILLAN_HOME"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // libfaketime is preloaded directly rather than through its wrapper script, so the stop
    // signal reaches the program itself. Only the wall clock is faked; timers keep real time.
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(FAKETIME_LIBRARY));
    environment.insert(QStringLiteral("FAKETIME"), QStringLiteral("@2024-01-06 21:00:00"));
    environment.insert(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
    // In a sanitizer build the preloaded library comes before the sanitizer runtime.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0"));
    for (const QString& setting : extraEnvironment) {
        environment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    }
    quillan.setProcessEnvironment(environment);
    quillan.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    quillan.start(QStringLiteral(QUILLAN_BINARY), {});
    ASSERT_TRUE(quillan.waitForStarted(10000));
}

// One short run of the real program: the first reservation starts and ends and drives the
// simulated unit; while the second one's macro shows a warning box, SIGTERM arrives. The
// program must end at once, its macro interrupted, everything saved.
TEST(QuillanProcessTest, RunsReservationsAndStopsCleanlyOnSigtermBehindAMessageBox)
{
    test::TempDataFolder home;
    WriteData(home);
    const QString unitLog = home.filePath(QStringLiteral("unit.log"));
    QProcess quillan;
    StartQuillan(quillan, home,
                 {QStringLiteral("QUILLAN_SIMULATED_UNIT=1"), QStringLiteral("QUILLAN_SIMULATED_UNIT_LOG=") + unitLog});

    const bool boxShown = WaitForLogText(home, QStringLiteral("設定エラー"), 30);
    quillan.terminate();
    ASSERT_TRUE(quillan.waitForFinished(10000)) << "SIGTERM did not end the program";
    EXPECT_EQ(quillan.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(quillan.exitCode(), 0);
    ASSERT_TRUE(boxShown) << "the warning box never came";

    // The second reservation's macro was interrupted: no line of its own, and never a line
    // written as if the window were hidden.
    const QStringList history = DecodeSjis(home.read(QStringLiteral("RIREKI.DAT"))).split(QStringLiteral("\r\n"));
    ASSERT_GE(history.size(), 1000);
    const QRegularExpression ended(QStringLiteral("^\"終了 24-01-06 土 21:00:(0[7-9]|1[01])  8  夜のニュース\"$"));
    const QRegularExpression started(QStringLiteral("^\"開始 24-01-06 土 21:00:0[5-6]  8  夜のニュース\"$"));
    EXPECT_TRUE(ended.match(history[0]).hasMatch()) << history[0].toStdString();
    EXPECT_TRUE(started.match(history[1]).hasMatch()) << history[1].toStdString();
    EXPECT_EQ(history[2], QStringLiteral("\"\""));

    // One run of the first was counted and its next occurrence saved; the second is not running.
    const QStringList first = DecodeSjis(home.read(QStringLiteral("PGM0.DAT"))).split(QStringLiteral("\r\n"));
    ASSERT_GE(first.size(), 5);
    EXPECT_EQ(first[0], QStringLiteral("20240107210005,20240107210007,0,8,1,1,1,1,1,1,1,1,\"夜のニュース\""));
    EXPECT_EQ(first[4], QStringLiteral("0"));
    const QStringList second = DecodeSjis(home.read(QStringLiteral("PGM1.DAT"))).split(QStringLiteral("\r\n"));
    EXPECT_EQ(second[0], QStringLiteral("20240106210012,20240106210040,0,1,2,1,1,1,1,1,1,1,\"映画\""));
    EXPECT_TRUE(home.exists(QStringLiteral("Wind_Sta.DAT")));

    // Each macro run begins with the initialisation block; the first reservation's start macro
    // sends channel 8's learned signal, its end macro the VTR preset's power key. The second
    // one's macro stopped before its second step.
    EXPECT_EQ(QString::fromLatin1(home.read(QStringLiteral("unit.log"))).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("learned 4 0C 00 40 00"), QStringLiteral("learned 5 21 22 00 40 00"),
                           QStringLiteral("learned 4 0C 00 40 00"), QStringLiteral("preset 72 16"),
                           QStringLiteral("learned 4 0C 00 40 00")}));
}

} // namespace
} // namespace quillan
