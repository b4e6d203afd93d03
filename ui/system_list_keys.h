#pragma once

class QListWidget;

namespace quillan {

// A digit key names a system: selects and focuses its row of a system list. False when the key
// is no digit or no such system exists, which leaves the list as it was.
bool SelectSystemByDigit(QListWidget& list, int key);

} // namespace quillan
