/*
 * Moves SIGTERM and SIGINT onto the Qt event loop through a socket pair: the handler writes one
 * byte to one end, a notifier on the other end wakes the loop, and drain empties that end and
 * emits stopRequested. The descriptors are in a global because the handler cannot reach the
 * object.
 */
#include "unix_signal_watcher.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quillan {
namespace {

// The write end is used by the signal handler, which may only call async-signal-safe functions.
int g_signalPipe[2] = {-1, -1};

// The socket is non-blocking, so a full buffer drops the byte rather than blocking inside the
// handler; earlier bytes still wake the loop.
void OnStopSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

} // namespace

UnixSignalWatcher::UnixSignalWatcher(QObject* parent) : QObject(parent)
{
    // If the pair cannot be made, no handler is installed and the signals keep their default
    // action.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalPipe) != 0) {
        return;
    }
    m_notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &UnixSignalWatcher::drain);

    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Calls that the signal interrupts are resumed rather than failing with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

// The default actions come back before the descriptors close, so no handler writes to a closed
// descriptor.
UnixSignalWatcher::~UnixSignalWatcher()
{
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    for (int& fd : g_signalPipe) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
}

// Reads until the non-blocking socket is empty, so several signals arriving together give one
// stopRequested.
void UnixSignalWatcher::drain()
{
    char buffer[16];
    while (::read(g_signalPipe[0], buffer, sizeof buffer) > 0) {
    }
    Q_EMIT stopRequested();
}

} // namespace quillan
