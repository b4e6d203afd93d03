#pragma once

#include "core/time_code.h"

namespace quillan {

class RecordingController;
struct ManualRecordingChoices;
struct RecordingSettings;

// A recording started and ended by hand, from the recorder settings dialog. It is named and
// converted like a reservation's recording, only without a comment, and may outlive the dialog:
// a macro's stop step, the free-space watch or the end of the program then finishes it.

// Starts recording in the chosen format, with the chosen conversion and output kind, as a file
// named by `now`. Only while nothing is recorded. False when it did not start (also when no
// format line is chosen); nothing is then recorded.
bool StartManualRecording(RecordingController& recorder, RecordingSettings& settings, TimeCode now,
                          const ManualRecordingChoices& choices);
// Finishes the recording in progress and hands it to the converter; nothing when none runs.
void FinishManualRecording(RecordingController& recorder, RecordingSettings& settings);

} // namespace quillan
