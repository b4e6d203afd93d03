/*
 * Drives Scheduler::tick against a fake clock and checks which start and end macros run, in what
 * order, and what the host is told around them. Rig wires a Schedule, FakeClock, RecordingHost,
 * RecordingRunner, FakeMail and HistoryLog into one Scheduler; tests place reservations with put,
 * set the clock and tick. The shared log interleaves timer, save and list-change calls with the
 * macro runs, so a test can compare the whole sequence of a pass. Each startTimers marks a
 * completed pass. Other tests cover the mail sending and polling that ticks also drive, failing
 * macros, and a wall clock that steps back.
 */
#include "scheduler/scheduler.h"

#include "scheduler/history_log.h"
#include "scheduler/macro_runner.h"
#include "scheduler/next_occurrence.h"
#include "scheduler/scheduler_host.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace quillan {
namespace {

using Log = std::vector<std::string>;

// Wraps a YYYYMMDDhhmmss integer as a TimeCode.
TimeCode At(std::int64_t value)
{
    return TimeCode{value};
}

// Appends each callback's name to the shared log; each startTimers also counts one pass.
class RecordingHost final : public SchedulerHost
{
public:
    explicit RecordingHost(Log& log) : m_log(log) {}

    void stopTimers() override { m_log.push_back("stopTimers"); }
    void startTimers() override
    {
        m_log.push_back("startTimers");
        ++passes;
    }
    void saveHistory() override { m_log.push_back("saveHistory"); }
    void saveSchedule() override { m_log.push_back("saveSchedule"); }
    void reservationListChanged() override { m_log.push_back("listChanged"); }

    // Tests read this as the number of passes that got as far as restarting the timers.
    int passes = 0;

private:
    Log& m_log;
};

// Records which reservation each macro ran for and lets the clock run on while it "works".
class RecordingRunner final : public MacroRunner
{
public:
    RecordingRunner(Schedule& schedule, test::FakeClock& clock, Log& log)
        : m_schedule(schedule), m_clock(clock), m_log(log)
    {}

    // Checks the request against the current system, slot and kind that the scheduler set on the
    // schedule. It logs the run as "start s/n" or "end s/n", moves the fake clock on by
    // macroSeconds, and returns the outcome planned for that run, or Done.
    MacroOutcome run(const MacroRequest& request) override
    {
        // The executor reads the reservation from the schedule: it must say the same.
        EXPECT_EQ(request.system, m_schedule.currentSystem);
        EXPECT_EQ(request.slot, m_schedule.currentReservation);
        EXPECT_EQ(request.kind, m_schedule.currentMacroKind);
        const bool start = request.kind == MacroKind::Start;
        const std::string run =
            (start ? "start " : "end ") + std::to_string(request.system) + "/" + std::to_string(request.slot);
        m_log.push_back(run);
        runs.push_back(run);
        m_clock.advanceSeconds(macroSeconds);
        if (refreshesNow) {
            m_schedule.now = m_clock.now();
        }
        const auto planned = outcomes.find(run);
        return planned == outcomes.end() ? MacroOutcome::Done : planned->second;
    }

    std::vector<std::string> runs;
    std::map<std::string, MacroOutcome> outcomes; // by run, Done when not named
    int macroSeconds = 0;
    bool refreshesNow = false; // as a macro that reads the shared time for its own use

private:
    Schedule& m_schedule;
    test::FakeClock& m_clock;
    Log& m_log;
};

// Test mail whose send and poll log events labelled with the current tickNumber, call an optional
// hook during the work, and give fixed answers to the poll checks.
class FakeMail final : public ScheduledMail
{
public:
    bool sendPendingMail() override
    {
        events.push_back("send " + std::to_string(tickNumber));
        if (duringSend) {
            duringSend();
        }
        // A false return means mail is still pending; PollWaitsForAllowedTimeAndForPendingMail
        // shows that this keeps the poll back.
        return nothingPending;
    }
    bool pollEnabled() const override { return enabled; }
    int pollIntervalSeconds() const override { return interval; }
    bool pollAllowedNow() const override { return allowed; }
    void pollMailbox() override
    {
        events.push_back("poll " + std::to_string(tickNumber));
        if (duringPoll) {
            duringPoll();
        }
    }

