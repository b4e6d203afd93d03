/*
 * Installs vmime's POSIX platform handler once per process; later calls return at once.
 */
#include "vmime_setup.h"

#include <vmime/platforms/posix/posixHandler.hpp>
#include <vmime/vmime.hpp>

#include <mutex>

namespace quillan {

void EnsureVmimeReady()
{
    static std::once_flag once;
    std::call_once(once, [] { vmime::platform::setHandler<vmime::platforms::posix::posixHandler>(); });
}

} // namespace quillan
