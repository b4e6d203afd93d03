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

// The buffer a start takes from a stored length: whole seconds from 1 to 9, else 1 second.
int UsableRecordBufferMs(qint64 storedMs);

// The record method Recorder.DAT holds, which the next start takes; it may differ from the
// method in use until then.
int StoredRecordMethod(const DataFolder& folder);

// Each file written with the settings as they are now; false when it could not be written.
// FilePath.DAT: the three folders.
[[nodiscard]] bool SaveFolderPaths(const RecordingSettings& settings, DataFolder& folder);
[[nodiscard]] bool SaveMp3Options(const RecordingSettings& settings, DataFolder& folder);
[[nodiscard]] bool SaveWmaOptions(const RecordingSettings& settings, DataFolder& folder);
[[nodiscard]] bool SaveRecordBuffer(int bufferMs, DataFolder& folder);
// Recorder.DAT takes the method given, so a change can wait for the next start.
[[nodiscard]] bool SaveRecordMethod(int method, DataFolder& folder);
[[nodiscard]] bool SaveRecorderWindowChoice(const RecordingSettings& settings, DataFolder& folder);
[[nodiscard]] bool SaveWmaEncoders(const RecordingSettings& settings, DataFolder& folder);
[[nodiscard]] bool SaveFileNameRule(const RecordingSettings& settings, DataFolder& folder);
// Every one of the eight files; false when any of them could not be written.
[[nodiscard]] bool SaveRecordingOptionFiles(const RecordingSettings& settings, DataFolder& folder);

} // namespace quillan
