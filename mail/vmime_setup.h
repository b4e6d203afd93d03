#pragma once

namespace quillan {

// vmime needs its platform handler before any message is parsed or built; safe to call from
// any thread, any number of times.
void EnsureVmimeReady();

} // namespace quillan
