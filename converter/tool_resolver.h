#pragma once

#include "converter/tool_progress.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace quillan {

struct ToolCall;

// The program that runs in a tool's place and how it reports progress.
struct ResolvedTool
{
    QString program;
    QStringList arguments;
    ToolProgress::Format progressFormat = ToolProgress::Format::None;
    qint64 durationUs = 0;
};

// Finds what runs for a tool: a program of the tool's name (any case, with or without ".exe")
// in the program folder or a folder of the search path, in that order; otherwise the built-in
// stand-in (SoX for waveconv.exe, lame for LAME.exe, FFmpeg for the two WMA tools) when that is
// found the same way. gogo.exe and gogodll.exe have no stand-in.
class ToolResolver
{
public:
    ToolResolver(const QString& programFolder, const QStringList& searchPath);

    std::optional<ResolvedTool> resolve(const ToolCall& call) const;

    // The path of an executable file called `name` or `name` + ".exe", compared without regard to case.
    std::optional<QString> findProgram(const QString& name) const;

private:
    std::optional<ResolvedTool> standIn(const ToolCall& call) const;
    const std::vector<std::string>& namesIn(const QString& folder) const;

    QStringList m_folders;
    // Folder listings, read once: a search runs up to four times per conversion.
    mutable QHash<QString, std::vector<std::string>> m_listings;
};

} // namespace quillan
