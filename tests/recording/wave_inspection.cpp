/*
 * Reads facts about a sound file by running the SoX program. It runs "sox --i" once each for rate,
 * channels, bits and sample count, and "sox file -n stat" for amplitude statistics, then parses
 * the text into WaveFacts. Any run that fails, or a missing statistic, gives nullopt.
 */
#include "wave_inspection.h"

#include <QProcess>
#include <QRegularExpression>

namespace quillan::test {
namespace {

std::optional<QString> Sox(const QStringList& arguments, bool wantErrorStream = false)
{
    QProcess sox;
    sox.start(QStringLiteral("sox"), arguments);
    // This also fails when sox cannot be started, since waitForFinished then returns false; 30 s
    // bounds each run.
    if (!sox.waitForFinished(30'000) || sox.exitStatus() != QProcess::NormalExit || sox.exitCode() != 0) {
        return std::nullopt;
    }
    // The stat effect prints on standard error, which is why the caller can ask for that stream.
    return QString::fromLocal8Bit(wantErrorStream ? sox.readAllStandardError() : sox.readAllStandardOutput());
}

std::optional<double> StatValue(const QString& stat, const QString& name)
{
    // The escaped name keeps its spaces literal, so "RMS     amplitude:     0.35" captures 0.35.
    const QRegularExpression line(QRegularExpression::escape(name) + QStringLiteral(R"(:\s*(-?[0-9.]+))"));
    const QRegularExpressionMatch match = line.match(stat);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return match.captured(1).toDouble();
}

} // namespace

std::optional<WaveFacts> InspectWave(const QString& path)
{
    const auto info = [&](const QString& option) { return Sox({QStringLiteral("--i"), option, path}); };
    const std::optional<QString> rate = info(QStringLiteral("-r"));
    const std::optional<QString> channels = info(QStringLiteral("-c"));
    const std::optional<QString> bits = info(QStringLiteral("-b"));
    const std::optional<QString> frames = info(QStringLiteral("-s"));
    // -n discards the output, leaving only the statistics.
    const std::optional<QString> stat = Sox({path, QStringLiteral("-n"), QStringLiteral("stat")}, true);
    if (!rate || !channels || !bits || !frames || !stat) {
        return std::nullopt;
    }
    const std::optional<double> rms = StatValue(*stat, QStringLiteral("RMS     amplitude"));
    const std::optional<double> mean = StatValue(*stat, QStringLiteral("Mean    amplitude"));
    if (!rms || !mean) {
        return std::nullopt;
    }
    WaveFacts facts;
    facts.sampleRate = rate->trimmed().toInt();
    facts.channels = channels->trimmed().toInt();
    facts.bits = bits->trimmed().toInt();
    facts.frames = frames->trimmed().toLongLong();
    // For example, 110,250 frames at 44,100 Hz give 2.5 s; a zero rate gives 0 instead of dividing
    // by zero.
    facts.seconds = facts.sampleRate > 0 ? static_cast<double>(facts.frames) / facts.sampleRate : 0;
    facts.rmsAmplitude = *rms;
    facts.meanAmplitude = *mean;
    return facts;
}

} // namespace quillan::test
