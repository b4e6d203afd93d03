/*
 * Runs a resolved tool as a QProcess and turns what it prints into progress signals.
 * ProcessToolStarter::start asks the ToolResolver for a program, builds a ProcessTool whose
 * process is wired to the starter's signals, and hands the caller a RunningTool that it polls with
 * hasEnded and succeeded. Output is fed to a ToolProgress parser of the resolved format, and each
 * finished process raises toolEnded so the job can take its next step at once.
 */
#include "converter/process_tool_starter.h"

#include "converter/converter_log.h"
#include "converter/tool_progress.h"

#include <QProcess>

namespace quillan {

namespace {

class ProcessTool final : public RunningTool
{
public:
    ProcessTool(const ResolvedTool& resolved, ProcessToolStarter& starter)
        : m_progress(resolved.progressFormat, resolved.durationUs)
    {
        m_process.setProgram(resolved.program);
        m_process.setArguments(resolved.arguments);
        // Merged, because the MP3 encoders print their percentages on the error stream while
        // FFmpeg's -progress reports go to standard output; one reader serves both.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        // Standard input is the null device, so a tool that reads it gets end of input instead of
        // waiting.
        m_process.setStandardInputFile(QProcess::nullDevice());
        // The process is a member, so this connection ends when the tool is destroyed; the starter
        // as context object also ends it if the starter goes first.
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &starter, [this, &starter] {
            if (const std::optional<int> percent = m_progress.feed(m_process.readAllStandardOutput())) {
                Q_EMIT starter.progressed(*percent);
            }
        });
        // finished carries an exit code and status that toolEnded drops; the outcome is read later
        // through succeeded.
        QObject::connect(&m_process, &QProcess::finished, &starter, &ProcessToolStarter::toolEnded);
    }

    ~ProcessTool() override
    {
        if (m_process.state() != QProcess::NotRunning) {
            qCWarning(lcConverter) << "stopping" << m_process.program() << "before it ended";
        }
    }

    bool start()
    {
        m_process.start();
        // -1 waits without a time limit until the process has started or has failed to.
        if (!m_process.waitForStarted(-1)) {
            qCWarning(lcConverter) << "could not start" << m_process.program() << ":" << m_process.errorString();
            return false;
        }
        return true;
    }

    bool hasEnded() override
    {
        // Takes note of an exit (and reads pending output) without waiting.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.waitForFinished(0);
        }
        return m_process.state() == QProcess::NotRunning;
    }

    bool succeeded() const override
    {
        // A crash counts as failure even when its exit code reads 0, and a process still running
        // never counts as succeeded.
        return m_process.state() == QProcess::NotRunning && m_process.exitStatus() == QProcess::NormalExit &&
               m_process.exitCode() == 0;
    }

private:
    QProcess m_process;
    ToolProgress m_progress;
};

} // namespace

ProcessToolStarter::ProcessToolStarter(const QString& programFolder, const QStringList& searchPath, QObject* parent)
    : QObject(parent), m_resolver(programFolder, searchPath)
{}

std::unique_ptr<RunningTool> ProcessToolStarter::start(const ToolCall& call)
{
    const std::optional<ResolvedTool> resolved = m_resolver.resolve(call);
    if (!resolved) {
        qCInfo(lcConverter) << "no program for" << call.tool;
        return nullptr;
    }
    auto tool = std::make_unique<ProcessTool>(*resolved, *this);
    // On a failed start the unique_ptr destroys the process that never ran, and the caller gets
    // nullptr.
    if (!tool->start()) {
        return nullptr;
    }
    qCInfo(lcConverter) << "running" << resolved->program << resolved->arguments;
    return tool;
}

} // namespace quillan
