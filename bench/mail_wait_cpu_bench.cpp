// Processor time spent while the mail functions wait five clock seconds between attempts, with
// the real clock and the program's own event pump, which blocks while nothing is pending.
#include "bench/process_figures.h"
#include "core/clock.h"
#include "core/qt_event_pump.h"
#include "mail/wait_seconds.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace quillan {
namespace {

void BM_WaitFiveSeconds(benchmark::State& state)
{
    bench::Application();
    SystemClock clock;
    QtEventPump pump;
    double processor = 0;
    double wall = 0;
    for (auto _ : state) {
        const double processorBefore = bench::ProcessorSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        WaitSeconds(5, clock, pump);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
        processor += bench::ProcessorSeconds() - processorBefore;
    }
    state.counters["wait_s"] = wall / static_cast<double>(state.iterations());
    state.counters["cpu_percent_of_one_core"] = 100.0 * processor / wall;
}
BENCHMARK(BM_WaitFiveSeconds)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
} // namespace quillan
