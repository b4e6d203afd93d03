#pragma once

#include "recorder_wire.h"

#include <QObject>
#include <QString>
#include <QStringView>

class QLocalSocket;

namespace quillan {

// One end of the connection between quillan and the record program: sends and receives whole
// texts. The socket name lives in a shared folder, so the other end must run as the same user;
// a peer of another user is refused and logged, and so is a peer that sends damaged frames.
class RecorderWireSocket final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecorderWireSocket)

public:
    // The calling end: connected by connectTo.
    explicit RecorderWireSocket(QObject* parent = nullptr);
    // The answering end: takes over a connection a server accepted and checks its peer at once.
    explicit RecorderWireSocket(QLocalSocket* accepted, QObject* parent = nullptr);
    ~RecorderWireSocket() override;

    // Starts connecting when neither connected nor connecting; the outcome arrives as events.
    void connectTo(const QString& serverName);
    // Connected to a peer that was let in.
    bool isConnected() const;
    // False when there is no admitted peer or the text does not fit into a frame.
    bool send(QStringView text);
    // Waits until what was sent has left, for an end that is about to go away.
    void flushBeforeClosing(int timeoutMs);
    // Ends the connection without a disconnected signal; the next one starts afresh.
    void close();

Q_SIGNALS:
    void received(const QString& text);
    // The peer went away, was refused or sent damaged frames. Comes once per connection.
    void disconnected();

private:
    void attach();
    void admitPeer();
    void readFrames();
    void drop();

    QLocalSocket* m_socket;
    RecorderFrameReader m_reader;
    bool m_admitted = false;
    // No connection, or its end was already reported.
    bool m_gone = true;
    // A peer of another user was refused since the last close.
    bool m_refusedPeer = false;
};

} // namespace quillan