    std::vector<std::string> events;
    int tickNumber = 0;
    bool enabled = false;
    int interval = 5;
    bool allowed = true;
    bool nothingPending = true;
    std::function<void()> duringSend;
    std::function<void()> duringPoll;
};

// A schedule with a fake clock, a recording host and runner, and the scheduler driving them.
struct Rig
{
    // Takes the highest system and slot indices and the clock's starting moment.
    Rig(int systemMax, int reservationMax, std::int64_t start) : schedule(systemMax, reservationMax), clock(At(start))
    {}

    // Every weekday, remaining 5, channel 3.
    Reservation& put(int system, int slot, std::int64_t start, int endTimeOfDay, int running = 0)
    {
        // endTimeOfDay is an hhmmss value joined to the start's date. NormalizeEnd runs first, so
        // ComputeFireTimes works from the settled end and from the system's flying and overrun
        // seconds as set at this point.
        Reservation& r = schedule.at(system, slot);
        r.startTime = At(start);
        r.endTime = TimeCode::compose(r.startTime.date(), endTimeOfDay);
        r.weekdays.fill(1);
        r.remaining = 5;
        r.running = static_cast<std::int16_t>(running);
        r.channel = 3;
        r.comment = QStringLiteral("ニュース");
        NormalizeEnd(schedule, system, slot);
        ComputeFireTimes(schedule, system, slot);
        // A running one has been started with these times.
        r.startedFireStart = running == 1 ? r.fireStart : TimeCode{};
        return r;
    }

    void tickAt(std::int64_t time)
    {
        // One tick at an exact moment; a repeated tick in the same second runs no new pass.
        clock.set(At(time));
        scheduler.tick();
    }

    // Tick n comes n seconds after 20:00:00.
    void tickNumber(int n)
    {
        mail.tickNumber = n;
        // The number also labels the mail events, so "send 61" is a send at 20:01:01 on Saturday
        // 2024-01-06.
        clock.set(AddSeconds(At(20240106200000), n));
        scheduler.tick();
    }

