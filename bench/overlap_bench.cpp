// The overlap check of one reservation against every other at the largest tables: 99 systems of
// 99 reservations, every system in one group, all endless weekly patterns. None of them overlaps
// the checked one, so every pair is walked until its weekly cycle closes, in both phases.
#include "core/schedule.h"
#include "scheduler/next_occurrence.h"
#include "scheduler/overlap_check.h"

#include <benchmark/benchmark.h>

namespace quillan {
namespace {

constexpr int kSystemMax = 98;
constexpr int kReservationMax = 99;
constexpr DateCode kMonday{20240108};

Schedule WeeklySchedule()
{
    Schedule schedule(kSystemMax, kReservationMax);
    schedule.now = TimeCode::compose(DateCode{20240106}, 120000);
    for (int system = 0; system <= kSystemMax; ++system) {
        schedule.system(system).groupMask = 1;
        schedule.system(system).flyingSeconds = 30;
        schedule.system(system).overrunSeconds = 30;
        for (int slot = 1; slot <= kReservationMax; ++slot) {
            Reservation& r = schedule.at(system, slot);
            // The checked reservation runs on Mondays; the others on one or two of the other days.
            const int first = 1 + (system + slot) % 6;
            const int second = 1 + (system * 7 + slot) % 6;
            const DateCode date = AddDays(kMonday, first);
            r.weekdays[static_cast<std::size_t>(WeekdayOf(date) - 1)] = 1;
            r.weekdays[static_cast<std::size_t>(WeekdayOf(AddDays(kMonday, second)) - 1)] = 1;
            r.startTime = TimeCode::compose(date, 200000);
            r.endTime = TimeCode::compose(date, 210000);
            r.remaining = kEndlessCount;
            r.comment = QStringLiteral("番組 %1").arg(slot);
        }
    }
    Reservation& checked = schedule.at(0, 1);
    checked.weekdays.fill(0);
    checked.weekdays[1] = 1;
    checked.startTime = TimeCode::compose(kMonday, 200000);
    checked.endTime = TimeCode::compose(kMonday, 210000);
    ComputeAllFireTimes(schedule);
    return schedule;
}

void BM_CheckOverlapAgainstAllOthers(benchmark::State& state)
{
    const Schedule schedule = WeeklySchedule();
    std::size_t findings = 0;
    for (auto _ : state) {
        findings = CheckOverlap(schedule, 0, 1).size();
        benchmark::DoNotOptimize(findings);
    }
    state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK(BM_CheckOverlapAgainstAllOthers)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quillan
