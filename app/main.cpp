// quillan: the timer. Wires the real clock, data folder and window together and runs them.
#include "immediate_macro_runner.h"
#include "unix_signal_watcher.h"

#include "core/clock.h"
#include "core/data_folder.h"
#include "core/schedule.h"
#include "core/schedule_files.h"
#include "ui/mainform.h"

#include <QApplication>
#include <QLockFile>
#include <QMessageBox>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quillan"));

    quillan::DataFolder folder(quillan::DataFolder::DefaultPath());
    const quillan::TableSizes sizes = quillan::LoadTableSizes(folder);
    quillan::Schedule schedule(sizes.systemMax, sizes.reservationMax);

    // One copy per data folder: a second one would overwrite the first one's files.
    QLockFile instanceLock(folder.path() + QStringLiteral("/quillan.lock"));
    instanceLock.setStaleLockTime(0);
    if (!instanceLock.tryLock()) {
        QMessageBox::warning(nullptr, QStringLiteral("注意！"), QStringLiteral("ＺＥＶは既に動いています"));
        return 1;
    }

    quillan::SystemClock clock;
    quillan::ImmediateMacroRunner runner;
    quillan::Mainform mainform(schedule, folder, clock, runner);

    quillan::UnixSignalWatcher signalWatcher;
    QObject::connect(&signalWatcher, &quillan::UnixSignalWatcher::stopRequested, &mainform, &QWidget::close);

    mainform.startUp();
    return app.exec();
}
