// The program between its start and its end, without any window.
#include "session/session.h"

#include "core/data_folder.h"
#include "core/schedule.h"
#include "core/sjis_codec.h"
#include "scheduler/macro_runner.h"
#include "support/fake_clock.h"
#include "support/scripted_prompter.h"
#include "support/temp_data_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <utility>

#include <sys/resource.h>

namespace quillan {
namespace {

// Runs nothing; answers each macro with what the test planned, and may act meanwhile.
class PlannedRunner final : public MacroRunner
{
public:
    // Counts each call, lets duringRun act in the middle of the run, then returns the planned
    // outcome.
    MacroOutcome run(const MacroRequest& request) override
    {
        ++runs;
        if (duringRun) {
            duringRun(request);
        }
        return outcome;
    }

    int runs = 0;
    MacroOutcome outcome = MacroOutcome::Done;
    std::function<void(const MacroRequest&)> duringRun;
};

// A daily reservation in slot 1 of system 0, two runs left.
void WriteReservation(const test::TempDataFolder& home, const QString& start, const QString& end)
{
    // Writes slot 1 followed by three empty slots and a final line, encoded as code page 932.
    const QString empty = QStringLiteral("0,0,0,0,0,0,0,0,0,0,0,0,\"\"\r\n");
    home.write(QStringLiteral("PGM0.DAT"),
               EncodeSjis(start + u',' + end + QStringLiteral(",0,8,2,1,1,1,1,1,1,1,\"ニュース\"\r\n") + empty + empty +
                          empty + QStringLiteral("0\r\n")));
}

class SessionTest : public testing::Test
{
protected:
    // Sets the fake clock first so the tick sees the new time.
    void tickAt(std::int64_t time)
    {
        clock.set(TimeCode{time});
        session.tick();
    }

    test::TempDataFolder home;
    DataFolder folder{home.path()};
    test::FakeClock clock{TimeCode{20240106205959}};
    test::ScriptedPrompter prompter;
    PlannedRunner runner;
    Session session{folder, clock, prompter};
};

TEST_F(SessionTest, StartsOnAMissingFolderAndSavesEverythingAtShutdown)
{
    // A folder path that does not exist yet.
    DataFolder fresh(home.filePath(QStringLiteral("new/data")));
    Session first(fresh, clock, prompter);
    ASSERT_EQ(first.open(), std::nullopt);
    first.start(runner);
    // With no files, the schedule has systems 0 and 1, and system 1 gets its default name.
    EXPECT_EQ(first.schedule().systemMax(), 1);
    EXPECT_EQ(first.schedule().system(1).systemName, QStringLiteral("システム１"));

    first.shutDown();
    // Shutdown writes one reservation file per system and the history.
    for (const char* name : {"PGM0.DAT", "PGM1.DAT", "RIREKI.DAT"}) {
        EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("new/data/") + QString::fromLatin1(name)))) << name;
    }
    EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(SessionTest, AFolderThatCannotBeUsedIsNamedInItsOwnMessage)
{
    home.write(QStringLiteral("plain-file"), "x");
    struct Case
    {
        QString path;
        QString message;
    };
    // A plain file where the folder should be and a path below that file get different messages.
    const Case cases[] = {
        {home.filePath(QStringLiteral("plain-file")), QStringLiteral("データフォルダーの場所にファイルがあります。")},
        {home.filePath(QStringLiteral("plain-file/below")), QStringLiteral("データフォルダーを作れません。")},
    };
    for (const Case& c : cases) {
        DataFolder unusable(c.path);
        Session other(unusable, clock, prompter);
        const std::optional<QString> problem = other.open();
        ASSERT_TRUE(problem.has_value()) << c.path.toStdString();
        // The message is the first line and the path follows the newline.
        EXPECT_EQ(*problem, c.message + u'\n' + c.path);
    }
}

