#pragma once

#include "core/time_code.h"

#include <QString>

namespace quillan {

struct RecordingSettings;

// A reservation's comment made safe for a file name: / : * ? < > | and the double quote become
// their full-width forms, the backslash becomes ￥, and leading and trailing ASCII spaces go.
// Everything else stays as written.
QString SanitizeForFileName(const QString& comment);

// The WAVE file name of a recording started at `now`: the clock part (MMDD_hhmm or
// MMDD_hhmmss, with YYYY_ or YY_ in front as the settings say), the comment before or after it
// when there is one, and ".WAV". The clock part is always there, so the name never stands for
// the folder itself or the one above it.
QString BuildRecordingFileName(const QString& comment, TimeCode now, const RecordingSettings& settings);

} // namespace quillan
