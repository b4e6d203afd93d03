// Processor time the recorder link spends while it waits: for an "Open" from a program that
// never comes up (the link keeps trying to connect for sixty clock seconds), and for the answer
// to a command that a connected program never gives (51 looks, 100 ms apart). The real clock
// and the program's own event pump, which blocks while nothing is pending.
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

#include <sys/resource.h>

#include <chrono>
#include <memory>

namespace quillan {
namespace {

class NoLaunch final : public ProcessLauncher
{
public:
    bool startDetached(const QString&, const QStringList&, const QString&) override { return true; }
};

double ProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

QCoreApplication& Application()
{
    static int argc = 1;
    static char name[] = "recorder_wait_cpu_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    return application;
}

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
        const double processorBefore = ProcessorSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(link.start(44100, 2, 16, [] { return QStringLiteral("/nowhere/x.WAV"); }));
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
        processor += ProcessorSeconds() - processorBefore;
    }
    state.counters["wait_s"] = wall / static_cast<double>(state.iterations());
    state.counters["cpu_percent_of_one_core"] = 100.0 * processor / wall;
}

void BM_OpenNeverComes(benchmark::State& state)
{
    Application();
    QTemporaryDir folder;
    MeasureStarts(state, folder.filePath(QStringLiteral("nobody-listens")));
}
BENCHMARK(BM_OpenNeverComes)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_AnswerNeverComes(benchmark::State& state)
{
    Application();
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
