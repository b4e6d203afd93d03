// Both ends refuse a peer that runs as another user. The other user is played by a child
// process that drops to "nobody", which needs the tests to run as root.
#include "recording/recorder-program/recorder_server.h"

#include "core/schedule.h"
#include "recording/process_launcher.h"
#include "recording/recorder-program/recorder_session.h"
#include "recording/recorder_link.h"
#include "recording/recorder_wire.h"
#include "recording/recording_settings.h"
#include "scheduler/history_log.h"
#include "support/fake_clock.h"
#include "support/fake_event_pump.h"
#include "support/scripted_audio_recorder.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

namespace quillan {
namespace {

using namespace Qt::StringLiterals;

// What the other user's process saw.
enum ChildOutcome
{
    kClosedWithoutAnswer = 0,
    kAnswered = 1,
    kConnectFailed = 2,
    kNoOutcome = 3,
};

sockaddr_un AddressOf(const QString& name)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(name);
    std::copy(path.begin(), path.end(), address.sun_path);
    return address;
}

// Runs `body` in a child process as the user "nobody"; returns the child's pid.
pid_t RunAsNobody(const std::function<int()>& body)
{
    const passwd* nobody = getpwnam("nobody");
    if (!nobody) {
        return -1;
    }
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) {
            _exit(kNoOutcome);
        }
        // Ends even when the test dies before it could end the child.
        alarm(60);
        _exit(body());
    }
    return pid;
}

// Lets events run until the child ends; its exit code, or kNoOutcome.
int AwaitChild(pid_t pid)
{
    for (int round = 0; round < 1000; ++round) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : kNoOutcome;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return kNoOutcome;
}

// Connects to the recorder and waits for whatever comes first: an answer or the end.
int ConnectAndListen(const sockaddr_un& address)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        return kConnectFailed;
    }
    pollfd waiting{fd, POLLIN, 0};
    if (poll(&waiting, 1, 5000) != 1) {
        return kNoOutcome;
    }
    char byte = 0;
    return read(fd, &byte, 1) == 0 ? kClosedWithoutAnswer : kAnswered;
}

class RecorderPeerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (geteuid() != 0) {
            GTEST_SKIP() << "playing another user needs root";
        }
        // The other user must be able to reach the socket's folder.
        ASSERT_EQ(chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
    }

    QTemporaryDir folder;
};

class ProgramSideTest : public RecorderPeerTest
{
protected:
    void SetUp() override
    {
        RecorderPeerTest::SetUp();
        if (!IsSkipped()) {
            ASSERT_EQ(server.listen(name), std::nullopt);
        }
    }

    QString name = folder.filePath(u"recorder"_s);
    test::ScriptedAudioRecorder recorder;
    RecorderSession session{[this](const QString&) -> AudioRecorder& { return recorder; }};
    RecorderServer server{session};
};

TEST_F(ProgramSideTest, SocketFileKeepsOtherUsersOut)
{
    const sockaddr_un address = AddressOf(name);
    EXPECT_EQ(AwaitChild(RunAsNobody([&address] { return ConnectAndListen(address); })), kConnectFailed);
}

TEST_F(ProgramSideTest, PeerOfAnotherUserIsRefusedEvenWhenTheFileLetsItIn)
{
    // As where the file's permissions do not count.
    ASSERT_EQ(chmod(QFile::encodeName(name).constData(), 0777), 0);
    QSignalSpy finished(&server, &RecorderServer::finished);
    const sockaddr_un address = AddressOf(name);
    EXPECT_EQ(AwaitChild(RunAsNobody([&address] { return ConnectAndListen(address); })), kClosedWithoutAnswer);
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(session.state(), RecorderSession::State::Ready);
}

class NoLaunch final : public ProcessLauncher
{
public:
    bool startDetached(const QString&, const QStringList&, const QString&) override { return true; }
};

TEST_F(RecorderPeerTest, LinkRefusesARecorderOfAnotherUser)
{
    const QString name = folder.filePath(u"impostor"_s);
    const sockaddr_un address = AddressOf(name);
    int accepted[2];
    ASSERT_EQ(pipe(accepted), 0);
    // The other user's server greets every caller with "Open" and tells the test it did.
    const pid_t impostor = RunAsNobody([&address, &accepted] {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
            chmod(address.sun_path, 0777) != 0 || listen(fd, 8) != 0) {
            return kNoOutcome;
        }
        const QByteArray open = EncodeRecorderFrame(u"Open");
        for (;;) {
            const int client = accept(fd, nullptr, nullptr);
            // The caller may hang up before the greeting is written.
            if (write(accepted[1], "a", 1) != 1) {
                return kNoOutcome;
            }
            send(client, open.constData(), static_cast<size_t>(open.size()), MSG_NOSIGNAL);
            close(client);
        }
    });
    ASSERT_GT(impostor, 0);
    close(accepted[1]);
    for (int round = 0; round < 500 && !QFile::exists(name); ++round) {
        usleep(10000);
    }

    test::FakeClock clock{TimeCode::fromParts(2026, 12, 13, 21, 0, 0)};
    test::FakeEventPump pump{clock, 1000};
    pump.setOnEvents([] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        usleep(5000);
    });
    Schedule schedule{0, 2};
    HistoryLog history{schedule};
    RecordingSettings settings;
    NoLaunch launcher;
    RecorderLink link(launcher, clock, pump, history, settings, u"/opt/quillan/bin"_s, name);
    EXPECT_FALSE(link.start(44100, 2, 16, [] { return u"/rec/x.WAV"_s; }));
    EXPECT_EQ(link.recCommandText(), QString());

    kill(impostor, SIGKILL);
    waitpid(impostor, nullptr, 0);
    char byte = 0;
    EXPECT_EQ(read(accepted[0], &byte, 1), 1) << "the link never reached the other user's server";
    close(accepted[0]);
}

} // namespace
} // namespace quillan
