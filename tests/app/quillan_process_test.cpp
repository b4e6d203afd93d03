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
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

namespace quillan {
namespace {

QByteArray CrLfLines(const QStringList& lines)
{
    return EncodeSjis(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

bool WaitForText(const test::TempDataFolder& folder, const QString& file, const QString& text, int seconds)
{
    QDeadlineTimer deadline(seconds * 1000);
    while (!deadline.hasExpired()) {
        if (DecodeSjis(folder.read(file)).contains(text)) {
            return true;
        }
        QThread::msleep(100);
    }
    return false;
}

// A daily reservation with two runs left, 21:00:08 to 21:00:10 on channel 8, in slot 1 of system 0.
void WriteReservation(const test::TempDataFolder& home)
{
    home.write(
        QStringLiteral("PGM0.DAT"),
        CrLfLines({QStringLiteral("20240106210008,20240106210010,0,8,2,1,1,1,1,1,1,1,\"夜のニュース\""),
                   QStringLiteral("0,0,0,0,0,0,0,0,0,0,0,0,\"\""), QStringLiteral("0,0,0,0,0,0,0,0,0,0,0,0,\"\""),
                   QStringLiteral("0,0,0,0,0,0,0,0,0,0,0,0,\"\""), QStringLiteral("0")}));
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

// Waits for the end of the reservation, then stops the program with SIGTERM.
void WaitForEndAndStop(QProcess& quillan, const test::TempDataFolder& home)
{
    const bool ended = WaitForText(home, QStringLiteral("RIREKI.DAT"), QStringLiteral("終了"), 30);
    quillan.terminate();
    ASSERT_TRUE(quillan.waitForFinished(15000));
    EXPECT_EQ(quillan.exitStatus(), QProcess::NormalExit);
    ASSERT_TRUE(ended) << "no end line in the history";
}

TEST(QuillanProcessTest, ReservationStartsAndEndsAndIsSavedOnSigterm)
{
    test::TempDataFolder home;
    WriteReservation(home);
    QProcess quillan;
    StartQuillan(quillan, home);
    WaitForEndAndStop(quillan, home);

    const QStringList history = DecodeSjis(home.read(QStringLiteral("RIREKI.DAT"))).split(QStringLiteral("\r\n"));
    ASSERT_GE(history.size(), 1000);
    EXPECT_EQ(history[0], QStringLiteral("\"終了 24-01-06 土 21:00:10  8  夜のニュース\""));
    EXPECT_EQ(history[1], QStringLiteral("\"開始 24-01-06 土 21:00:08  8  夜のニュース\""));
    EXPECT_EQ(history[2], QStringLiteral("\"\""));

    // One run was counted, and the shutdown saved the next occurrence: tomorrow at 21:00:08.
    const QStringList records = DecodeSjis(home.read(QStringLiteral("PGM0.DAT"))).split(QStringLiteral("\r\n"));
    ASSERT_GE(records.size(), 5);
    EXPECT_EQ(records[0], QStringLiteral("20240107210008,20240107210010,0,8,1,1,1,1,1,1,1,1,\"夜のニュース\""));
    EXPECT_EQ(records[4], QStringLiteral("0"));
    EXPECT_TRUE(home.exists(QStringLiteral("Wind_Sta.DAT")));
}

TEST(QuillanProcessTest, SimulatedUnitReceivesTheMacrosSignals)
{
    test::TempDataFolder home;
    WriteReservation(home);
    {
        DataFolder folder(home.path());
        MacroTables macros(1);
        macros.learnedSignals[0].setSignal(8, QByteArray("\x21\x22\x00\x40\x00", 5));
        macros.learnedSignals[0].setSignal(1, QByteArray("\x31\x00\x40\x00", 4));
        macros.macro(0, MacroKind::Start).steps[0] = {300, 100, 300, QStringLiteral("チャンネル")};
        macros.macro(0, MacroKind::End).steps[0] = {72, 40, 300, QStringLiteral("ビデオ電源")};
        ASSERT_TRUE(SaveMacros(macros, folder));
        ASSERT_TRUE(SaveLearnedSignals(macros, folder));
    }
    const QString log = home.filePath(QStringLiteral("unit.log"));
    QProcess quillan;
    StartQuillan(quillan, home,
                 {QStringLiteral("QUILLAN_SIMULATED_UNIT=1"), QStringLiteral("QUILLAN_SIMULATED_UNIT_LOG=") + log});
    WaitForEndAndStop(quillan, home);

    // Each macro run begins with the initialisation block; the start macro sends channel 8's
    // learned signal, the end macro the VTR preset's power key.
    EXPECT_EQ(QString::fromLatin1(home.read(QStringLiteral("unit.log"))).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("learned 4 0C 00 40 00"), QStringLiteral("learned 5 21 22 00 40 00"),
                           QStringLiteral("learned 4 0C 00 40 00"), QStringLiteral("preset 72 16")}));
}

} // namespace
} // namespace quillan
