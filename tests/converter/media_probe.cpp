/*
 * Runs the external ffprobe and sox tools for tests. runTool starts a program, waits up to a
 * minute, and returns its standard output, or its standard error when asked, but only after a
 * normal exit with code 0. probeMedia parses ffprobe's key=value lines into MediaFacts,
 * peakAmplitude takes SoX's maximum amplitude from its stat report, and synthesiseTone asks SoX to
 * write a sine tone file.
 */
#include "tests/converter/media_probe.h"

#include <QProcess>
#include <QRegularExpression>

namespace quillan::test {

namespace {

// The tools answer within a second or two; a minute means something hangs.
constexpr int kToolTimeoutMs = 60'000;

std::optional<QString> runTool(const QString& program, const QStringList& arguments, bool errorChannel = false)
{
    QProcess process;
    process.start(program, arguments);
    // A tool that cannot start, times out, crashes or exits non-zero gives nullopt in every case,
    // so callers cannot tell these apart.
    if (!process.waitForFinished(kToolTimeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return std::nullopt;
    }
    return QString::fromUtf8(errorChannel ? process.readAllStandardError() : process.readAllStandardOutput());
}

} // namespace

std::optional<MediaFacts> probeMedia(const QString& path)
{
    const std::optional<QString> output = runTool(
        QStringLiteral("ffprobe"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"), QStringLiteral("a:0"),
         QStringLiteral("-show_entries"), QStringLiteral("stream=codec_name,sample_rate,channels:format=duration"),
         QStringLiteral("-of"), QStringLiteral("default=noprint_wrappers=1"), path});
    if (!output) {
        return std::nullopt;
    }
    MediaFacts facts;
    for (const QString& line : output->split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Splits at the first '=' only, so a value that contains '=' is kept whole. Keys that are
        // absent keep the MediaFacts defaults, and a non-numeric value becomes 0.
        const QString key = line.section(QLatin1Char('='), 0, 0);
        const QString value = line.section(QLatin1Char('='), 1);
        if (key == QLatin1String("codec_name")) {
            facts.codec = value;
        } else if (key == QLatin1String("sample_rate")) {
            facts.sampleRate = value.toInt();
        } else if (key == QLatin1String("channels")) {
            facts.channels = value.toInt();
        } else if (key == QLatin1String("duration")) {
            facts.durationSeconds = value.toDouble();
        }
    }
    return facts;
}

std::optional<double> peakAmplitude(const QString& path)
{
    const std::optional<QString> output =
        runTool(QStringLiteral("sox"), {path, QStringLiteral("-n"), QStringLiteral("stat")}, true);
    if (!output) {
        return std::nullopt;
    }
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Maximum amplitude:\\s*([0-9.]+)")).match(*output);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return match.captured(1).toDouble();
}

bool synthesiseTone(const QString& path, int sampleRate, double seconds, int frequency, double volume)
{
    // "-n" in the input position means no input file; synth generates the sine and vol scales it.
    // For example, seconds 2.0 is passed as "2".
    return runTool(QStringLiteral("sox"),
                   {QStringLiteral("-n"), QStringLiteral("-r"), QString::number(sampleRate), QStringLiteral("-c"),
                    QStringLiteral("2"), QStringLiteral("-b"), QStringLiteral("16"), path, QStringLiteral("synth"),
                    QString::number(seconds), QStringLiteral("sine"), QString::number(frequency), QStringLiteral("vol"),
                    QString::number(volume)})
        .has_value();
}

} // namespace quillan::test
