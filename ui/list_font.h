#pragma once

#include <QFont>

namespace quillan {

// A monospaced Japanese font in which a full-width character is exactly two columns, so the
// fixed-width list lines line up. pixelSize should be even: odd sizes round single glyphs.
QFont ListFont(int pixelSize = 16);

} // namespace quillan
