/*
 * Looks up the volume-control program on the executable search path and starts it detached; when
 * none is found it logs and returns false.
 */
#include "recording_volume.h"

#include "core/log.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace quillan {

bool StartRecordingVolumeControl()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pavucontrol"));
    if (program.isEmpty()) {
        qCInfo(lcRecording) << "no recording-volume control installed";
        return false;
    }
    // Page 4 lists the input devices.
    return QProcess::startDetached(program, {QStringLiteral("--tab=4")});
}

} // namespace quillan
