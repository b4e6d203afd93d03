// How closely a macro's signals keep to the pauses the macro asks for, with the real clock, the
// real event loop and the simulated unit: the next step's signal should go out the step's
// interval less 50 ms after the previous signal was answered.
#include "bench/process_figures.h"
#include "core/clock.h"
#include "core/prompter.h"
#include "core/qt_event_pump.h"
#include "core/schedule.h"
#include "device/macro_executor.h"
#include "device/macro_store.h"
#include "device/tessaro_simulator.h"
#include "device/unit_protocol.h"
#include "device/unit_sequences.h"
#include "support/kept_conversion_choices.h"
#include "support/no_comment_mail.h"

#include "scheduler/history_log.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace quillan {
namespace {

// Answers every question with no and every input with nothing, so no prompt waits for a person.
class SilentPrompter final : public Prompter
{
public:
    void message(const QString&, const QString&, Icon) override {}
    bool ask(const QString&, const QString&) override { return false; }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
    void beep() override {}
};

constexpr int kSteps = 6;

void BM_MacroStepTiming(benchmark::State& state)
{
    bench::Application();
    // The asked pause of each step: 250, 1000 or 3000 ms.
    const int intervalMs = static_cast<int>(state.range(0));
    std::vector<double> errorsMs;
    for (auto _ : state) {
        // One system, system 0, whose reservation 1 is current with one run left, for the macro to
        // run against.
        Schedule schedule(0, 2);
        schedule.at(0, 1).remaining = 1;
        schedule.currentSystem = 0;
        schedule.currentReservation = 1;
        MacroTables macros(0);
        for (int step = 0; step < kSteps; ++step) {
            // Signals 1 to 6, each eight bytes of its own number followed by the end mark.
            macros.learnedSignals[0].setSignal(step + 1, QByteArray(8, static_cast<char>(step + 1)) + kEndMark);
            // Step n sends signal n + 1 and then asks for the interval.
            macros.macro(0, MacroKind::Start).steps[static_cast<std::size_t>(step)] =
                MacroStep{300, static_cast<std::int16_t>(step + 1), intervalMs, {}};
        }
        SystemClock clock;
        QtEventPump pump;
        SilentPrompter prompter;
        TessaroSimulator unit;
        unit.open(1);
        unit.setDtr(true); // as start-up opens the port
        HistoryLog history(schedule);
        UnitLink link(unit, clock, pump, prompter, history);
        link.setUnitInUse(true);
        test::KeptConversionChoices recording;
        test::NoCommentMail mail;
        MacroExecutor executor(schedule, macros, link, prompter, history, recording, mail);

        using Clock = std::chrono::steady_clock;
        // One pair for each tick that sent something: when the tick began and when it returned.
        std::vector<std::pair<Clock::time_point, Clock::time_point>> sends; // began, answered
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        // Stands in for the program's timer: each tick says how long until the next, and no answer
        // ends the loop. Only ticks that grew the unit's transmitted list count as sends.
        QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
            const std::size_t before = unit.transmitted().size();
            const Clock::time_point began = Clock::now();
            const std::optional<int> next = executor.tick();
            if (unit.transmitted().size() != before) {
                sends.emplace_back(began, Clock::now());
            }
            if (next) {
                timer.start(*next);
            } else {
                loop.quit();
            }
        });
        executor.begin();
        // The first tick comes at the executor's own first delay.
        timer.start(MacroExecutor::kFirstTickMs);
        loop.exec();

        // The first send is the initialisation block; the pauses lie between the steps.
        for (std::size_t i = 2; i < sends.size(); ++i) {
            const double gapMs =
                std::chrono::duration<double, std::milli>(sends[i].first - sends[i - 1].second).count();
            // With a 1000 ms interval, a 962 ms gap is 12 ms off the expected 950.
            errorsMs.push_back(std::abs(gapMs - (intervalMs - 50)));
        }
    }
    // Sorted, so the middle element is the median and the last is the worst.
    std::sort(errorsMs.begin(), errorsMs.end());
    if (!errorsMs.empty()) {
        // A run that records all seven sends gives five gaps; three iterations give fifteen, and
        // the median is element 7.
        state.counters["median_error_ms"] = errorsMs[errorsMs.size() / 2];
        state.counters["worst_error_ms"] = errorsMs.back();
    }
}

// Three iterations per interval keep the slowest case, 3000 ms, to a few seconds per run.
BENCHMARK(BM_MacroStepTiming)->Arg(250)->Arg(1000)->Arg(3000)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quillan
