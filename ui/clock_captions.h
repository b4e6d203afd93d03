#pragma once

#include "core/time_code.h"

#include <QString>

namespace quillan {

// The main window's clock: "9:05:07" (no leading zero) and "2024-01-06（土）".
QString TimeCaption(TimeCode now);
QString DateCaption(TimeCode now);

} // namespace quillan
