/*
 * Wraps a QLocalSocket so that each side deals in whole recorder texts. The socket's signals go to
 * admitPeer, readFrames and drop. admitPeer checks the peer's user once the link is up, and only
 * then does readFrames decode and emit texts. drop aborts the socket and emits disconnected once
 * per connection, guarded by m_gone. close ends a link quietly by setting m_gone first.
 */
#include "recorder_wire_socket.h"

#include "core/log.h"

#include <QLocalSocket>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace quillan {
namespace {

// The user the peer process runs as must be ours. On Windows the pipe's access list already
// admits only the user who created it.
bool PeerRunsAsSameUser(QLocalSocket& socket, QString& peerUser)
{
#if defined(Q_OS_LINUX)
    // On Linux the peer's user comes from SO_PEERCRED; a failed query refuses the peer with
    // "unknown" as its user.
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    if (getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) {
        peerUser = QStringLiteral("unknown");
        return false;
    }
    peerUser = QString::number(credentials.uid);
    return credentials.uid == geteuid();
#elif defined(Q_OS_UNIX)
    uid_t uid = 0;
    gid_t gid = 0;
    if (getpeereid(static_cast<int>(socket.socketDescriptor()), &uid, &gid) != 0) {
        peerUser = QStringLiteral("unknown");
        return false;
    }
    peerUser = QString::number(uid);
    return uid == geteuid();
#else
    // Other platforms admit every peer here.
    Q_UNUSED(socket);
    Q_UNUSED(peerUser);
    return true;
#endif
}

} // namespace

RecorderWireSocket::RecorderWireSocket(QObject* parent) : QObject(parent), m_socket(new QLocalSocket(this))
{
    attach();
}

// An accepted socket is already connected, so m_gone starts false and the peer check runs now
// instead of waiting for connected.
RecorderWireSocket::RecorderWireSocket(QLocalSocket* accepted, QObject* parent)
    : QObject(parent), m_socket(accepted), m_gone(false)
{
    m_socket->setParent(this);
    attach();
    admitPeer();
}

RecorderWireSocket::~RecorderWireSocket()
{
    // Going away is no news for whoever owns this end.
    m_socket->disconnect(this);
}

void RecorderWireSocket::attach()
{
    connect(m_socket, &QLocalSocket::connected, this, &RecorderWireSocket::admitPeer);
    connect(m_socket, &QLocalSocket::readyRead, this, &RecorderWireSocket::readFrames);
    connect(m_socket, &QLocalSocket::disconnected, this, &RecorderWireSocket::drop);
}

void RecorderWireSocket::connectTo(const QString& serverName)
{
    // A fresh reader drops leftover bytes and any damaged mark from the previous connection.
    if (m_socket->state() == QLocalSocket::UnconnectedState) {
        m_reader = RecorderFrameReader();
        m_gone = false;
        m_socket->connectToServer(serverName);
    }
}

bool RecorderWireSocket::isConnected() const
{
    return m_admitted && m_socket->state() == QLocalSocket::ConnectedState;
}

bool RecorderWireSocket::send(QStringView text)
{
    const QByteArray frame = EncodeRecorderFrame(text);
    if (!isConnected() || frame.isEmpty()) {
        qCWarning(lcRecording) << "could not send to the recorder:" << text;
        return false;
    }
    // A short or failed write gives false; flush starts sending without blocking.
    const bool written = m_socket->write(frame) == frame.size();
    m_socket->flush();
    return written;
}

void RecorderWireSocket::flushBeforeClosing(int timeoutMs)
{
    // Stops when nothing is left to write, when the link is lost, or when a single wait of
    // timeoutMs fails.
    while (isConnected() && m_socket->bytesToWrite() > 0 && m_socket->waitForBytesWritten(timeoutMs)) {
    }
}

void RecorderWireSocket::close()
{
    // Setting m_gone before abort makes drop ignore any disconnected signal the abort raises.
    // Clearing m_refusedPeer lets the next refusal be logged again.
    m_gone = true;
    m_admitted = false;
    m_refusedPeer = false;
    m_socket->abort();
}

void RecorderWireSocket::admitPeer()
{
    QString peerUser;
    if (m_socket->state() != QLocalSocket::ConnectedState) {
        return;
    }
    if (!PeerRunsAsSameUser(*m_socket, peerUser)) {
        // A caller that keeps retrying meets the same peer again and again: say it once.
        if (!m_refusedPeer) {
            qCWarning(lcRecording) << "refused a recorder connection from user" << peerUser;
        }
        m_refusedPeer = true;
        drop();
        return;
    }
    m_admitted = true;
    // Bytes that arrived before admission stayed in the socket, since readFrames ignored them
    // until now; they are read here.
    readFrames();
}

void RecorderWireSocket::readFrames()
{
    if (!m_admitted) {
        return;
    }
    m_reader.append(m_socket->readAll());
    while (std::optional<QString> text = m_reader.next()) {
        Q_EMIT received(*text);
        if (!m_admitted) {
            return; // the receiver closed the connection
        }
    }
    if (m_reader.damaged()) {
        qCWarning(lcRecording) << "dropped a recorder connection that sent a damaged frame";
        drop();
    }
}

void RecorderWireSocket::drop()
{
    if (m_gone) {
        return;
    }
    m_gone = true;
    m_admitted = false;
    // abort may raise disconnected and call drop again; m_gone is already set, so disconnected is
    // emitted only once.
    m_socket->abort();
    Q_EMIT disconnected();
}

} // namespace quillan