    // Members are built in this order; the scheduler comes last because it holds references to the
    // schedule, clock, runner, host, history and mail above it.
    Schedule schedule;
    test::FakeClock clock;
    Log log;
    RecordingHost host{log};
    RecordingRunner runner{schedule, clock, log};
    FakeMail mail;
    HistoryLog history{schedule};
    Scheduler scheduler{schedule, clock, runner, host, history, &mail};
};

class SchedulerTest : public testing::Test, public Rig
{
protected:
    // Highest indices 2 and 4: systems 0 to 2 with slots 1 to 4, starting at Saturday 2024-01-06
    // 20:00:00.
    SchedulerTest() : Rig(2, 4, 20240106200000) {}
};

TEST_F(SchedulerTest, StartsAtFireStartThenEndsAtFireEnd)
{
    // With 10 flying seconds and 5 overrun seconds, a 21:00 to 22:00 reservation fires at 20:59:50
    // and ends at 22:00:05.
    schedule.system(0).flyingSeconds = 10;
    schedule.system(0).overrunSeconds = 5;
    put(0, 1, 20240106210000, 220000);

    // One second before fireStart, nothing runs.
    tickAt(20240106205949);
    EXPECT_TRUE(runner.runs.empty());
    log.clear();
    tickAt(20240106205950);
    // The schedule is saved before the history.
    EXPECT_EQ(log, (Log{"stopTimers", "stopTimers", "start 0/1", "listChanged", "saveSchedule", "saveHistory",
                        "startTimers"}));
    // History lines are newest first and carry the pass's time, 20:59:50 here.
    EXPECT_EQ(schedule.at(0, 1).running, 1);
    EXPECT_EQ(schedule.historyLines[0], QStringLiteral("開始 24-01-06 土 20:59:50  3  ニュース"));

    tickAt(20240106220004);
    EXPECT_EQ(runner.runs.size(), 1u);
    log.clear();
    tickAt(20240106220005);
    // The ended occurrence is saved as it was; the move to the next day follows the save.
    EXPECT_EQ(log, (Log{"stopTimers", "stopTimers", "end 0/1", "listChanged", "saveSchedule", "saveHistory",
                        "listChanged", "startTimers"}));
    const Reservation& r = schedule.at(0, 1);
    EXPECT_EQ(r.running, 0);
    // The end uses up one of the count, 5 to 4, and the next occurrence keeps the same 10-second
    // lead.
    EXPECT_EQ(r.remaining, 4);
    EXPECT_EQ(r.startTime.value, 20240107210000);
    EXPECT_EQ(r.fireStart.value, 20240107205950);
    EXPECT_EQ(schedule.historyLines[0], QStringLiteral("終了 24-01-06 土 22:00:05  3  ニュース"));
    EXPECT_EQ(schedule.historyLines[1], QStringLiteral("開始 24-01-06 土 20:59:50  3  ニュース"));
}

TEST_F(SchedulerTest, SeveralTicksInOneSecondMakeOnePass)
{
    // Four ticks in the same second make one pass, so startTimers is called once.
    for (int n = 0; n < 4; ++n) {
        tickAt(20240106200000);
    }
    EXPECT_EQ(host.passes, 1);
    tickAt(20240106200001);
    tickAt(20240106200001);
    EXPECT_EQ(host.passes, 2);
}

TEST_F(SchedulerTest, RemainingCountAfterTheEnd)
{
    struct Case
    {
        std::int16_t before;
        std::int16_t after;
    };
    // A count of 100 stays as it is, every other count loses one, and a count above 100 ends at 0.
    const Case cases[] = {{5, 4}, {100, 100}, {99, 98}, {1, 0}, {150, 0}};
    for (const Case& c : cases) {
        // One system of three slots, starting a second before the end at 22:00:00 with no overrun
        // set, so the first tick runs a pass with nothing due.
        Rig rig(0, 3, 20240106215959);
        Reservation& ending = rig.put(0, 1, 20240106210000, 220000, 1);
        ending.remaining = c.before;
        ending.comment = QStringLiteral("1");
        // Slot 2 starts on the same system in the second slot 1 ends; as with back-to-back
        // reservations, that start waits for a later pass, so only the end runs here.
        rig.put(0, 2, 20240106220000, 230000).comment = QStringLiteral("2");

        rig.scheduler.tick();
        rig.tickAt(20240106220000);
        ASSERT_EQ(rig.runner.runs, (std::vector<std::string>{"end 0/1"})) << c.before;
        // An emptied slot is compacted away behind the other reservation.
        const Reservation& ended = rig.schedule.at(0, c.after == 0 ? 2 : 1);
        EXPECT_EQ(ended.comment, QStringLiteral("1")) << c.before;
        EXPECT_EQ(ended.remaining, c.after) << c.before;
        EXPECT_EQ(ended.running, 0) << c.before;
    }
}

TEST_F(SchedulerTest, GroupsDecideWhetherAStartWaitsForAnEnd)
{
    struct Case
    {
        std::int16_t mask0;
        std::int16_t mask1;
        std::vector<std::string> runs;
    };
    // System 0's running reservation ends at 21:00:05 and system 1's starts at 21:00:00. When the
    // masks share a bit (3 and 2 share 2), the start is held until the end has run; otherwise it
    // runs at once.
    const Case cases[] = {
        {3, 2, {"end 0/1", "start 1/1"}}, // Ａ+Ｂ and Ｂ share Ｂ
        {1, 2, {"start 1/1", "end 0/1"}},
        {0, 0, {"start 1/1", "end 0/1"}},
    };
    for (const Case& c : cases) {
        Rig rig(1, 2, 20240106210000);
        rig.schedule.system(0).groupMask = c.mask0;
        rig.schedule.system(1).groupMask = c.mask1;
        rig.put(0, 1, 20240106200000, 210005, 1);
        rig.put(1, 1, 20240106210000, 220000);
        // Ticking through 21:00:06 gives a held start a pass after the end.
        for (int second = 0; second <= 6; ++second) {
            rig.tickAt(20240106210000 + second);
        }
        EXPECT_EQ(rig.runner.runs, c.runs) << c.mask0 << "," << c.mask1;
    }
}

TEST_F(SchedulerTest, SimultaneousStartsFollowFireStartThenScanOrder)
{
    // One flying second puts system 2's fireStart at 20:59:59, ahead of the others' 21:00:00, so
    // it goes first although it is scanned last.
    schedule.system(2).flyingSeconds = 1;
    put(0, 1, 20240106210000, 220000);
    put(1, 1, 20240106210000, 220000);
    // Slot 3, with slots 1 and 2 of system 2 empty.
    put(2, 3, 20240106210000, 220000);
    for (int second = 0; second < 4; ++second) {
        tickAt(20240106210000 + second);
    }
    EXPECT_EQ(runner.runs, (std::vector<std::string>{"start 2/3", "start 0/1", "start 1/1"}));
    // The bookkeeping after a start compacts the tables.
    EXPECT_EQ(schedule.at(2, 1).running, 1);
}

TEST_F(SchedulerTest, EarliestCandidatePastItsWindowHoldsBackThePassThenStartsLate)
{
    put(0, 1, 20240106200000, 203000); // not yet moved on
    put(1, 1, 20240106205900, 220000);
    // At 21:00, system 0's 20:00 to 20:30 reservation is the earliest candidate but its window is
    // over; the pass only moves it to Sunday 20:00.
    tickAt(20240106210000);
    EXPECT_TRUE(runner.runs.empty());
    EXPECT_EQ(schedule.at(0, 1).startTime.value, 20240107200000);
    // The next second, system 1's start, due at 20:59:00, runs late.
    tickAt(20240106210001);
    EXPECT_EQ(runner.runs, (std::vector<std::string>{"start 1/1"}));
}

TEST_F(SchedulerTest, RunningReservationThatMustEndGoesFirst)
{
    struct Case
    {
        const char* what;
        std::function<void(Reservation&)> change;
    };
    // Each change makes system 1's reservation one that must end: a count of 0, or a fireStart of
    // 23:00 that no longer matches the startedFireStart that put recorded from 21:00.
    const Case cases[] = {
        {"deleted", [](Reservation& r) { r.remaining = 0; }},
        {"moved into the future", [](Reservation& r) { r.fireStart = At(20240106230000); }},
    };
    for (const Case& c : cases) {
        Rig rig(2, 2, 20240106220000);
        rig.put(0, 1, 20240106210000, 220000, 1);
        c.change(rig.put(1, 1, 20240106210000, 230000, 1));
        // System 2 ends at 21:59:59, a second before system 0's 22:00:00, which sets their order
        // behind system 1.
        rig.put(2, 1, 20240106210000, 215959, 1);
        for (int second = 0; second < 3; ++second) {
            rig.tickAt(20240106220000 + second);
        }
        // Then the others by their fireEnd.
        EXPECT_EQ(rig.runner.runs, (std::vector<std::string>{"end 1/1", "end 2/1", "end 0/1"})) << c.what;
        EXPECT_EQ(rig.schedule.at(1, 1).running, 0) << c.what;
    }
}

TEST_F(SchedulerTest, DeletedRunningReservationStaysEmptyAfterItsEnd)
{
    // A running reservation with a count of 0 ends at 21:30, even though its fireEnd is 22:00.
    put(0, 1, 20240106210000, 220000, 1).remaining = 0;
    put(0, 2, 20240106230000, 233000);
    tickAt(20240106213000);
    EXPECT_EQ(runner.runs, (std::vector<std::string>{"end 0/1"}));
    // Slot 1 is emptied and compacted, so the 23:00 reservation moves up from slot 2.
    EXPECT_EQ(schedule.at(0, 1).startTime.value, 20240106230000);
    EXPECT_TRUE(schedule.at(0, 2).isEmpty());
    EXPECT_EQ(schedule.at(0, 2).running, 0);
}

TEST_F(SchedulerTest, StartAndEndInOneSecondRunInOnePass)
{
    put(0, 1, 20240106200000, 210000, 1);
    put(1, 1, 20240106210000, 220000);
    // On different systems, a start and an end both due at 21:00:00 run in one pass, the start
    // first.
    tickAt(20240106210000);
    EXPECT_EQ(runner.runs, (std::vector<std::string>{"start 1/1", "end 0/1"}));
    EXPECT_EQ(host.passes, 1);
}

TEST_F(SchedulerTest, BackToBackReservationsOfOneSystemStartAfterTheEnd)
{
    put(0, 1, 20240106200000, 210000, 1);
    put(0, 2, 20240106210000, 220000);
    // On one system, the end runs alone; slot 2's start waits for the pass at 21:00:01.
    tickAt(20240106210000);
    EXPECT_EQ(runner.runs, (std::vector<std::string>{"end 0/1"}));
    tickAt(20240106210001);
    EXPECT_EQ(runner.runs, (std::vector<std::string>{"end 0/1", "start 0/2"}));
}

TEST_F(SchedulerTest, ReservationSavedRunningEndsAtTheFirstPass)
{
    // Saved as running from Friday 21:00 to 22:00; at Saturday noon it ends in the first pass,
    // counting 5 to 4, and moves to Saturday 21:00.
    put(0, 1, 20240105210000, 220000, 1);
    tickAt(20240106120000);
    EXPECT_EQ(runner.runs, (std::vector<std::string>{"end 0/1"}));
    EXPECT_EQ(schedule.at(0, 1).remaining, 4);
    EXPECT_EQ(schedule.at(0, 1).startTime.value, 20240106210000);
}

TEST_F(SchedulerTest, ReservationsMissedWhileOffMoveOnUncounted)
{
    // Wednesday's 21:00 occurrence was missed; at Saturday 21:30 there is no macro, only a list
    // change.
    put(0, 1, 20240103210000, 220000);
    tickAt(20240106213000);
    EXPECT_TRUE(runner.runs.empty());
    EXPECT_EQ(log, (Log{"stopTimers", "listChanged", "startTimers"}));
    // Today's window is still open, so it starts late in the next pass.
    EXPECT_EQ(schedule.at(0, 1).startTime.value, 20240106210000);
    EXPECT_EQ(schedule.at(0, 1).remaining, 5);
}

TEST_F(SchedulerTest, PassKeepsItsSecondThroughALongStartMacro)
{
    // Each macro moves the fake clock on 40 s and writes that time into schedule.now.
    runner.macroSeconds = 40;
    runner.refreshesNow = true;
    put(0, 1, 20240106210000, 220000);
    put(1, 1, 20240106200000, 210020, 1);
    tickAt(20240106210000);
    EXPECT_EQ(runner.runs, (std::vector<std::string>{"start 0/1"}));
    // The pass puts now back to its own second, 21:00:00, although the clock reads 21:00:40.
    EXPECT_EQ(schedule.now.value, 20240106210000);
    EXPECT_EQ(schedule.historyLines[0], QStringLiteral("開始 24-01-06 土 21:00     3  ニュース"));
    // This tick at 21:00:40 runs system 1's end, due at 21:00:20, and stamps the history with
    // 21:00:40.
    scheduler.tick();
    EXPECT_EQ(runner.runs, (std::vector<std::string>{"start 0/1", "end 1/1"}));
    EXPECT_EQ(schedule.historyLines[0], QStringLiteral("終了 24-01-06 土 21:00:40  3  ニュース"));
}

TEST_F(SchedulerTest, PendingMailIsSentEvery61Seconds)
{
    // With polling off, 130 ticks give sends at ticks 61 and 122.
    for (int n = 1; n <= 130; ++n) {
        tickNumber(n);
    }
    EXPECT_EQ(mail.events, (std::vector<std::string>{"send 61", "send 122"}));
}

TEST_F(SchedulerTest, PollWaitsWhileAReservationIsAboutToFire)
{
    mail.enabled = true;
    put(0, 1, 20240106200130, 200500); // fires at tick 90, ends at tick 300
    std::vector<std::string> expected;
    // Polls are expected every seven ticks from tick 90 up to tick 173.
    for (int n = 90; n < 180; n += 7) {
        expected.push_back("poll " + std::to_string(n));
    }
    // Within two minutes of the end the poll waits again, until the end has run.
    expected.push_back("poll 300");
    // Tick 180 is two minutes before the end at tick 300, which is where the second wait begins.
    for (int n = 1; n <= 300; ++n) {
        tickNumber(n);
    }
    // Only poll events are compared; the sends at 61, 122, 183 and 244 are dropped.
    std::erase_if(mail.events, [](const std::string& e) { return !e.starts_with("poll"); });
    EXPECT_EQ(mail.events, expected);
}

TEST_F(SchedulerTest, PollWaitsForAllowedTimeAndForPendingMail)
{
    mail.enabled = true;
    mail.interval = 0;
    mail.allowed = false;
    // Ticks 1 to 4 fall outside the allowed time, so nothing is sent or polled.
    for (int n = 1; n <= 4; ++n) {
        tickNumber(n);
    }
    mail.allowed = true;
    // At tick 5 the send reports mail still pending, and no poll follows.
    mail.nothingPending = false;
    tickNumber(5);
    mail.nothingPending = true;
    for (int n = 6; n <= 8; ++n) {
        tickNumber(n);
    }
    // Tick 6 has no events; tick 7 sends and then polls.
    EXPECT_EQ(mail.events, (std::vector<std::string>{"send 5", "send 7", "poll 7"}));
}

TEST_F(SchedulerTest, TicksDuringMailWorkRunNoPass)
{
    // Sends and polls let events through; a timer tick among them finds the scheduler at work.
    struct Case
    {
        const char* what;
        // Pointer to the FakeMail hook member that this case sets.
        std::function<void()> FakeMail::*hook;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"send", &FakeMail::duringSend, {"send 61"}},
        {"poll", &FakeMail::duringPoll, {"send 61", "send 61", "poll 61"}},
    };
    for (const Case& c : cases) {
        Rig rig(1, 2, 20240106200000);
        // Polling is on only for the poll case; the send case relies on the 61-second send.
        rig.mail.enabled = c.hook == &FakeMail::duringPoll;
        rig.mail.interval = 59;
        int passesInside = -1;
        // Both ticks arrive while the scheduler is inside a send or poll, and passesInside records
        // how many passes they completed.
        rig.mail.*(c.hook) = [&rig, &passesInside] {
            const int before = rig.host.passes;
            rig.clock.advanceSeconds(1);
            rig.scheduler.tick();
            rig.clock.advanceSeconds(1);
            rig.scheduler.tick();
            passesInside = rig.host.passes - before;
        };
        for (int n = 1; n <= 61; ++n) {
            rig.tickNumber(n);
        }
        EXPECT_EQ(rig.mail.events, c.events) << c.what;
        EXPECT_EQ(passesInside, 0) << c.what;
        // The second reached during the work gets its pass once the work is over.
        const int passes = rig.host.passes;
        rig.mail.*(c.hook) = nullptr;
        // The clock now reads 20:01:03, a second no pass has covered, so this tick runs one.
        rig.scheduler.tick();
        EXPECT_EQ(rig.host.passes, passes + 1) << c.what;
    }
}

