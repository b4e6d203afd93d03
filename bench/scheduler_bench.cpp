// One scheduler pass over the largest tables: 99 systems of 99 reservations, every system in
// one group, so each candidate's busy test spans all systems.
#include "core/clock.h"
#include "core/schedule.h"
#include "scheduler/history_log.h"
#include "scheduler/next_occurrence.h"
#include "scheduler/scheduler.h"
#include "support/idle_macro_runner.h"
#include "support/idle_scheduler_host.h"

#include <benchmark/benchmark.h>

namespace quillan {
namespace {

constexpr int kSystemMax = 98;
constexpr int kReservationMax = 99;
constexpr TimeCode kNow{20240106120000};

class FixedClock final : public Clock
{
public:
    TimeCode now() const override { return kNow; }
    std::int64_t monotonicMs() const override { return 0; }
};

// Every slot filled with a daily reservation from tomorrow on, at staggered times, so that
// no pass starts or ends anything unless the caller arranges it.
Schedule FullSchedule()
{
    Schedule schedule(kSystemMax, kReservationMax);
    schedule.now = kNow;
    for (int system = 0; system <= kSystemMax; ++system) {
        schedule.system(system).groupMask = 1;
        schedule.system(system).flyingSeconds = 30;
        schedule.system(system).overrunSeconds = 30;
        for (int slot = 1; slot <= kReservationMax; ++slot) {
            Reservation& r = schedule.at(system, slot);
            const int minute = (system * kReservationMax + slot) % 1440;
            r.startTime = TimeCode::compose(DateCode{20240107}, minute / 60 * 10000 + minute % 60 * 100);
            r.endTime = AddMinutes(r.startTime, 30);
            r.weekdays.fill(1);
            r.remaining = static_cast<std::int16_t>(slot % 3 == 0 ? kEndlessCount : 1 + slot % 99);
            r.channel = static_cast<std::int16_t>(slot);
            r.comment = QStringLiteral("番組 %1").arg(slot);
        }
    }
    NormalizeAllEnds(schedule);
    ComputeAllFireTimes(schedule);
    return schedule;
}

// Runs `SchedulerStep` on a copy of the prepared tables each time, so a pass that changes
// them measures the same work on every iteration.
void RunPasses(benchmark::State& state, const Schedule& prepared, bool resetEachPass)
{
    Schedule schedule = prepared;
    FixedClock clock;
    test::IdleMacroRunner runner;
    test::IdleSchedulerHost host;
    HistoryLog history(schedule);
    Scheduler scheduler(schedule, clock, runner, host, history, nullptr);
    for (auto _ : state) {
        if (resetEachPass) {
            state.PauseTiming();
            schedule = prepared;
            state.ResumeTiming();
        }
        scheduler.SchedulerStep();
        benchmark::DoNotOptimize(schedule.at(0, 1).remaining);
    }
}

// Nothing running: the start step weighs every slot, none is due yet.
void BM_PassAllWaiting(benchmark::State& state)
{
    RunPasses(state, FullSchedule(), false);
}
BENCHMARK(BM_PassAllWaiting)->Unit(benchmark::kMicrosecond);

// The last reservation of the last system runs: every system is busy through the group and the
// end step scans to the end of the tables.
void BM_PassOneRunning(benchmark::State& state)
{
    Schedule prepared = FullSchedule();
    Reservation& running = prepared.at(kSystemMax, kReservationMax);
    running.startTime = TimeCode{20240106113000};
    running.endTime = TimeCode{20240106130000};
    running.running = 1;
    ComputeFireTimes(prepared, kSystemMax, kReservationMax);
    RunPasses(state, prepared, false);
}
BENCHMARK(BM_PassOneRunning)->Unit(benchmark::kMicrosecond);

// A pass that ends a reservation: the end macro, the history line, compaction of all tables
// and the catch-up that moves the ended reservation on.
void BM_PassEndingOne(benchmark::State& state)
{
    Schedule prepared = FullSchedule();
    Reservation& ending = prepared.at(kSystemMax / 2, kReservationMax / 2);
    ending.startTime = TimeCode{20240106110000};
    ending.endTime = TimeCode{20240106115930};
    ending.running = 1;
    ComputeFireTimes(prepared, kSystemMax / 2, kReservationMax / 2);
    RunPasses(state, prepared, true);
}
BENCHMARK(BM_PassEndingOne)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quillan