TEST_F(SessionTest, OnlyALockHeldByARunningCopyRefusesToStart)
{
    ASSERT_EQ(session.open(), std::nullopt);
    Session second(folder, clock, prompter);
    // The first session still holds the folder's lock.
    EXPECT_EQ(second.open(), QStringLiteral("ＺＥＶは既に動いています"));

    // A lock left behind by a copy that died is taken over.
    test::TempDataFolder other;
    // Written by hand with this machine's host name; open must accept it and go on.
    other.write(QStringLiteral("quillan.lock"), "2147483000\nquillan\n" + QSysInfo::machineHostName().toUtf8() + '\n');
    DataFolder otherFolder(other.path());
    Session successor(otherFolder, clock, prompter);
    EXPECT_EQ(successor.open(), std::nullopt);
}

TEST_F(SessionTest, MacroThatDidNotFinishIsNeverSavedAsRunningAndEndsTheProgram)
{
    // Fatal and Interrupted both count as a macro that did not finish.
    for (const MacroOutcome outcome : {MacroOutcome::Fatal, MacroOutcome::Interrupted}) {
        test::TempDataFolder each;
        WriteReservation(each, QStringLiteral("20240106210000"), QStringLiteral("20240106220000"));
        DataFolder eachFolder(each.path());
        test::FakeClock eachClock{TimeCode{20240106205959}};
        Session run(eachFolder, eachClock, prompter);
        PlannedRunner planned;
        planned.outcome = outcome;
        if (outcome == MacroOutcome::Interrupted) {
            // A stop signal comes while the start macro runs.
            planned.duringRun = [&run](const MacroRequest&) { run.requestStop(); };
        }
        ASSERT_EQ(run.open(), std::nullopt);
        run.start(planned);
        // The spy is attached after start, so it counts only what the tick causes.
        QSignalSpy finished(&run, &Session::finished);

        eachClock.set(TimeCode{20240106210000});
        run.tick();
        EXPECT_EQ(planned.runs, 1);
        EXPECT_EQ(finished.count(), 1);
        // The reservation is not marked running even though its start fired.
        EXPECT_EQ(run.schedule().at(0, 1).running, 0);
        // Nothing more runs once the program is on its way out.
        eachClock.set(TimeCode{20240106210001});
        run.tick();
        EXPECT_EQ(planned.runs, 1);

        run.shutDown();
        const QString saved = DecodeSjis(each.read(QStringLiteral("PGM0.DAT")));
        // The saved line keeps its start, end and fields as written, and the history has neither
        // 開始 nor 送信テスト.
        EXPECT_TRUE(saved.startsWith(QStringLiteral("20240106210000,20240106220000,0,8,2,"))) << saved.toStdString();
        const QString history = DecodeSjis(each.read(QStringLiteral("RIREKI.DAT")));
        EXPECT_FALSE(history.contains(QStringLiteral("開始")));
        EXPECT_FALSE(history.contains(QStringLiteral("送信テスト")));
    }
}

TEST_F(SessionTest, UnreadableFileIsNamedAtStartUpAndNeverWrittenOver)
{
    WriteReservation(home, QStringLiteral("20240106210000"), QStringLiteral("20240106220000"));
    // Something that is no file stands where system 1's reservations belong, and a save cut off
    // by a crash left its temporary file.
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("PGM1.DAT")));
    // A leftover temporary file from a cut-off save.
    home.write(QStringLiteral(".quillan-save.abcd1234.PGM0.DAT"), "20240106");

    ASSERT_EQ(session.open(), std::nullopt);
    // open removes the leftover before anything is loaded.
    EXPECT_FALSE(home.exists(QStringLiteral(".quillan-save.abcd1234.PGM0.DAT")));
    session.start(runner);
    // start reports the unreadable entry once, naming it on its own line.
    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_EQ(prompter.prompts()[0].title, QStringLiteral("注意！"));
    EXPECT_TRUE(prompter.prompts()[0].text.contains(QStringLiteral("\nPGM1.DAT\n")))
        << prompter.prompts()[0].text.toStdString();

    session.shutDown();
    // Shutdown leaves the unreadable entry alone yet still saves system 0.
    EXPECT_TRUE(QFileInfo(home.filePath(QStringLiteral("PGM1.DAT"))).isDir());
    EXPECT_TRUE(DecodeSjis(home.read(QStringLiteral("PGM0.DAT"))).contains(QStringLiteral("ニュース")));
}

