#pragma once

namespace quillan {

// Opens the desktop's recording-volume control on its input page, without waiting for it; does
// nothing where the control is not installed. True when it was started.
bool StartRecordingVolumeControl();

} // namespace quillan
