/*
 * Starts a program detached through QProcess, passing its argument list directly to it rather than
 * through a shell. It logs and reports false when the start fails.
 */
#include "qt_process_launcher.h"

#include "core/log.h"

#include <QProcess>

namespace quillan {

bool QtProcessLauncher::startDetached(const QString& program, const QStringList& arguments,
                                      const QString& workingFolder)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    qint64 pid = 0;
    // A missing or non-positive process id also counts as a failed start.
    if (!process.startDetached(&pid) || pid <= 0) {
        qCWarning(lcRecording) << "could not start" << program << arguments << "in" << workingFolder;
        return false;
    }
    return true;
}

} // namespace quillan
