/*
 * Drives a RecorderServer over a real local socket and checks what the client sees: the "Open"
 * greeting, one reply per command, a single finished signal after a stop or a lost client, refusal
 * of a second client and the handling of a damaged frame. Each fixture listens at a name inside
 * its own temporary folder. The session's factory returns the one scripted recorder, so its call
 * log shows what the server made the session do. The second group calls listen directly to check a
 * name already on disk, the socket file's permissions and a server that no client ever reaches.
 */
#include "recording/recorder-program/recorder_server.h"

#include "recording/recorder-program/recorder_session.h"
#include "recording/recorder_wire.h"
#include "recording/recorder_wire_socket.h"
#include "support/scripted_audio_recorder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quillan {
namespace {

using namespace Qt::StringLiterals;

// Lets events run until the condition holds; false when it still does not after a generous
// while, which only a fault makes happen.
bool EventuallyTrue(const std::function<bool()>& condition)
{
    // Ten seconds of real time; processEvents below spends at most 10 ms per round, so the
    // condition is looked at again every few milliseconds.
    QDeadlineTimer deadline(10000);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // The short sleep keeps the loop from spinning when no event is pending.
        QThread::msleep(1);
    }
    return true;
}

// quillan's end of the connection, as seen by the test.
struct TestClient
{
    explicit TestClient(const QString& name)
    {
        // Texts are kept in arrival order, so the first entry is always the server's greeting.
        QObject::connect(&socket, &RecorderWireSocket::received, &socket,
                         [this](const QString& text) { received.append(text); });
        socket.connectTo(name);
    }

    bool sendAndAwait(const QString& text)
    {
        // Counting from the current size lets one client send several commands in a row.
        const qsizetype before = received.size();
        // True once the count has grown after the send; it does not check that the new text
        // answers this command. The && skips the wait when the send fails.
        return socket.send(text) && EventuallyTrue([&] { return received.size() > before; });
    }

    RecorderWireSocket socket;
    QStringList received;
};

class RecordServerTest : public testing::Test
{
protected:
    // Listening before each test gives the name a listener before any client connects; nullopt
    // means no failure text.
    void SetUp() override { ASSERT_EQ(server.listen(name), std::nullopt); }

    QString target() const { return folder.filePath(u"take.WAV"_s); }

    QTemporaryDir folder;
    // Members are built in declaration order, so folder exists first and the socket name lies
    // inside it.
    QString name = folder.filePath(u"recorder"_s);
    test::ScriptedAudioRecorder recorder;
    // The temporary folder the session passes in is ignored; every call returns the same scripted
    // recorder.
    RecorderSession session{[this](const QString&) -> AudioRecorder& { return recorder; }};
    RecorderServer server{session};
    // The spy is connected at construction, so it counts every finished signal the test causes.
    QSignalSpy finished{&server, &RecorderServer::finished};
};

TEST_F(RecordServerTest, GreetsAnswersAndEndsAfterTheStop)
{
    TestClient client(name);
    ASSERT_TRUE(EventuallyTrue([&] { return !client.received.isEmpty(); }));
    EXPECT_EQ(client.received, QStringList{u"Open"_s});
    // The command is streamed on failure so the report names the command that got no answer.
    for (const QString& command : {u"Fs=48000"_s, u"FileName="_s + target(), u"Start"_s, u"Stop"_s}) {
        ASSERT_TRUE(client.sendAndAwait(command)) << command.toStdString();
    }
    // mid(1) skips the greeting; each reply is the command text followed by ":OK".
    EXPECT_EQ(client.received.mid(1),
              QStringList({u"Fs=48000:OK"_s, u"FileName="_s + target() + u":OK"_s, u"Start:OK"_s, u"Stop:OK"_s}));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(QFile::exists(target()));
    // The name is free for the next recording's program at once.
    QLocalServer next;
    // QLocalServer::listen fails on Unix while the socket file still exists, so this passes only
    // if the server removed its name when it finished.
    EXPECT_TRUE(next.listen(name)) << next.errorString().toStdString();
}

TEST_F(RecordServerTest, ClientGoingAwaySavesTheRecordingAndEnds)
{
    {
        // Leaving the block destroys the client and closes its socket while the recording runs.
        TestClient client(name);
        ASSERT_TRUE(EventuallyTrue([&] { return !client.received.isEmpty(); }));
        ASSERT_TRUE(client.sendAndAwait(u"FileName="_s + target()));
        ASSERT_TRUE(client.sendAndAwait(u"Start"_s));
    }
    ASSERT_TRUE(EventuallyTrue([&] { return finished.count() == 1; }));
    // The first four calls belong to the start; mid(4) checks that the disconnect led to stop,
    // save to the target and close, in that order.
    EXPECT_EQ(recorder.calls().mid(4), QStringList({u"stop"_s, u"save "_s + target(), u"close"_s}));
    EXPECT_TRUE(QFile::exists(target()));
}

TEST_F(RecordServerTest, SecondClientIsRefusedAndTheFirstGoesOn)
{
    TestClient client(name);
    ASSERT_TRUE(EventuallyTrue([&] { return !client.received.isEmpty(); }));
    // A plain QLocalSocket, so any frame the server might send stays in its buffer and can be
    // counted.
    QLocalSocket intruder;
    intruder.connectToServer(name);
    // The server drops the second connection on its own.
    ASSERT_TRUE(EventuallyTrue([&] { return intruder.state() == QLocalSocket::UnconnectedState; }));
    EXPECT_EQ(intruder.bytesAvailable(), 0);
    // The refused connection does not end the server, and the first client still gets answers.
    EXPECT_EQ(finished.count(), 0);
    EXPECT_TRUE(client.sendAndAwait(u"Ch=2"_s));
    EXPECT_EQ(client.received.last(), u"Ch=2:OK"_s);
}

