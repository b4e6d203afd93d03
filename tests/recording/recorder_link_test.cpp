/*
 * Exercises RecorderLink with a fake launcher, a fake clock and event pump, and a scripted
 * recorder program that listens on a real local socket inside a temporary folder. The launcher's
 * hook makes that program begin listening only on the fifth pumped round after the launch, so the
 * link has to keep trying to connect meanwhile. The tests check the commands the link sends after
 * the "Open" greeting, how OK, BUSY, error and missing answers set its sent and received texts and
 * busy flag, what reaches the history log, and how much fake time each wait takes.
 */
#include "recording/recorder_link.h"

#include "core/schedule.h"
#include "recording/process_launcher.h"
#include "recording/recorder_wire_socket.h"
#include "recording/recording_settings.h"
#include "scheduler/history_log.h"
#include "support/fake_clock.h"
#include "support/fake_event_pump.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace quillan {
namespace {

using namespace Qt::StringLiterals;

// Records each start; the program "comes up" (its server listens) a few rounds of events later.
class RecordingLauncher final : public ProcessLauncher
{
public:
    bool startDetached(const QString& program, const QStringList& arguments, const QString& workingFolder) override
    {
        // One line per launch: program, arguments joined by spaces, then the working folder.
        starts.append(program + u' ' + arguments.join(u' ') + u' ' + workingFolder);
        // The hook runs only for a launch made to succeed, so a failed launch never brings the
        // program up.
        if (succeeds && onStart) {
            onStart();
        }
        return succeeds;
    }

    QStringList starts;
    bool succeeds = true;
    std::function<void()> onStart;
};

// A recorder program of the test's making: greets with "Open" (unless told not to) and answers
// each command as the script says; no answer when the script gives none.
class ScriptedRecorderServer
{
public:
    explicit ScriptedRecorderServer(QString name) : m_name(std::move(name))
    {
        // accept is driven by newConnection, so connections are taken as the event loop delivers
        // them.
        QObject::connect(&m_server, &QLocalServer::newConnection, &m_server, [this] { accept(); });
    }

    // ASSERT_TRUE in a void method only returns from it; the failure is still recorded for the
    // running test.
    void listen() { ASSERT_TRUE(m_server.listen(m_name)) << m_server.errorString().toStdString(); }
    // Sends unasked text to the current client, which must already exist.
    void say(const QString& text) { m_client->send(text); }
    bool clientConnected() const { return m_client && m_client->isConnected(); }

    bool greets = true;
    // By default every command is answered with its own text followed by ":OK".
    std::function<std::optional<QString>(const QString&)> script = [](const QString& command) {
        return std::optional<QString>(command + u":OK"_s);
    };
    QStringList received;
    int connections = 0;

private:
    void accept()
    {
        // Each pending connection replaces m_client, so only the newest one is answered, while
        // connections counts them all.
        while (QLocalSocket* connection = m_server.nextPendingConnection()) {
            ++connections;
            m_client = std::make_unique<RecorderWireSocket>(connection);
            QObject::connect(m_client.get(), &RecorderWireSocket::received, m_client.get(),
                             [this](const QString& text) {
                                 received.append(text);
                                 // nullopt from the script means the command is kept in received
                                 // but never answered.
                                 if (const std::optional<QString> reply = script(text)) {
                                     m_client->send(*reply);
                                 }
                             });
            if (greets) {
                m_client->send(u"Open"_s);
            }
        }
    }

    QString m_name;
    QLocalServer m_server;
    std::unique_ptr<RecorderWireSocket> m_client;
};

class RecorderLinkTest : public testing::Test
{
protected:
    RecorderLinkTest()
    {
        // Becomes the program's one argument.
        settings.showRecorderWindow = 1;
        // Sent to the program as "Buffer=5000".
        settings.recordBufferMs = 5000;
        // Each round of the link's waits lets the real socket events run.
        pump.setOnEvents([] { QCoreApplication::processEvents(); });
        // The program needs a few rounds to come up; the link keeps trying to connect meanwhile.
        launcher.onStart = [this] {
            // rounds lives inside the lambda and starts at zero on every launch, so each launched
            // program comes up on its fifth round.
            pump.setOnEvents([this, rounds = 0]() mutable {
                if (++rounds == 5) {
                    server.listen();
                }
                QCoreApplication::processEvents();
            });
        };
    }

    bool start()
    {
        // The file name is handed over as a function returning a fixed path.
        return link.start(44100, 2, 16, [] { return u"/rec/2026_1213_210000_ニュース.WAV"_s; });
    }
    QStringList historyLines() const { return UsedHistoryLines(schedule); }

