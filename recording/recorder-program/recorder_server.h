#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

namespace quillan {

class RecorderSession;
class RecorderWireSocket;

// The record program's end of the connection: listens for quillan, greets its one client with
// "Open" and answers each text through the session. The program's work ends when the session
// is finished, when the client goes away, or when no client came in time.
class RecorderServer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecorderServer)

public:
    inline static constexpr int kClientWaitMs = 120000;

    explicit RecorderServer(RecorderSession& session, int clientWaitMs = kClientWaitMs, QObject* parent = nullptr);

    // Listens at `name` for this user only. A name left behind by a program that died is taken
    // over; one that a live server answers is not. The reason when listening failed.
    std::optional<QString> listen(const QString& name);

Q_SIGNALS:
    // The session's state changed.
    void changed();
    // Nothing more will happen: the program may end.
    void finished();

private:
    void accept();
    void answer(const QString& text);
    void clientGone();
    void end();

    RecorderSession& m_session;
    QLocalServer m_server;
    QTimer m_clientWait;
    RecorderWireSocket* m_client = nullptr;
};

} // namespace quillan
