/*
 * Runs start macros through Rs232cRunner on the real event loop and system clock, with a simulated
 * unit on the port. The fixture builds schedule, macro tables, history log, unit link and executor
 * in member order, each from members declared above it. Tests poll the modal run window with
 * timers, then check the bytes the simulator received, the mails counted and the outcome for a
 * completed run, a failing port write, an interrupt between steps and a stop requested before the
 * run starts.
 */
#include "ui/rs232c.h"
#include "ui/rs232c_runner.h"

#include "core/clock.h"
#include "core/comment_mailer.h"
#include "core/qt_event_pump.h"
#include "core/schedule.h"
#include "device/macro_executor.h"
#include "device/macro_store.h"
#include "device/tessaro_simulator.h"
#include "device/unit_protocol.h"
#include "device/unit_sequences.h"
#include "scheduler/history_log.h"
#include "support/kept_conversion_choices.h"
#include "support/scripted_prompter.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace quillan {
namespace {

// Stands in for mailing by counting calls, so tests can check that a comment mail follows only a
// completed run.
class CountingMail final : public CommentMailer
{
public:
    void SendCommentMail(const QString&) override { ++sent; }
    int sent = 0;
};

// The real window, event loop and clock, with the simulated unit on the port.
class Rs232cTest : public testing::Test
{
protected:
    Rs232cTest()
    {
        // The simulator is opened and the link is told the unit is in use before any macro runs.
        unit.open(1);
        link.setUnitInUse(true);
        // Reservation 1 of system 0 becomes current with one run left. Its comment holds a CRLF,
        // and the window is expected to show the comment with that CRLF removed.
        Reservation& r = schedule.at(0, 1);
        r.remaining = 1;
        r.comment = QStringLiteral("ニュース\r\n７時");
        schedule.currentSystem = 0;
        schedule.currentReservation = 1;
        // The tests compare the second transmitted message with exactly these bytes.
        macros.learnedSignals[0].setSignal(1, QByteArray("\x11", 1) + kEndMark);
        // The step names signal 1, learned just above. Its caption is padded with spaces, and the
        // window is expected to show it trimmed.
        macros.macro(0, MacroKind::Start).steps[0] = {300, 1, 100, QStringLiteral("  電源  ")};
    }

    // Always system 0, reservation 1, start macro, matching the state set in the constructor.
    MacroOutcome runStartMacro() { return runner.run({0, 1, MacroKind::Start}); }

    Schedule schedule{0, 2};
    MacroTables macros{0};
    SystemClock clock;
    QtEventPump pump;
    test::ScriptedPrompter prompter;
    TessaroSimulator unit;
    HistoryLog history{schedule};
    // Shares the simulator, clock, pump, prompter and history declared above, so those members
    // must stay before it.
    UnitLink link{unit, clock, pump, prompter, history};
    test::KeptConversionChoices recording;
    CountingMail mail;
    MacroExecutor executor{schedule, macros, link, prompter, history, recording, mail};
    // The runner reads this through a lambda on every check, so a test that reassigns it changes
    // what the runner sees.
    std::function<bool()> stopRequested = [] { return false; };
    Rs232cRunner runner{executor, prompter, [this] { return stopRequested(); }};
};

TEST_F(Rs232cTest, ShowsTheRunAndClosesWhenTheMacroIsDone)
{
    QStringList seen;
    // Look at the window while it runs: it is modal and disabled, and shows the comment on top.
    QTimer watcher;
    // The window exists only while runStartMacro is running, so a timer every 20 ms collects each
    // distinct non-empty label text.
    QObject::connect(&watcher, &QTimer::timeout, [&seen] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QStringLiteral("Rs232c") && widget->isVisible()) {
                EXPECT_FALSE(widget->isEnabled());
                EXPECT_TRUE(widget->isModal());
                for (const char* name : {"LaMsg1", "LaMsg2", "LaMsg3"}) {
                    const QString text = widget->findChild<QLabel*>(QString::fromLatin1(name))->text();
                    if (!text.isEmpty() && !seen.contains(text)) {
                        seen.append(text);
                    }
                }
            }
        }
    });
    watcher.start(20);
    EXPECT_EQ(runStartMacro(), MacroOutcome::Done);
    watcher.stop();

    EXPECT_TRUE(seen.contains(QStringLiteral("ニュース７時")));
    EXPECT_TRUE(seen.contains(QStringLiteral("開始処理中")));
    EXPECT_TRUE(seen.contains(QStringLiteral("電源")));
    // Two messages go out: the wake byte first, then the learned signal.
    ASSERT_EQ(unit.transmitted().size(), 2u);
    EXPECT_EQ(unit.transmitted()[1].bytes, QByteArray("\x11", 1) + kEndMark);
    EXPECT_EQ(mail.sent, 1);
}

TEST_F(Rs232cTest, PortFailureIsShownAndIsFatal)
{
    unit.failWrites(1, 8002); // the wake byte goes out, "r" fails
    EXPECT_EQ(runStartMacro(), MacroOutcome::Fatal);
    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_EQ(prompter.prompts()[0].title, QStringLiteral("エラー発生"));
    // A port error ends in one error prompt whose text begins with the code from failWrites, and
    // in no mail.
    EXPECT_TRUE(prompter.prompts()[0].text.startsWith(QStringLiteral("ERROR CODE = 8002:")));
    EXPECT_EQ(mail.sent, 0);
}

TEST_F(Rs232cTest, InterruptEndsTheMacroAfterTheCurrentStep)
{
    macros.learnedSignals[0].setSignal(2, QByteArray("\x22", 1) + kEndMark);
    macros.macro(0, MacroKind::Start).steps[0].intervalMs = 3000;
    macros.macro(0, MacroKind::Start).steps[1] = {300, 2, 100, QStringLiteral("入力切替")};
    // The stop comes in the pause after the first step's signal went out.
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [this] {
        // The interrupt is requested once two messages have gone out, during the 3000 ms pause
        // after the first step; the second step's signal must never be sent.
        if (unit.transmitted().size() >= 2) {
            runner.interrupt();
        }
    });
    watcher.start(5);

    EXPECT_EQ(runStartMacro(), MacroOutcome::Interrupted);
    watcher.stop();
    ASSERT_EQ(unit.transmitted().size(), 2u);
    EXPECT_EQ(unit.transmitted()[1].bytes, QByteArray("\x11", 1) + kEndMark);
    EXPECT_EQ(mail.sent, 0);
    // An interrupted run writes no history line.
    EXPECT_TRUE(schedule.historyLines[0].isEmpty());
}

TEST_F(Rs232cTest, NoMacroStartsOnceTheProgramIsStopping)
{
    // With a stop already requested, nothing reaches the unit, not even a trace entry.
    stopRequested = [] { return true; };
    EXPECT_EQ(runStartMacro(), MacroOutcome::Interrupted);
    EXPECT_TRUE(unit.transmitted().empty());
    EXPECT_TRUE(unit.trace().isEmpty());
}

} // namespace
} // namespace quillan
