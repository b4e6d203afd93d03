// LoadSchedule of the largest tables, 99 systems of 99 reservations, after the program was
// off for ten years: every reservation is caught up from its stored date to today.
#include "core/clock.h"
#include "core/data_folder.h"
#include "core/schedule.h"
#include "core/schedule_files.h"
#include "scheduler/schedule_loader.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>

namespace quillan {
namespace {

// Systems run from 0 to this value inclusive, 99 in all; slots from 1 to kReservationMax.
constexpr int kSystemMax = 98;
constexpr int kReservationMax = 99;
// Ten years after kTenYearsBefore, so every stored date is that far behind the clock.
constexpr TimeCode kNow{20340110200000};
constexpr DateCode kTenYearsBefore{20240110};

// Each iteration sees the same now, so each load catches up the same ten years.
class FixedClock final : public Clock
{
public:
    TimeCode now() const override { return kNow; }
    std::int64_t monotonicMs() const override { return 0; }
};

constexpr std::array<std::array<std::int16_t, 7>, 4> kWeekdayPatterns{{
    {1, 1, 1, 1, 1, 1, 1}, // every day
    {0, 1, 1, 1, 1, 1, 0}, // Monday to Friday
    {1, 0, 0, 0, 0, 0, 1}, // weekends
    {0, 0, 0, 1, 0, 0, 0}, // Wednesdays
}};

// Writes the reservation, flying and overrun files of the full tables once.
void WriteFullTables(DataFolder& folder)
{
    Schedule schedule(kSystemMax, kReservationMax);
    for (int system = 0; system <= kSystemMax; ++system) {
        // Flying seconds cycle through 0, 30, 60 and 90 across systems; overrun through 0, 60 and
        // 120.
        schedule.system(system).flyingSeconds = static_cast<std::int16_t>(system % 4 * 30);
        schedule.system(system).overrunSeconds = static_cast<std::int16_t>(system % 3 * 60);
        for (int slot = 1; slot <= kReservationMax; ++slot) {
            Reservation& r = schedule.at(system, slot);
            // A minute of the day spread over all slots: system 1, slot 1 gives 100 × 7 = 700,
            // which becomes 114000, 11:40.
            const int minute = (system * kReservationMax + slot) * 7 % 1440;
            // The date is shifted by slot % 7 days, so starts fall on every weekday.
            r.startTime =
                TimeCode::compose(AddDays(kTenYearsBefore, slot % 7), minute / 60 * 10000 + minute % 60 * 100);
            // Lengths of 30, 60, 90, 120 or 150 minutes.
            r.endTime = AddMinutes(r.startTime, 30 + slot % 5 * 30);
            r.weekdays = kWeekdayPatterns[static_cast<std::size_t>(slot % 4)];
            // Every third slot is endless; the rest count 1 + slot % 99, so slot 1 has 2 left.
            r.remaining = static_cast<std::int16_t>(slot % 3 == 0 ? kEndlessCount : 1 + slot % 99);
            r.channel = static_cast<std::int16_t>(slot % 12 + 1);
            r.comment = slot % 2 == 0 ? QStringLiteral("番組表 %tomorrow$ の放送\r\n第%1回").arg(slot)
                                      : QStringLiteral("ニュース ～ 天気 ①");
        }
    }
    // Without the files written, the benchmark would time nothing, so it stops at once.
    if (!SaveSchedule(schedule, folder) || !SaveFlyingSeconds(schedule, folder) ||
        !SaveOverrunSeconds(schedule, folder)) {
        std::abort();
    }
}

void BM_LoadScheduleAfterTenYears(benchmark::State& state)
{
    // The tables are written once, outside the timed loop, and only reading is timed.
    QTemporaryDir dir;
    DataFolder folder(dir.path());
    WriteFullTables(folder);
    const FixedClock clock;
    for (auto _ : state) {
        // A fresh schedule each iteration, so every load starts from the stored dates again.
        Schedule schedule(kSystemMax, kReservationMax);
        LoadSchedule(schedule, folder, clock, LoadTableSizes(folder));
        // Keeps the last reservation's result in use, so the load cannot be discarded.
        benchmark::DoNotOptimize(schedule.at(kSystemMax, kReservationMax).fireStart);
    }
}
BENCHMARK(BM_LoadScheduleAfterTenYears)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quillan
