#pragma once

namespace quillan {

class DataFolder;

// The test recording's choices in the recorder settings dialog, kept in ManuRec.DAT between
// openings: the format line, the output-kind line, the sample-rate conversion choice (0 none,
// 1..4 fast to best) and the two processing switches. A line no longer selected is -1.
struct ManualRecordingChoices
{
    int formatLine = 0;
    int kindLine = 0;
    int fs44Choice = 0;
    bool deEmphasis = false;
    bool normalize = false;

    friend bool operator==(const ManualRecordingChoices&, const ManualRecordingChoices&) = default;
};

// The choices on file, one number a line; a missing, damaged or out-of-range value keeps the
// dialog's own starting choice.
ManualRecordingChoices LoadManualRecordingChoices(const DataFolder& folder);
[[nodiscard]] bool SaveManualRecordingChoices(const ManualRecordingChoices& choices, DataFolder& folder);

} // namespace quillan
