#pragma once

#include "converter/tool_resolver.h"
#include "converter/tool_starter.h"

#include <QObject>

namespace quillan {

// Starts the resolved program of a tool as a child process with an argument vector (never
// through a shell) and reports what it prints about its progress.
class ProcessToolStarter final : public QObject, public ToolStarter
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProcessToolStarter)

public:
    ProcessToolStarter(const QString& programFolder, const QStringList& searchPath, QObject* parent = nullptr);

    std::unique_ptr<RunningTool> start(const ToolCall& call) override;

Q_SIGNALS:
    // The running tool has reported how far it has come (0…100).
    void progressed(int percent);
    // The running tool has ended; the job may take its next step at once.
    void toolEnded();

private:
    ToolResolver m_resolver;
};

} // namespace quillan