TEST_F(SchedulerTest, MacroThatDidNotFinishStopsThePass)
{
    struct Case
    {
        std::string failing;
        MacroOutcome outcome;
    };
    const Case cases[] = {
        {"start 1/1", MacroOutcome::Interrupted},
        {"start 1/1", MacroOutcome::Fatal},
        {"end 0/1", MacroOutcome::Interrupted},
        {"end 0/1", MacroOutcome::Fatal},
    };
    for (const Case& c : cases) {
        const std::string what = c.failing + (c.outcome == MacroOutcome::Fatal ? " fatal" : " interrupted");
        // A start and an end both due in this second.
        Rig rig(1, 2, 20240106210000);
        rig.put(0, 1, 20240106200000, 210000, 1);
        rig.put(1, 1, 20240106210000, 220000);
        // Only the named run gets the failing outcome; the others return Done.
        rig.runner.outcomes[c.failing] = c.outcome;

        rig.clock.set(At(20240106210000));
        // tick returns the failing outcome rather than Done.
        EXPECT_EQ(rig.scheduler.tick(), c.outcome) << what;

        const bool startFailed = c.failing.starts_with("start");
        const std::vector<std::string> runs =
            startFailed ? std::vector<std::string>{"start 1/1"} : std::vector<std::string>{"start 1/1", "end 0/1"};
        EXPECT_EQ(rig.runner.runs, runs) << what;
        EXPECT_EQ(rig.schedule.at(1, 1).running, startFailed ? 0 : 1) << what;
        EXPECT_EQ(rig.schedule.at(0, 1).running, 1) << what;
        EXPECT_EQ(rig.schedule.at(0, 1).remaining, 5) << what;
        // Only a finished macro leaves a history line and a save; nothing moves on, nothing restarts.
        EXPECT_EQ(rig.schedule.historyLines[0].left(2), startFailed ? QString() : QStringLiteral("開始")) << what;
        EXPECT_TRUE(rig.schedule.historyLines[1].isEmpty()) << what;
        const auto saves = std::count(rig.log.begin(), rig.log.end(), "saveSchedule");
        EXPECT_EQ(saves, startFailed ? 0 : 1) << what;
        EXPECT_EQ(rig.host.passes, 0) << what;
    }
}

