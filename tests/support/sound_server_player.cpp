/*
 * Drives the test sound server through command-line tools. RunTool runs one tool and turns any
 * failure into text. start() makes a tone file with sox, plays it with paplay and polls pactl
 * until that player's stream flows. SoundServerRecordingStreams counts client streams that are
 * recording. The player process belongs to the object and is killed on destruction if it is still
 * running.
 */
#include "sound_server_player.h"

#include <QDeadlineTimer>
#include <QThread>

namespace quillan::test {
namespace {

// Every tool run, and each wait in start() and waitUntilDone(), gets ten seconds.
constexpr int kToolTimeoutMs = 10'000;
constexpr int kPollMs = 5;

// Returns nothing on success. A timeout, a crash or a nonzero exit code becomes the program name
// followed by its standard error. Output is copied only when the tool succeeds.
std::optional<QString> RunTool(const QString& program, const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(kToolTimeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAllStandardError());
    }
    if (output != nullptr) {
        *output = process.readAllStandardOutput();
    }
    return std::nullopt;
}

// True when the stream of the process `pid` is connected to the output and not paused, that is,
// its sound is flowing. (The server's own loopback plays too.)
bool StreamFlowing(qint64 pid)
{
    QByteArray listing;
    // A failing pactl counts as not flowing, so start() keeps polling until its deadline.
    if (RunTool(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sink-inputs")}, &listing)) {
        return false;
    }
    // The listing is split at '#' into one block per stream. A block counts only when its owner
    // line carries this pid and it reports itself not corked.
    const QByteArray owner = "application.process.id = \"" + QByteArray::number(pid) + '"';
    for (const QByteArray& stream : listing.split('#')) {
        if (stream.contains(owner) && stream.contains("Corked: no")) {
            return true;
        }
    }
    return false;
}

} // namespace

SoundServerPlayer::SoundServerPlayer() = default;

SoundServerPlayer::~SoundServerPlayer()
{
    // Kills a tone that is still playing so the process does not outlive the test.
    if (m_player.state() != QProcess::NotRunning) {
        m_player.kill();
        m_player.waitForFinished();
    }
}

std::optional<QString> SoundServerPlayer::start(double seconds, int hertz)
{
    const QString tone = m_folder.filePath(QStringLiteral("tone.wav"));
    if (std::optional<QString> failure =
            RunTool(QStringLiteral("sox"),
                    {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("48000"), QStringLiteral("-c"),
                     QStringLiteral("2"), QStringLiteral("-b"), QStringLiteral("16"), tone, QStringLiteral("synth"),
                     QString::number(seconds), QStringLiteral("sine"), QString::number(hertz), QStringLiteral("vol"),
                     QStringLiteral("0.5")})) {
        return failure;
    }
    m_player.start(QStringLiteral("paplay"), {tone});
    if (!m_player.waitForStarted(kToolTimeoutMs)) {
        return QStringLiteral("paplay did not start");
    }
    const QDeadlineTimer deadline(kToolTimeoutMs);
    // Polling starts only after paplay has started. Each round checks the deadline, then whether
    // paplay already exited, then sleeps 5 ms.
    while (!StreamFlowing(m_player.processId())) {
        if (deadline.hasExpired()) {
            return QStringLiteral("the sound server never played the tone");
        }
        if (m_player.state() == QProcess::NotRunning) {
            return QStringLiteral("paplay ended before playing: ") +
                   QString::fromLocal8Bit(m_player.readAllStandardError());
        }
        QThread::msleep(kPollMs);
    }
    return std::nullopt;
}

bool SoundServerPlayer::waitUntilDone()
{
    // False on a timeout or on a nonzero exit code.
    return m_player.waitForFinished(kToolTimeoutMs) && m_player.exitCode() == 0;
}

int SoundServerRecordingStreams()
{
    QByteArray listing;
    if (RunTool(QStringLiteral("pactl"),
                {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("source-outputs")}, &listing)) {
        // -1 tells a failed listing apart from zero streams.
        return -1;
    }
    // Columns: index, source, client, driver, format. The server's own modules have no client.
    int streams = 0;
    for (const QByteArray& line : listing.split('\n')) {
        const QList<QByteArray> columns = line.split('\t');
        // Only lines whose third tab-separated column exists and is not "-" count. A line like
        // "12\t3\t45\t..." counts, while "12\t3\t-\t..." and the empty last line do not.
        if (columns.size() > 2 && columns[2] != "-") {
            ++streams;
        }
    }
    return streams;
}

} // namespace quillan::test
