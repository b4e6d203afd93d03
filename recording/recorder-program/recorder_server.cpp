#include "recorder_server.h"

#include "core/log.h"
#include "recorder_session.h"
#include "recording/recorder_wire_socket.h"

#include <QLocalSocket>

namespace quillan {
namespace {

constexpr int kLiveServerProbeMs = 1000;
constexpr int kLastAnswerFlushMs = 2000;

// A server that answers at the name is alive; a name nobody answers is a leftover.
bool SomeoneListensAt(const QString& name)
{
    QLocalSocket probe;
    probe.connectToServer(name);
    const bool answered = probe.waitForConnected(kLiveServerProbeMs);
    probe.abort();
    return answered;
}

} // namespace

RecorderServer::RecorderServer(RecorderSession& session, int clientWaitMs, QObject* parent)
    : QObject(parent), m_session(session)
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &RecorderServer::accept);
    m_clientWait.setSingleShot(true);
    m_clientWait.setInterval(clientWaitMs);
    connect(&m_clientWait, &QTimer::timeout, this, [this] {
        qCWarning(lcRecording) << "no client came; the record program ends";
        end();
    });
}

std::optional<QString> RecorderServer::listen(const QString& name)
{
    // Listening for one user only puts the socket in place by a rename, which would silently
    // take the name from a live server: ask first.
    if (SomeoneListensAt(name)) {
        return QStringLiteral("another recorder already listens at ") + name;
    }
    // Whatever is left at the name belongs to a program that is gone.
    QLocalServer::removeServer(name);
    if (!m_server.listen(name)) {
        return m_server.errorString();
    }
    m_clientWait.start();
    return std::nullopt;
}

void RecorderServer::accept()
{
    while (QLocalSocket* connection = m_server.nextPendingConnection()) {
        if (m_client) {
            qCWarning(lcRecording) << "refused a second client";
            connection->abort();
            connection->deleteLater();
            continue;
        }
        auto* client = new RecorderWireSocket(connection, this);
        if (!client->isConnected()) {
            client->deleteLater();
            continue;
        }
        m_client = client;
        m_clientWait.stop();
        connect(client, &RecorderWireSocket::received, this, &RecorderServer::answer);
        connect(client, &RecorderWireSocket::disconnected, this, &RecorderServer::clientGone);
        client->send(QStringLiteral("Open"));
    }
}

void RecorderServer::answer(const QString& text)
{
    const QString reply = m_session.answer(text);
    Q_EMIT changed();
    if (m_session.state() != RecorderSession::State::Finished) {
        m_client->send(reply);
        return;
    }
    // Free the name first, so that the next recording's program can take it at once.
    m_server.close();
    m_client->send(reply);
    m_client->flushBeforeClosing(kLastAnswerFlushMs);
    m_client->close();
    end();
}

void RecorderServer::clientGone()
{
    m_session.clientGone();
    Q_EMIT changed();
    end();
}

void RecorderServer::end()
{
    m_clientWait.stop();
    m_server.close();
    Q_EMIT finished();
}

} // namespace quillan
