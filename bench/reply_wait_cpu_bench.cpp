// Processor time spent while a learned signal waits for a reply that never comes: the real
// clock, an event pump that blocks a few milliseconds per round as the program's does, and a
// simulated unit that stays silent. The wait runs its whole budget of five clock seconds.
#include "bench/process_figures.h"
#include "core/clock.h"
#include "core/event_pump.h"
#include "core/prompter.h"
#include "core/schedule.h"
#include "device/tessaro_simulator.h"
#include "device/unit_protocol.h"

#include "scheduler/history_log.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace quillan {
namespace {

class SleepingEventPump final : public EventPump
{
public:
    void processPendingEvents() override { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }
    void sleep(int milliseconds) override { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
};

class SilentPrompter final : public Prompter
{
public:
    void message(const QString&, const QString&, Icon) override {}
    bool ask(const QString&, const QString&) override { return false; }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
    void beep() override {}
};

void BM_LearnedSignalReplyNeverComes(benchmark::State& state)
{
    SystemClock clock;
    SleepingEventPump pump;
    SilentPrompter prompter;
    Schedule schedule(1, 4);
    TessaroSimulator unit;
    unit.open(1);
    unit.setDtr(true); // as start-up opens the port
    HistoryLog history(schedule);
    UnitLink link(unit, clock, pump, prompter, history);
    link.setUnitInUse(true);
    for (const UnitStep& step : ArmingSequence(ArmMode::Transmit)) {
        link.runStep(step);
    }
    const QByteArray signal = QByteArrayLiteral("\x12\x34\x56\x00\x40\x00");

    double processor = 0;
    double wall = 0;
    for (auto _ : state) {
        unit.scriptReplies(1, {});
        const double processorBefore = bench::ProcessorSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(link.SendLearnedSignal(signal));
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
        processor += bench::ProcessorSeconds() - processorBefore;
    }
    state.counters["wait_s"] = wall / static_cast<double>(state.iterations());
    state.counters["cpu_percent_of_one_core"] = 100.0 * processor / wall;
}
BENCHMARK(BM_LearnedSignalReplyNeverComes)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
} // namespace quillan
