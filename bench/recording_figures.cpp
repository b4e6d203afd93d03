// Figures of a long recording of 48 kHz stereo 16-bit from the default input: processor time of
// the whole process (capture thread, the sound library's thread and all), frames in the file
// against the frames the elapsed time holds, and resident memory before recording, one second in
// and at the end.
// Needs a sound server; bench/recording_figures.sh starts a private one.
//   RECORD_SECONDS=60 recording_figures
#include "bench/process_figures.h"
#include "recording/qt_audio_recorder.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <chrono>
#include <thread>

namespace quillan {
namespace {

constexpr int kRate = 48000;

double ResidentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').first().toDouble();
        }
    }
    return -1;
}

qint64 FramesIn(const QString& path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (file == nullptr) {
        return -1;
    }
    sf_close(file);
    return info.frames;
}

void BM_Record48kStereo(benchmark::State& state)
{
    const int seconds =
        qEnvironmentVariableIntValue("RECORD_SECONDS") > 0 ? qEnvironmentVariableIntValue("RECORD_SECONDS") : 60;
    QTemporaryDir folder;
    for (auto _ : state) {
        QtAudioRecorder recorder(folder.path());
        std::optional<QString> failure = recorder.open();
        failure = failure ? failure : recorder.setPcm();
        failure = failure ? failure : recorder.setFormat(kRate, 16, 2);
        if (failure) {
            state.SkipWithError(failure->toStdString().c_str());
            return;
        }
        const double rssBefore = ResidentKilobytes();
        const double processorBefore = bench::ProcessorSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        if ((failure = recorder.record())) {
            state.SkipWithError(failure->toStdString().c_str());
            return;
        }
        // The first second sets up the stream and its buffers; from then on memory should stay flat.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const double rssStart = ResidentKilobytes();
        std::this_thread::sleep_for(std::chrono::seconds(seconds - 1));
        const double rssEnd = ResidentKilobytes();
        recorder.stop();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
        const double processor = bench::ProcessorSeconds() - processorBefore;
        const QString saved = folder.filePath(QStringLiteral("figures.wav"));
        if ((failure = recorder.save(saved))) {
            state.SkipWithError(failure->toStdString().c_str());
            return;
        }
        const qint64 written = FramesIn(saved);
        const double expected = wall * kRate;
        state.counters["seconds"] = wall;
        state.counters["cpu_percent_of_one_core"] = 100.0 * processor / wall;
        state.counters["frames_written"] = static_cast<double>(written);
        state.counters["frames_expected"] = expected;
        state.counters["missing_ms"] = (expected - static_cast<double>(written)) * 1000.0 / kRate;
        state.counters["rss_before_kB"] = rssBefore;
        state.counters["rss_start_kB"] = rssStart;
        state.counters["rss_end_kB"] = rssEnd;
    }
}
BENCHMARK(BM_Record48kStereo)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
} // namespace quillan

// The recorder needs an application object, as in the program.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
