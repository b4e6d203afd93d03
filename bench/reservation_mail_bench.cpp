// The reservation mail at its worst: a body of a megabyte that the reading has to walk, and an
// accepted-looking mail at the largest tables that overlaps every other reservation, so the
// answer carries an entry for each of them. Each run works on a fresh copy of the tables.
#include "core/clock.h"
#include "core/schedule.h"
#include "mail/reservation_mail.h"

#include <benchmark/benchmark.h>

namespace quillan {
namespace {

constexpr int kSystemMax = 98;
constexpr int kReservationMax = 99;
constexpr TimeCode kNow = TimeCode::fromParts(2024, 1, 10, 12, 0, 0);
constexpr qsizetype kMegabyte = 1024 * 1024;

class FixedClock final : public Clock
{
public:
    TimeCode now() const override { return kNow; }
    std::int64_t monotonicMs() const override { return 0; }
};

// Every system in one group; every slot but the last holds a weekly Friday reservation at the
// hours the mail asks for.
Schedule CrowdedSchedule()
{
    Schedule schedule(kSystemMax, kReservationMax);
    const DateCode friday = DateCode::fromParts(2024, 2, 2);
    for (int system = 0; system <= kSystemMax; ++system) {
        schedule.system(system).groupMask = 1;
        schedule.system(system).systemName = QStringLiteral("系統%1").arg(system);
        for (int slot = 1; slot < kReservationMax; ++slot) {
            Reservation& r = schedule.at(system, slot);
            r.weekdays[5] = 1;
            r.startTime = TimeCode::compose(friday, 210000);
            r.endTime = TimeCode::compose(friday, 220000);
            r.fireStart = r.startTime;
            r.fireEnd = r.endTime;
            r.remaining = kEndlessCount;
            r.comment = QStringLiteral("番組 %1").arg(slot);
        }
    }
    return schedule;
}

void Run(benchmark::State& state, const Schedule& tables, const QString& body)
{
    const FixedClock clock;
    qsizetype answerLength = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Schedule schedule = tables;
        state.ResumeTiming();
        answerLength = ProcessReservationMail(body, schedule, clock, SettleActions{}).size();
        benchmark::DoNotOptimize(answerLength);
    }
    state.counters["answer_chars"] = static_cast<double>(answerLength);
}

void BM_BodyWithoutMarker(benchmark::State& state)
{
    // Nines and CRs everywhere, so the marker search keeps finding beginnings that fail.
    Run(state, Schedule(kSystemMax, kReservationMax), QStringLiteral("9999\r").repeated(kMegabyte / 5));
}
BENCHMARK(BM_BodyWithoutMarker)->Unit(benchmark::kMillisecond);

void BM_MarkerThenOneLongLine(benchmark::State& state)
{
    Run(state, Schedule(kSystemMax, kReservationMax), QStringLiteral("9999\r\n") + QString(kMegabyte, u'1'));
}
BENCHMARK(BM_MarkerThenOneLongLine)->Unit(benchmark::kMillisecond);

void BM_OverlapWithEveryReservation(benchmark::State& state)
{
    Run(state, CrowdedSchedule(),
        QStringLiteral("9999\r\n0\r\n0131\r\n0000010\r\n2100\r\n2230\r\nNews\r\n12\r\n100\r\n"));
}
BENCHMARK(BM_OverlapWithEveryReservation)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quillan