TEST_F(SessionTest, MailSettingsAreReadAtStartUp)
{
    home.write(QStringLiteral("Mail.DAT"), "\"pop.test\"\r\n\"smtp.test\"\r\n\"taro\"\r\n\"secret\"\r\n"
                                           "\"timer@example.test\"\r\n\"yoyaku\"\r\n\"\"\r\n1\r\n1500\r\n\"22\"\r\n"
                                           "\"06\"\r\n0\r\n");
    ASSERT_EQ(session.open(), std::nullopt);
    // open alone leaves the mail settings empty; start reads Mail.DAT.
    EXPECT_TRUE(session.mailSettings().pop3Server.isEmpty());
    session.start(runner);
    EXPECT_EQ(session.mailSettings().pop3Server, QStringLiteral("pop.test"));
    EXPECT_EQ(session.mailSettings().mailPassword, QStringLiteral("secret"));
    EXPECT_EQ(session.mailSettings().mailEnabled, 1);
    EXPECT_EQ(session.mailSettings().mailIntervalSeconds, 3600);
    EXPECT_EQ(session.mailSettings().checkStartHour, QStringLiteral("22"));
    session.shutDown();
}

TEST_F(SessionTest, StopDuringStartUpWritesNothing)
{
    // A stop while the splash or the unit's windows are open: nothing was loaded, so the empty
    // tables must not replace the files.
    WriteReservation(home, QStringLiteral("20240106210000"), QStringLiteral("20240106220000"));
    const QByteArray before = home.read(QStringLiteral("PGM0.DAT"));
    ASSERT_EQ(session.open(), std::nullopt);
    // The stop comes after open but before start.
    session.requestStop();
    session.shutDown();
    // The file is byte-for-byte unchanged, and no history file is created.
    EXPECT_EQ(home.read(QStringLiteral("PGM0.DAT")), before);
    EXPECT_FALSE(home.exists(QStringLiteral("RIREKI.DAT")));
}

TEST_F(SessionTest, StopWhileIdleFinishesAtOnce)
{
    ASSERT_EQ(session.open(), std::nullopt);
    session.start(runner);
    QSignalSpy stopping(&session, &Session::stopping);
    QSignalSpy finished(&session, &Session::finished);
    session.requestStop();
    // The second request is ignored, so each signal fires once. With no macro running, finished
    // follows at once.
    session.requestStop();
    EXPECT_EQ(stopping.count(), 1);
    EXPECT_EQ(finished.count(), 1);
}

// While it lives, files of this process cannot grow past a few bytes: writes fail as on a full disk.
class FullDisk
{
public:
    // Saves the current limit and the SIGXFSZ handler, then ignores the signal so an oversized
    // write fails with an error instead of ending the process. Only then does it lower the soft
    // limit to 16 bytes.
    FullDisk()
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = m_saved;
        tiny.rlim_cur = 16;
        ::setrlimit(RLIMIT_FSIZE, &tiny);
    }
    // Restores the limit before the handler, so no oversized write can raise the signal once its
    // old handler is back.
    ~FullDisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }
    // Copies are deleted so the saved state is restored exactly once.
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
};

TEST_F(SessionTest, TimerPauseHoldsTheTimersUntilTheLastPauseEnds)
{
    ASSERT_EQ(session.open(), std::nullopt);
    session.start(runner);
    ASSERT_TRUE(session.timersRunning());
    {
        // Each pause stops the timers; they start again only when the last live pause ends.
        Session::TimerPause outer = session.pauseTimers();
        EXPECT_FALSE(session.timersRunning());
        {
            // A dialog opened from a dialog.
            Session::TimerPause inner = session.pauseTimers();
        }
        EXPECT_FALSE(session.timersRunning());
        // The hold passes to moved; both are destroyed at the end of the block, and only then do
        // the timers run again.
        Session::TimerPause moved = std::move(outer);
        EXPECT_FALSE(session.timersRunning());
    }
    EXPECT_TRUE(session.timersRunning());
}

