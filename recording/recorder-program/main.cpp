// record: the outside recorder of record method 1. quillan starts one per recording with the
// argument "1" (show this program's window) or "0" (none) and drives it over a local socket.
#include "recorder_server.h"
#include "recorder_session.h"
#include "recorder_window.h"
#include "recording/qt_audio_recorder.h"
#include "recording/recorder_wire.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char** argv)
{
    // Exactly one argument, "0" or "1", is accepted; anything else prints the usage line and exits
    // with 2.
    if (argc != 2 || (std::strcmp(argv[1], "0") != 0 && std::strcmp(argv[1], "1") != 0)) {
        std::fputs("usage: record 0|1  (1 shows the recorder's window)\n", stderr);
        return 2;
    }
    const bool showWindow = argv[1][0] == '1';
    std::unique_ptr<QCoreApplication> app;
    if (showWindow) {
        // The widget application is created only when a window is shown. Closing the window does
        // not end the program; only the server's finished signal does.
        auto widgets = std::make_unique<QApplication>(argc, argv);
        widgets->setQuitOnLastWindowClosed(false);
        app = std::move(widgets);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }

    std::unique_ptr<quillan::QtAudioRecorder> recorder;
    // The session calls this on each Start with the target's folder. The recorder it makes is held
    // here in main, so it outlives every call, and each new Start replaces the one before.
    quillan::RecorderSession session([&recorder](const QString& temporaryFolder) -> quillan::AudioRecorder& {
        recorder = std::make_unique<quillan::QtAudioRecorder>(temporaryFolder);
        return *recorder;
    });
    quillan::RecorderServer server(session);
    // For example, a live recorder already answering at the same name makes the program exit with
    // 1.
    if (const std::optional<QString> failure = server.listen(quillan::RecorderServerName())) {
        std::fprintf(stderr, "record: cannot listen: %s\n", qPrintable(*failure));
        return 1;
    }
    std::unique_ptr<quillan::RecorderWindow> window;
    if (showWindow) {
        window = std::make_unique<quillan::RecorderWindow>(session);
        QObject::connect(&server, &quillan::RecorderServer::changed, window.get(), &quillan::RecorderWindow::refresh);
        window->show();
    }
    // The queued connection lets the server's handler return before the event loop quits.
    QObject::connect(&server, &quillan::RecorderServer::finished, app.get(), &QCoreApplication::quit,
                     Qt::QueuedConnection);
    return app->exec();
}
