// Processor time the recorder link spends while it waits: for an "Open" from a program that
// never comes up (the link keeps trying to connect for sixty clock seconds), and for the answer
// to a command that a connected program never gives (51 looks, 100 ms apart). The real clock
// and the program's own event pump, which blocks while nothing is pending.
#include "bench/process_figures.h"
#include "core/clock.h"
#include "core/qt_event_pump.h"
#include "core/schedule.h"
#include "recording/process_launcher.h"
#include "recording/recorder_link.h"
#include "recording/recorder_wire_socket.h"
#include "recording/recording_settings.h"
#include "scheduler/history_log.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace quillan {
namespace {

class NoLaunch final : public ProcessLauncher
{
public:
    bool startDetached(const QString&, const QStringList&, const QString&) override { return true; }
};

// Runs start() once per iteration and reports the wait and the processor's share of it.
void MeasureStarts(benchmark::State& state, const QString& serverName)
{
    SystemClock clock;
    QtEventPump pump;
    Schedule schedule(0, 2);
    HistoryLog history(schedule);
    RecordingSettings settings;
    NoLaunch launcher;
    RecorderLink link(launcher, clock, pump, history, settings, QCoreApplication::applicationDirPath(), serverName);
    double processor = 0;
    double wall = 0;
    for (auto _ : state) {
        const double processorBefore = bench::ProcessorSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(link.start(44100, 2, 16, [] { return QStringLiteral("/nowhere/x.WAV"); }));
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
        processor += bench::ProcessorSeconds() - processorBefore;
    }
    state.counters["wait_s"] = wall / static_cast<double>(state.iterations());
    state.counters["cpu_percent_of_one_core"] = 100.0 * processor / wall;
}

void BM_OpenNeverComes(benchmark::State& state)
{
    bench::Application();
    QTemporaryDir folder;
    MeasureStarts(state, folder.filePath(QStringLiteral("nobody-listens")));
}
BENCHMARK(BM_OpenNeverComes)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_AnswerNeverComes(benchmark::State& state)
{
    bench::Application();
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("silent"));
    // Greets with "Open", then says nothing more.
    QLocalServer server;
    std::unique_ptr<RecorderWireSocket> client;
    QObject::connect(&server, &QLocalServer::newConnection, &server, [&] {
        client = std::make_unique<RecorderWireSocket>(server.nextPendingConnection());
        client->send(QStringLiteral("Open"));
    });
    server.listen(name);
    MeasureStarts(state, name);
}
BENCHMARK(BM_AnswerNeverComes)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
} // namespace quillan