TEST_F(SessionTest, PassUnderAPauseLeavesTheTimersForThePauseToRestart)
{
    WriteReservation(home, QStringLiteral("20240106210000"), QStringLiteral("20240106220000"));
    ASSERT_EQ(session.open(), std::nullopt);
    session.start(runner);
    {
        Session::TimerPause pause = session.pauseTimers();
        // A tick under the pause still runs the due macro but leaves the timers stopped.
        tickAt(20240106210000);
        EXPECT_EQ(runner.runs, 1);
        EXPECT_FALSE(session.timersRunning());
    }
    EXPECT_TRUE(session.timersRunning());
}

TEST_F(SessionTest, PauseBeforeStartLeavesTheTimersOff)
{
    // The start-up windows come before the timers ever ran; closing them must not start a
    // scheduler that has nothing loaded.
    ASSERT_EQ(session.open(), std::nullopt);
    {
        Session::TimerPause pause = session.pauseTimers();
    }
    // A pause ending before start must not start the timers.
    EXPECT_FALSE(session.timersRunning());
    session.start(runner);
    EXPECT_TRUE(session.timersRunning());
}

TEST_F(SessionTest, PauseEndingAfterTheStopStartsNothing)
{
    ASSERT_EQ(session.open(), std::nullopt);
    session.start(runner);
    {
        Session::TimerPause pause = session.pauseTimers();
        session.requestStop();
    }
    // After a stop, the end of a pause restarts nothing.
    EXPECT_FALSE(session.timersRunning());
}

TEST_F(SessionTest, FailedSaveIsShownOnceUntilASaveSucceeds)
{
    // The end is one second after the start, so two ticks give a start and an end, each followed
    // by a save.
    WriteReservation(home, QStringLiteral("20240106210000"), QStringLiteral("20240106210001"));
    ASSERT_EQ(session.open(), std::nullopt);
    session.start(runner);
    const auto shown = [this] {
        QStringList texts;
        for (const test::ScriptedPrompter::Prompt& prompt : prompter.prompts()) {
            EXPECT_EQ(prompt.title, QStringLiteral("注意！"));
            EXPECT_TRUE(prompt.text.contains(home.path())) << prompt.text.toStdString();
            // The first line of each prompt is the message; the data folder path appears in the
            // text.
            texts.append(prompt.text.section(u'\n', 0, 0));
        }
        return texts;
    };
    const QStringList bothFailed{QStringLiteral("予約を保存できませんでした。"),
                                 QStringLiteral("履歴を保存できませんでした。")};
    {
        // Both saves fail on the full disk at each tick, yet each message is shown only once.
        const FullDisk full;
        tickAt(20240106210000); // start, saved
        tickAt(20240106210001); // end, saved
    }
    ASSERT_EQ(runner.runs, 2);
    EXPECT_EQ(shown(), bothFailed);

    // The next day's start saves successfully and resets the once-only state without a new prompt.
    tickAt(20240107210000); // the next day's start saves again, and succeeds
    ASSERT_EQ(runner.runs, 3);
    EXPECT_EQ(shown(), bothFailed);
    EXPECT_TRUE(DecodeSjis(home.read(QStringLiteral("RIREKI.DAT"))).contains(QStringLiteral("開始 24-01-07")));
    {
        const FullDisk full;
        // With the state reset, a new failure is shown again.
        tickAt(20240107210001);
    }
    ASSERT_EQ(runner.runs, 4);
    EXPECT_EQ(shown(), bothFailed + bothFailed);
}

} // namespace
} // namespace quillan
