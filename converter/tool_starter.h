#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace quillan {

// One outside tool to run: its name as the main program knows it ("waveconv.exe", "LAME.exe"…),
// the argument vector, and the command line shown to the user.
struct ToolCall
{
    QString tool;
    QStringList arguments;
    QString commandLine;
};

// A started tool, polled until it has ended; never waited on.
class RunningTool
{
public:
    virtual ~RunningTool() = default;

    virtual bool hasEnded() = 0;
    // True once the tool has ended by itself with exit status 0.
    virtual bool succeeded() const = 0;
};

class ToolStarter
{
public:
    virtual ~ToolStarter() = default;

    // nullptr when the tool cannot be started (no such program, or it failed to start).
    virtual std::unique_ptr<RunningTool> start(const ToolCall& call) = 0;
};

} // namespace quillan
