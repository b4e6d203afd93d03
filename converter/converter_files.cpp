/*
 * Carries out the job's file operations on the local file system, logging each failure instead of
 * returning it, except replace, which also reports failure as false. getShortName builds the
 * folder prefixes that paths for the tools are made from.
 */
#include "converter/converter_files.h"

#include "converter/converter_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quillan {

std::optional<FileState> LocalFiles::state(const QString& path) const
{
    const QFileInfo info(path);
    // Folders and other things that are not regular files count as absent, just as a missing path
    // does.
    if (!info.isFile()) {
        return std::nullopt;
    }
    return FileState{info.size(), info.lastModified()};
}

void LocalFiles::killFile(const QString& path)
{
    QFile file(path);
    // Checking existence first keeps a missing file silent; only a failed removal is logged.
    if (file.exists() && !file.remove()) {
        qCWarning(lcConverter) << "could not delete" << path << ":" << file.errorString();
    }
}

bool LocalFiles::replace(const QString& from, const QString& to)
{
    // rename(2) swaps the names atomically and overwrites `to`; QFile::rename refuses to.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        qCWarning(lcConverter) << "could not put" << from << "in the place of" << to << ":" << std::strerror(errno);
        return false;
    }
    return true;
}

void LocalFiles::makeCurrentFolder(const QString& folder)
{
    if (!QDir::setCurrent(folder)) {
        qCWarning(lcConverter) << "could not make" << folder << "the current folder";
    }
}

QString getShortName(const QString& filePath, const QString& programFolder)
{
    QString folder = filePath;
    // The program folder is used as it is, with no existence check of its own; a "/" is added only
    // when missing, so "/rec" becomes "/rec/".
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = programFolder;
    }
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    return folder;
}

} // namespace quillan
