#pragma once

#include <QIcon>

namespace quillan {

// The program's icon: a clock face with its hands at nine, drawn at the sizes a window frame and
// a notification area ask for.
QIcon AppIcon();

} // namespace quillan
