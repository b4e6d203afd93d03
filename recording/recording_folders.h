#pragma once

#include <QString>

namespace quillan {

class DataFolder;
class FreeSpaceProvider;
struct RecordingSettings;

// Where recordings are written, and whether there is room for them. The data folder stands in
// for any folder that cannot be used.

enum class OutputFolder
{
    Wave,
    Mp3,
    Wma
};

// A recording needs strictly more than this many free bytes.
inline constexpr qint64 kRecordingSpaceBytes = 100'000'000;

// The system's temporary folder, or the data folder when that folder does not exist.
QString TempFolder(const QString& dataFolder);
// The folder as it is (there are no short names here), ending in "/"; the data folder instead
// when the folder does not exist.
QString GetShortName(const QString& path, const QString& dataFolder);
// A folder setting that names no usable folder becomes the data folder, and FilePath.DAT is
// written again with all three folders (a failed write is logged only).
void ValidateFolder(RecordingSettings& settings, OutputFolder which, DataFolder& folder);
// Room to record: the temporary folder's drive when the program records itself, the WAVE
// folder's when the outside recorder writes the file. A drive that cannot be asked has no room.
bool CheckFreeSpace(const RecordingSettings& settings, const FreeSpaceProvider& space, const QString& dataFolder);

} // namespace quillan
