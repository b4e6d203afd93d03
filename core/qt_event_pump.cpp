#include "qt_event_pump.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace quillan {
namespace {

// Long enough for the processor to rest, short enough that a reply or a clock second is seen
// promptly.
constexpr int kPendingEventsWaitMs = 10;

} // namespace

void QtEventPump::processPendingEvents()
{
    sleep(kPendingEventsWaitMs);
}

void QtEventPump::sleep(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(std::max(0, milliseconds), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace quillan
