#pragma once

#include <QLoggingCategory>
#include <QString>

// One category per module, so a user (or a test) can switch a module's messages on or off
// with QT_LOGGING_RULES, e.g. "quillan.device.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcFiles)     // data files: reads, repairs, failed writes
Q_DECLARE_LOGGING_CATEGORY(lcScheduler) // passes, macro outcomes, clock steps
Q_DECLARE_LOGGING_CATEGORY(lcDevice)    // serial port and infrared unit
Q_DECLARE_LOGGING_CATEGORY(lcRecording) // recorder and converter hand-off
Q_DECLARE_LOGGING_CATEGORY(lcMail)      // mailbox poll and sending
Q_DECLARE_LOGGING_CATEGORY(lcSession)   // start-up, shutdown, signals

namespace quillan {

inline constexpr qint64 kLogFileLimitBytes = 1024 * 1024;

// Sends every log message to stderr and to a log file. When the file grows past the limit it
// becomes "<name>.1" (replacing the older one) and a new file begins, so the log never takes
// more than twice the limit. Safe to call from any thread. Installing again replaces the file.
class LogFile
{
public:
    static void install(const QString& filePath, qint64 limitBytes = kLogFileLimitBytes);
    // Back to Qt's own handler; the file is closed.
    static void uninstall();
};

} // namespace quillan
