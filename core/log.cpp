/*
 * Routes Qt messages through one handler that prints a timestamped line to stderr and appends the
 * same line to a size-limited log file. A single LogState that is never freed, guarded by its
 * mutex, holds the open file, its path and its limit. install fills the state, opens the file and
 * rotates it if full, then installs the handler. uninstall removes the handler before it closes
 * the file.
 */
#include "log.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <cstdio>
#include <memory>

// Each category name is what QT_LOGGING_RULES matches against, for example quillan.files.
Q_LOGGING_CATEGORY(lcFiles, "quillan.files")
Q_LOGGING_CATEGORY(lcScheduler, "quillan.scheduler")
Q_LOGGING_CATEGORY(lcDevice, "quillan.device")
Q_LOGGING_CATEGORY(lcRecording, "quillan.recording")
Q_LOGGING_CATEGORY(lcMail, "quillan.mail")
Q_LOGGING_CATEGORY(lcSession, "quillan.session")

namespace quillan {
namespace {

struct LogState
{
    QMutex mutex;
    std::unique_ptr<QFile> file;
    QString path;
    qint64 limit = kLogFileLimitBytes;
};

// Never destroyed: Qt may still log from its own static destructors after main() returned.
LogState& State()
{
    static auto* state = new LogState;
    return *state;
}

char LevelLetter(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return 'D';
    case QtInfoMsg:
        return 'I';
    case QtWarningMsg:
        return 'W';
    case QtCriticalMsg:
        return 'C';
    case QtFatalMsg:
        return 'F';
    }
    return '?';
}

// Called with the mutex held.
void OpenFile(LogState& state)
{
    state.file = std::make_unique<QFile>(state.path);
    // When the file cannot be opened the pointer is cleared, and messages then reach stderr only.
    if (!state.file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        state.file.reset();
    }
}

// Called with the mutex held.
void RotateIfFull(LogState& state)
{
    // The size is checked after each write, so the file can pass the limit by one line before it
    // is moved aside.
    if (!state.file || state.file->size() < state.limit) {
        return;
    }
    state.file.reset();
    const QString older = state.path + QStringLiteral(".1");
    // The older copy is removed first, because QFile::rename does not replace an existing file.
    QFile::remove(older);
    QFile::rename(state.path, older);
    OpenFile(state);
}

void WriteMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QByteArray line = QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + ' ' + LevelLetter(type) +
                            ' ' + QByteArray(context.category ? context.category : "default") + ": " +
                            message.toUtf8() + '\n';
    // stderr is written before the mutex is taken, so the console gets every line even when no
    // file is open.
    std::fputs(line.constData(), stderr);

    LogState& state = State();
    const QMutexLocker lock(&state.mutex);
    if (state.file) {
        state.file->write(line);
        state.file->flush();
        RotateIfFull(state);
    }
}

} // namespace

void LogFile::install(const QString& filePath, qint64 limitBytes)
{
    {
        LogState& state = State();
        const QMutexLocker lock(&state.mutex);
        state.path = filePath;
        state.limit = limitBytes;
        OpenFile(state);
        // A file that is already over the limit at install is rotated straight away.
        RotateIfFull(state);
    }
    // The handler is installed only after the state is ready, so the very first message already
    // finds the file.
    qInstallMessageHandler(WriteMessage);
}

void LogFile::uninstall()
{
    // The handler goes first, so later messages reach Qt's default output rather than a file that
    // is being closed.
    qInstallMessageHandler(nullptr);
    LogState& state = State();
    const QMutexLocker lock(&state.mutex);
    state.file.reset();
}

} // namespace quillan