TEST_F(RecordServerTest, DamagedFrameEndsTheClientAndTheRecordingIsSaved)
{
    QLocalSocket raw;
    raw.connectToServer(name);
    RecorderFrameReader reader;
    QStringList replies;
    // Frames split over several reads wait in the reader until they are complete; count is the
    // total number of replies, greeting included.
    const auto awaitReplies = [&](qsizetype count) {
        return EventuallyTrue([&] {
            reader.append(raw.readAll());
            while (std::optional<QString> text = reader.next()) {
                replies.append(*text);
            }
            return replies.size() >= count;
        });
    };
    ASSERT_TRUE(awaitReplies(1));
    // Both frames go in one write, so the server has to split them itself.
    raw.write(EncodeRecorderFrame(u"FileName="_s + target()) + EncodeRecorderFrame(u"Start"));
    // Greeting plus two replies makes three.
    ASSERT_TRUE(awaitReplies(3));
    EXPECT_EQ(replies.last(), u"Start:OK"_s);
    // A count of four gigabytes.
    raw.write(QByteArray(4, '\xFF'));
    raw.flush();
    // The damaged frame ends the client like a hang-up: the recording is saved and the server
    // finishes.
    ASSERT_TRUE(EventuallyTrue([&] { return finished.count() == 1; }));
    EXPECT_TRUE(QFile::exists(target()));
    // The server also closes its end of the connection.
    EXPECT_TRUE(EventuallyTrue([&] { return raw.state() == QLocalSocket::UnconnectedState; }));
}

TEST(RecordServerListenTest, NameLeftByADeadProgramIsTakenOver)
{
    QTemporaryDir folder;
    const QString name = folder.filePath(u"recorder"_s);
    // A socket file that nobody listens at any more.
    const int leftover = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(name);
    std::copy(path.begin(), path.end(), address.sun_path);
    // bind creates the socket file; closing without unlink leaves it on disk with no listener
    // behind it.
    ASSERT_EQ(bind(leftover, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    close(leftover);
    ASSERT_TRUE(QFile::exists(name));

    test::ScriptedAudioRecorder recorder;
    RecorderSession session([&recorder](const QString&) -> AudioRecorder& { return recorder; });
    RecorderServer server(session);
    // nullopt means the stale name was taken over.
    EXPECT_EQ(server.listen(name), std::nullopt);
    TestClient client(name);
    // A new client getting the greeting shows the server really listens there.
    EXPECT_TRUE(EventuallyTrue([&] { return client.received == QStringList{u"Open"_s}; }));
}

TEST(RecordServerListenTest, NameOfALiveServerIsLeftAlone)
{
    QTemporaryDir folder;
    const QString name = folder.filePath(u"recorder"_s);
    QLocalServer live;
    ASSERT_TRUE(live.listen(name));

    test::ScriptedAudioRecorder recorder;
    RecorderSession session([&recorder](const QString&) -> AudioRecorder& { return recorder; });
    RecorderServer server(session);
    // The live listener keeps the name, so listen reports a failure.
    const std::optional<QString> failure = server.listen(name);
    ASSERT_TRUE(failure.has_value());
    // The failure text names the socket path.
    EXPECT_TRUE(failure->contains(name));
    QLocalSocket client;
    client.connectToServer(name);
    // The connection still reaches the live server, so listen left its file alone.
    EXPECT_TRUE(EventuallyTrue([&] { return live.hasPendingConnections(); }));
}

TEST(RecordServerListenTest, SocketIsForItsOwnUserOnly)
{
    QTemporaryDir folder;
    const QString name = folder.filePath(u"recorder"_s);
    test::ScriptedAudioRecorder recorder;
    RecorderSession session([&recorder](const QString&) -> AudioRecorder& { return recorder; });
    RecorderServer server(session);
    ASSERT_EQ(server.listen(name), std::nullopt);
    struct stat status
    {
    };
    ASSERT_EQ(stat(QFile::encodeName(name).constData(), &status), 0);
    // No read, write or execute bits for group or others.
    EXPECT_EQ(status.st_mode & (S_IRWXG | S_IRWXO), 0u);
}

TEST(RecordServerListenTest, EndsWhenNoClientComes)
{
    QTemporaryDir folder;
    test::ScriptedAudioRecorder recorder;
    RecorderSession session([&recorder](const QString&) -> AudioRecorder& { return recorder; });
    // With 50 as the second argument and no client, the server is expected to finish on its own
    // well within the deadline.
    RecorderServer server(session, 50);
    QSignalSpy finished(&server, &RecorderServer::finished);
    ASSERT_EQ(server.listen(folder.filePath(u"recorder"_s)), std::nullopt);
    EXPECT_TRUE(EventuallyTrue([&] { return finished.count() == 1; }));
    // No command ever arrived, so the recorder was never touched.
    EXPECT_TRUE(recorder.calls().isEmpty());
}

} // namespace
} // namespace quillan
