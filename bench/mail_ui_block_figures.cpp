// How long the calling (window) thread is kept from its events while the mail library asks a
// server that accepts the connection and never greets: a 10 ms timer runs on the calling
// thread during a STAT that ends in the library's timeout, and the longest gap between two of
// its events is reported.
//   MAIL_TIMEOUT_SECONDS=5 mail_ui_block_figures
#include "core/qt_event_pump.h"
#include "mail/curl_vmime_mail_library.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int timeoutSeconds = std::max(1, qEnvironmentVariableIntValue("MAIL_TIMEOUT_SECONDS"));

    // Listening without ever accepting: the kernel completes the connection, nobody speaks.
    const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(silent, 4) != 0 ||
        ::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::perror("silent server");
        return 1;
    }
    const QString server = QStringLiteral("127.0.0.1:%1").arg(ntohs(address.sin_port));

    QElapsedTimer clock;
    qint64 last = -1;
    qint64 longestGap = 0;
    int events = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (last >= 0) {
            longestGap = std::max(longestGap, now - last);
        }
        last = now;
        ++events;
    });

    QTemporaryDir folder;
    quillan::QtEventPump pump;
    quillan::CurlVmimeMailLibrary library(pump, quillan::MailConnectionOptions{QString(), timeoutSeconds});
    clock.start();
    ticker.start();
    const quillan::MailAnswer answer = library.RcvMail(server, QStringLiteral("user"), QStringLiteral("password"),
                                                       QStringLiteral("STAT"), folder.path());
    const qint64 callNs = clock.nsecsElapsed();
    ticker.stop();
    ::close(silent);

    const QString* error = std::get_if<QString>(&answer);
    std::printf("STAT against a silent server: %.2f s, answer: %s\n", static_cast<double>(callNs) / 1e9,
                error ? error->toUtf8().constData() : "values (unexpected)");
    std::printf("timer events on the calling thread: %d (every 10 ms asked)\n", events);
    std::printf("longest gap between two timer events: %.1f ms\n", static_cast<double>(longestGap) / 1e6);
    return error ? 0 : 1;
}
