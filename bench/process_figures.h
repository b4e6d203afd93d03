#pragma once

#include <QCoreApplication>

#include <sys/resource.h>

namespace quillan::bench {

// Processor time of the whole process so far, user and system, of every thread.
inline double ProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The one application object that timers, sockets and event pumps need, made on first use.
inline QCoreApplication& Application()
{
    static int argc = 1;
    static char name[] = "quillan_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    return application;
}

} // namespace quillan::bench