    static QStringList StartSequence()
    {
        // The seven commands in the order the link sends them, with values taken from the start
        // arguments and the settings.
        return {u"Fs=44100"_s, u"Ch=2"_s,        u"Bit=16"_s,
                u"Input=0"_s,  u"Buffer=5000"_s, u"FileName=/rec/2026_1213_210000_ニュース.WAV"_s,
                u"Start"_s};
    }

    QTemporaryDir folder;
    QString serverName = folder.filePath(u"recorder"_s);
    ScriptedRecorderServer server{serverName};
    test::FakeClock clock{TimeCode::fromParts(2026, 12, 13, 21, 0, 0)};
    test::FakeEventPump pump{clock};
    Schedule schedule{0, 2};
    HistoryLog history{schedule};
    RecordingSettings settings;
    RecordingLauncher launcher;
    // Declared last, so everything it is given is already built.
    RecorderLink link{launcher, clock, pump, history, settings, u"/opt/quillan/bin"_s, serverName};
};

TEST_F(RecorderLinkTest, StartsTheProgramAndSendsTheRecordingInOrder)
{
    ASSERT_TRUE(start());
    // The program is "record" in the given folder, the window setting is its one argument, and the
    // same folder is the working folder.
    EXPECT_EQ(launcher.starts, QStringList{u"/opt/quillan/bin/record 1 /opt/quillan/bin"_s});
    EXPECT_EQ(server.received, StartSequence());
    // After the start the last text sent and its answer stay readable.
    EXPECT_EQ(link.sendCommandText(), u"Start"_s);
    EXPECT_EQ(link.recCommandText(), u"Start:OK"_s);
    EXPECT_FALSE(link.busy());
}

TEST_F(RecorderLinkTest, WindowChoiceIsTheOneArgument)
{
    settings.showRecorderWindow = 0;
    ASSERT_TRUE(start());
    EXPECT_EQ(launcher.starts, QStringList{u"/opt/quillan/bin/record 0 /opt/quillan/bin"_s});
}

TEST_F(RecorderLinkTest, BusyAnswerConfirmsTheCommand)
{
    server.script = [](const QString& command) { return std::optional<QString>(command + u":BUSY"_s); };
    ASSERT_TRUE(start());
    EXPECT_EQ(server.received, StartSequence());
    // BUSY counts as an answer, so all seven commands go out, but the link reports busy.
    EXPECT_TRUE(link.busy());
}

TEST_F(RecorderLinkTest, ConfirmedStopLeavesBothTextsEmpty)
{
    ASSERT_TRUE(start());
    link.stop();
    EXPECT_EQ(server.received.last(), u"Stop"_s);
    // A stop answered with OK clears both texts and logs nothing.
    EXPECT_EQ(link.sendCommandText(), QString());
    EXPECT_EQ(link.recCommandText(), QString());
    EXPECT_FALSE(link.busy());
    EXPECT_EQ(historyLines(), QStringList());
    // The pause before the stop is a full second.
    EXPECT_GE(pump.elapsedMilliseconds(), 1000);
}

TEST_F(RecorderLinkTest, BusyStopKeepsTheTextsAndBlocksTheNextStart)
{
    ASSERT_TRUE(start());
    server.script = [](const QString& command) { return std::optional<QString>(command + u":BUSY"_s); };
    link.stop();
    EXPECT_EQ(link.sendCommandText(), u"Stop"_s);
    EXPECT_EQ(link.recCommandText(), u"Stop:BUSY"_s);
    EXPECT_TRUE(link.busy());

    // While busy a new start is refused before anything is launched: the start count stays at one.
    EXPECT_FALSE(start());
    EXPECT_EQ(launcher.starts.size(), 1);

    // The same text again is not sent, and the answer already there confirms it.
    link.stop();
    EXPECT_EQ(server.received.count(u"Stop"_s), 1);
    EXPECT_EQ(historyLines(), QStringList());
    // A busy stop does not drop the program's connection.
    EXPECT_TRUE(server.clientConnected());
}

TEST_F(RecorderLinkTest, ErrorReportGoesToTheHistoryAtTheStop)
{
    ASSERT_TRUE(start());
    server.say(u"Error=ディスクがいっぱいです"_s);
    // Pumps until the error text has replaced "Start:OK" as the link's last answer, for at most 20
    // rounds.
    for (int round = 0; round < 20 && link.recCommandText() == u"Start:OK"_s; ++round) {
        pump.processPendingEvents();
    }
    // The error is kept by the link and logged only when the stop comes.
    EXPECT_EQ(historyLines(), QStringList());
    link.stop();
    ASSERT_EQ(historyLines().size(), 1);
    EXPECT_TRUE(historyLines().first().contains(u"Error=ディスクがいっぱいです"_s))
        << historyLines().first().toStdString();
    EXPECT_EQ(link.recCommandText(), QString());
}

TEST_F(RecorderLinkTest, UnconfirmedStopIsLoggedAndTheProgramLetGo)
{
    ASSERT_TRUE(start());
    // From here on no command gets an answer, the stop included.
    server.script = [](const QString&) { return std::nullopt; };
    link.stop();
    ASSERT_EQ(historyLines().size(), 1);
    EXPECT_TRUE(historyLines().first().contains(u"録音の終了を検出できませんでした"_s))
        << historyLines().first().toStdString();
    EXPECT_EQ(link.sendCommandText(), QString());
    EXPECT_EQ(link.recCommandText(), QString());
    // The link lets the program go; pumping lets the close reach the server.
    for (int round = 0; round < 20 && server.clientConnected(); ++round) {
        pump.processPendingEvents();
    }
    EXPECT_FALSE(server.clientConnected());
}

TEST_F(RecorderLinkTest, RecorderThatNeverSaysOpenFailsAfterSixtyClockSeconds)
{
    server.greets = false;
    const TimeCode before = clock.now();
    EXPECT_FALSE(start());
    // The wait for the greeting runs on the fake clock and ends exactly 60 seconds after the
    // start.
    EXPECT_EQ(AddSeconds(before, 60), clock.now());
    // One connection in all: the link kept it while waiting instead of reconnecting.
    EXPECT_EQ(server.connections, 1);
    EXPECT_EQ(server.received, QStringList());
}

TEST_F(RecorderLinkTest, ProgramThatCannotStartFailsAtOnce)
{
    launcher.succeeds = false;
    const TimeCode before = clock.now();
    EXPECT_FALSE(start());
    // No time passes: a failed launch is not followed by any wait.
    EXPECT_EQ(clock.now(), before);
}

struct SilentCommandCase
{
    // Prefix of the command the program leaves unanswered.
    const char* silent;
    // How many commands of the start sequence reach the program, the silent one included: Buffer=
    // is the fifth, so 5.
    int commandsSent;
};

class UnconfirmedCommandTest : public RecorderLinkTest, public testing::WithParamInterface<SilentCommandCase>
{
};

TEST_P(UnconfirmedCommandTest, EndsTheStartWithoutStoppingTheRecorder)
{
    const QString silent = QString::fromUtf8(GetParam().silent);
    server.script = [silent](const QString& command) {
        return command.startsWith(silent) ? std::nullopt : std::optional<QString>(command + u":OK"_s);
    };
    const long long before = pump.elapsedMilliseconds();
    EXPECT_FALSE(start());
    // The link stops at the first unanswered command; for "Buffer=" the program got Fs, Ch, Bit,
    // Input and Buffer.
    EXPECT_EQ(server.received, StartSequence().mid(0, GetParam().commandsSent));
    // About five seconds of looking for the answer: 50 pauses of 100 ms between 51 looks.
    EXPECT_GE(pump.sleeps(), 50);
    EXPECT_GE(pump.elapsedMilliseconds() - before, 5000);
    // The program is not told to stop; it is let go, and ends by itself.
    for (int round = 0; round < 20 && server.clientConnected(); ++round) {
        pump.processPendingEvents();
    }
    EXPECT_FALSE(server.clientConnected());
    EXPECT_FALSE(server.received.contains(u"Stop"_s));
}

INSTANTIATE_TEST_SUITE_P(Commands, UnconfirmedCommandTest,
                         testing::Values(SilentCommandCase{"Fs=", 1}, SilentCommandCase{"Ch=", 2},
                                         SilentCommandCase{"Buffer=", 5}, SilentCommandCase{"FileName=", 6},
                                         SilentCommandCase{"Start", 7}));

TEST_F(RecorderLinkTest, NewProgramHearsTheWholeSequenceAfterAFailedStart)
{
    int fsAnswers = 0;
    server.script = [&fsAnswers](const QString& command) {
        // fsAnswers counts every Fs, so only the first one goes unanswered.
        if (command.startsWith(u"Fs="_s) && fsAnswers++ == 0) {
            return std::optional<QString>();
        }
        return std::optional<QString>(command + u":OK"_s);
    };
    // The first start fails at its first command.
    EXPECT_FALSE(start());
    // The next program is greeted by its own "Open", not by what the last one left.
    server.greets = true;
    // No hook this time, since the server already listens from the first start.
    launcher.onStart = nullptr;
    ASSERT_TRUE(start());
    // The second start opened a new connection instead of reusing the first.
    EXPECT_EQ(server.connections, 2);
    // The first connection heard only "Fs=44100"; the new one heard the full sequence.
    EXPECT_EQ(server.received, QStringList{u"Fs=44100"_s} + StartSequence());
}

} // namespace
} // namespace quillan
