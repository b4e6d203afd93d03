// quillan: the timer. Wires the real clock, data folder, unit link and windows together.
#include "device_wiring.h"
#include "unix_signal_watcher.h"

#include "core/clock.h"
#include "core/data_folder.h"
#include "core/qt_event_pump.h"
#include "core/schedule.h"
#include "core/schedule_files.h"
#include "device/conversion_options.h"
#include "device/macro_executor.h"
#include "device/macro_store.h"
#include "device/serial_port.h"
#include "device/unit_protocol.h"
#include "ui/mainform.h"
#include "ui/message_box_prompter.h"
#include "ui/rs232c_runner.h"

#include <QApplication>
#include <QLockFile>
#include <QMessageBox>

int main(int argc, char** argv)
{
    using namespace quillan;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quillan"));

    DataFolder folder(DataFolder::DefaultPath());
    const TableSizes sizes = LoadTableSizes(folder);
    Schedule schedule(sizes.systemMax, sizes.reservationMax);
    MacroTables macros(sizes.systemMax);

    // One copy per data folder: a second one would overwrite the first one's files.
    QLockFile instanceLock(folder.path() + QStringLiteral("/quillan.lock"));
    instanceLock.setStaleLockTime(0);
    if (!instanceLock.tryLock()) {
        QMessageBox::warning(nullptr, QStringLiteral("注意！"), QStringLiteral("ＺＥＶは既に動いています"));
        return 1;
    }
    LoadDeviceData(macros, folder);

    SystemClock clock;
    QtEventPump pump;
    MessageBoxPrompter prompter;
    const std::unique_ptr<SerialPort> port = MakeUnitPort();
    UnitLink link(*port, clock, pump, prompter, schedule);
    // The real port is opened once the user has chosen it; until then the unit is not used.
    link.setUnitInUse(IsSimulatedUnit());

    ConversionOptions recording;
    NoCommentMail mailer;
    MacroExecutor executor(schedule, macros, link, prompter, recording, mailer);
    Mainform* mainformPointer = nullptr;
    Rs232cRunner runner(executor, prompter, [&mainformPointer] {
        // After the failure message: close through the normal shutdown, so everything is saved.
        QMetaObject::invokeMethod(mainformPointer, &QWidget::close, Qt::QueuedConnection);
    });
    Mainform mainform(schedule, folder, clock, runner);
    mainformPointer = &mainform;
    runner.setMainWindow(&mainform);
    link.setMainWindowShown([&mainform] { return mainform.mainWindowShown(); });

    UnixSignalWatcher signalWatcher;
    QObject::connect(&signalWatcher, &UnixSignalWatcher::stopRequested, &mainform, &QWidget::close);

    mainform.startUp();
    return app.exec();
}