TEST_F(SchedulerTest, WallClockSteppingBackDoesNotEndARunningReservation)
{
    struct Case
    {
        const char* what;
        std::int64_t start;
        int endTimeOfDay;
        std::int64_t stepAt;
        std::int64_t stepTo;
    };
    const Case cases[] = {
        {"a correction of 30 s", 20240106210000, 213000, 20240106210010, 20240106205940},
        {"summer time ending", 20241027023000, 33000, 20241027030000, 20241027020000},
    };
    for (const Case& c : cases) {
        Rig rig(0, 2, c.start);
        rig.put(0, 1, c.start, c.endTimeOfDay);
        // The rig starts at the reservation's start, so the first tick starts it.
        rig.scheduler.tick();
        ASSERT_EQ(rig.runner.runs, (std::vector<std::string>{"start 0/1"})) << c.what;
        while (rig.clock.now() < At(c.stepAt)) {
            rig.clock.advanceSeconds(1);
            rig.scheduler.tick();
        }
        // The wall clock steps back: 30 s in the first case, one hour in the second.
        rig.clock.set(At(c.stepTo));
        rig.scheduler.tick();
        // fireEnd is read again after the step, and the loop ticks until one second past it.
        const TimeCode end = rig.schedule.at(0, 1).fireEnd;
        while (rig.clock.now() <= end) {
            rig.clock.advanceSeconds(1);
            rig.scheduler.tick();
        }
        // Over the whole run, one start and one end happen, and the count drops once.
        EXPECT_EQ(rig.runner.runs, (std::vector<std::string>{"start 0/1", "end 0/1"})) << c.what;
        EXPECT_EQ(rig.schedule.at(0, 1).remaining, 4) << c.what;
        EXPECT_EQ(rig.schedule.at(0, 1).running, 0) << c.what;
    }
}

} // namespace
} // namespace quillan
