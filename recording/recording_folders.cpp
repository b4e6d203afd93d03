/*
 * Picks and checks the folders that recordings go to. ValidateFolder finds the setting through
 * FolderSetting, puts the data folder in place of a folder that cannot be entered, and rewrites
 * FilePath.DAT. CheckFreeSpace asks the provider about whichever folder the chosen record method
 * writes to. TempFolder and GetShortName fall back to the data folder when their own folder does
 * not exist.
 */
#include "recording_folders.h"

#include "free_space_provider.h"
#include "recording_option_files.h"
#include "recording_settings.h"

#include "core/data_folder.h"
#include "core/log.h"

#include <QDir>
#include <QFileInfo>

namespace quillan {
namespace {

// What changing into the folder needs: a folder one may enter.
bool IsUsableFolder(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.isDir() && info.isExecutable();
}

// Returns a reference so ValidateFolder can overwrite the setting in place. Wave, and any value
// outside the enum, falls through to waveFolder.
QString& FolderSetting(RecordingSettings& settings, OutputFolder which)
{
    switch (which) {
    case OutputFolder::Mp3:
        return settings.mp3Folder;
    case OutputFolder::Wma:
        return settings.wmaFolder;
    case OutputFolder::Wave:
        break;
    }
    return settings.waveFolder;
}

} // namespace

QString TempFolder(const QString& dataFolder)
{
    const QString temp = QDir::tempPath();
    return QFileInfo(temp).isDir() ? temp : dataFolder;
}

QString GetShortName(const QString& path, const QString& dataFolder)
{
    QString name = !path.isEmpty() && QFileInfo(path).isDir() ? path : dataFolder;
    if (!name.endsWith(u'/')) {
        name += u'/';
    }
    return name;
}

void ValidateFolder(RecordingSettings& settings, OutputFolder which, DataFolder& folder)
{
    QString& setting = FolderSetting(settings, which);
    if (IsUsableFolder(setting)) {
        return;
    }
    qCWarning(lcRecording).noquote() << "the output folder" << setting << "cannot be used; the data folder"
                                     << folder.path() << "takes its place";
    setting = folder.path();
    // Logged by the save itself; the recording goes on either way.
    (void)SaveFolderPaths(settings, folder);
}

bool CheckFreeSpace(const RecordingSettings& settings, const FreeSpaceProvider& space, const QString& dataFolder)
{
    const QString checked = settings.recordMethod != 0 ? settings.waveFolder : TempFolder(dataFolder);
    // A provider with no answer counts as 0 bytes, so the check fails rather than recording blind.
    // Having exactly kRecordingSpaceBytes free also fails, because the test uses <=.
    const qint64 free = space.bytesAvailable(checked).value_or(0);
    if (free <= kRecordingSpaceBytes) {
        qCWarning(lcRecording).noquote() << "too little room to record in" << checked << ":" << free << "bytes free";
        return false;
    }
    return true;
}

} // namespace quillan
