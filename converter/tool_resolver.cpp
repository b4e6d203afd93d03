#include "converter/tool_resolver.h"

#include "converter/stand_in_commands.h"
#include "converter/tool_starter.h"
#include "converter/wave_info.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <strings.h>

#include <filesystem>

namespace quillan {

namespace {

const QString kExe = QStringLiteral(".exe");

QString withoutExe(const QString& name)
{
    // Example: "LAME.EXE" gives "LAME"; a name without the suffix comes back unchanged.
    return name.endsWith(kExe, Qt::CaseInsensitive) ? name.chopped(kExe.size()) : name;
}

qint64 durationOf(const QString& wavePath)
{
    const std::optional<WaveInfo> info = readWaveInfo(wavePath);
    // 0 when the file is not a readable WAVE, which leaves FFmpeg's progress unreported.
    return info ? info->durationUs() : 0;
}

} // namespace

ToolResolver::ToolResolver(const QString& programFolder, const QStringList& searchPath)
{
    m_folders << programFolder;
    for (const QString& folder : searchPath) {
        // Empty entries and duplicates are skipped, so the program folder showing up again on PATH
        // is not searched twice.
        if (!folder.isEmpty() && !m_folders.contains(folder)) {
            m_folders << folder;
        }
    }
}

std::optional<ResolvedTool> ToolResolver::resolve(const ToolCall& call) const
{
    // These names are compared as written, case included; only they get the Percent progress
    // format, and only when the tool's own program is found.
    const bool mp3Encoder = call.tool == QLatin1String("gogo.exe") || call.tool == QLatin1String("gogodll.exe") ||
                            call.tool == QLatin1String("LAME.exe");
    if (const std::optional<QString> program = findProgram(call.tool)) {
        return ResolvedTool{*program, call.arguments,
                            mp3Encoder ? ToolProgress::Format::Percent : ToolProgress::Format::None, 0};
    }
    return standIn(call);
}

std::optional<ResolvedTool> ToolResolver::standIn(const ToolCall& call) const
{
    // Example: "WaveConv.EXE" becomes "waveconv".
    const QString tool = withoutExe(call.tool).toLower();
    if (tool == QLatin1String("waveconv")) {
        const std::optional<QString> sox = findProgram(QStringLiteral("sox"));
        const std::optional<QStringList> arguments = soxArguments(call.arguments);
        if (sox && arguments) {
            return ResolvedTool{*sox, *arguments, ToolProgress::Format::None, 0};
        }
    } else if (tool == QLatin1String("wm8eutil") ||
               (tool == QLatin1String("cscript") && !call.arguments.isEmpty() &&
                call.arguments.first().compare(QLatin1String("wmcmd.vbs"), Qt::CaseInsensitive) == 0)) {
        const std::optional<QString> ffmpeg = findProgram(QStringLiteral("ffmpeg"));
        const std::optional<QStringList> arguments = ffmpegArguments(call.arguments);
        if (ffmpeg && arguments) {
            // ffmpegArguments always puts the input right after "-i", so this finds the WAVE file
            // whose length scales the progress.
            const qint64 duration = durationOf(arguments->at(arguments->indexOf(QStringLiteral("-i")) + 1));
            return ResolvedTool{*ffmpeg, *arguments, ToolProgress::Format::FfmpegProgress, duration};
        }
    }
    return std::nullopt;
}

std::optional<QString> ToolResolver::findProgram(const QString& name) const
{
    // Encoded to the file system's bytes so the names compare directly with the raw listing.
    const QByteArray base = QFile::encodeName(withoutExe(name));
    const QByteArray baseExe = base + QFile::encodeName(kExe);
    for (const QString& folder : m_folders) {
        for (const std::string& entry : namesIn(folder)) {
            // Tool names are plain ASCII, for which this comparison ignores case.
            if (strcasecmp(entry.c_str(), base.constData()) != 0 &&
                strcasecmp(entry.c_str(), baseExe.constData()) != 0) {
                continue;
            }
            // The entry's own spelling builds the path, so a file called "lame" matches "LAME.exe"
            // and its real path is returned.
            const QFileInfo info(QDir(folder).filePath(QFile::decodeName(QByteArray::fromStdString(entry))));
            // A match that is a directory or not executable is passed over, and the search goes on
            // through later entries and folders.
            if (info.isFile() && info.isExecutable()) {
                return info.absoluteFilePath();
            }
        }
    }
    return std::nullopt;
}

const std::vector<std::string>& ToolResolver::namesIn(const QString& folder) const
{
    auto listing = m_listings.find(folder);
    if (listing == m_listings.end()) {
        // Names only, as the file system stores them: /usr/bin holds well over a thousand, and
        // looking at each file would cost more than a whole conversion may spend on itself.
        std::vector<std::string> names;
        std::error_code error;
        // The error_code form never throws: a missing or unreadable folder gives an empty listing,
        // and an error part way keeps the names read so far.
        for (auto entry = std::filesystem::directory_iterator(QFile::encodeName(folder).toStdString(), error);
             !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
            names.push_back(entry->path().filename().native());
        }
        // Empty listings are cached too, so a folder is read at most once.
        listing = m_listings.insert(folder, std::move(names));
    }
    return *listing;
}

} // namespace quillan
