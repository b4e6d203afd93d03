#pragma once

#include <QString>

namespace quillan {

class DataFolder;
struct RecordingSettings;

// The recorder's option files in the data folder, one value a line: FilePath.DAT (the WAVE,
// MP3 and WMA folders), MP3_Opt.DAT, WMA8_Opt.DAT, Buffer.DAT, Recorder.DAT, RecShow.DAT,
// WMA_Enc.DAT and WaveName.DAT. A missing, damaged or out-of-range value leaves its default and
// the repair goes to the log; nothing is shown.

// Reads all eight files in the start-up order. Nothing is recorded at start-up, so the name of
// the recording in progress is cleared first. A folder that is empty after reading becomes the
// data folder.
void LoadRecordingOptionFiles(RecordingSettings& settings, const DataFolder& folder);

// FilePath.DAT with the three folders as they are now.
[[nodiscard]] bool SaveFolderPaths(const RecordingSettings& settings, DataFolder& folder);
// Every one of the eight files; false when any of them could not be written.
[[nodiscard]] bool SaveRecordingOptionFiles(const RecordingSettings& settings, DataFolder& folder);

} // namespace quillan
