#pragma once

#include <QObject>

class QSocketNotifier;

namespace quillan {

// Turns SIGTERM and SIGINT into a Qt signal delivered on the event loop, so that a stop request
// runs the same shutdown as closing the window.
class UnixSignalWatcher final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UnixSignalWatcher)

public:
    explicit UnixSignalWatcher(QObject* parent = nullptr);
    ~UnixSignalWatcher() override;

Q_SIGNALS:
    void stopRequested();

private:
    void drain();

    QSocketNotifier* m_notifier = nullptr;
};

} // namespace quillan
