/*
 * Tests the Qt serial adapter against a socat pseudo-terminal pair. The fixture makes the pair,
 * which lists our end as port 1 and a missing device as port 2. It also opens the far end as a
 * plain QSerialPort peer. Each test opens the adapter by port number and checks what the peer
 * receives, or what the adapter reads back from the peer. Waits are polling loops with five-second
 * deadlines, because nothing here runs an event loop. A loop that runs out of time returns what it
 * has, so a failure shows as a mismatch rather than a hang.
 */
#include "device/qt_serial_port.h"

#include "core/log.h"
#include "pty_pair.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSerialPort>
#include <QThread>

#include <gtest/gtest.h>

namespace quillan {
namespace {

// The adapter against a pseudo-terminal pair: the adapter's line handling beyond "no error, CD
// off" is not covered here; the unit's use of RTS and CD is tested against the simulator.
class QtSerialPortTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without socat the pair cannot be made, so every test of this fixture is skipped rather
        // than failed.
        if (!test::PtyPair::socatInstalled()) {
            GTEST_SKIP() << "socat is not installed";
        }
        // make() also sets QUILLAN_SERIAL_PORTS, so it has to succeed before any adapter resolves
        // a port number to a path.
        ASSERT_TRUE(m_pty.make());
        m_ours = m_pty.ours();
        // The peer opens the far end by its path and stays outside the adapter's numbering.
        m_peer.setPortName(m_pty.theirs());
        ASSERT_TRUE(m_peer.open(QIODevice::ReadWrite));
    }

    void TearDown() override { m_peer.close(); }

    // What the far end receives, waiting up to five seconds for `size` bytes.
    QByteArray peerReceives(qsizetype size)
    {
        QByteArray received;
        const QDeadlineTimer deadline(5000);
        // Gathers reads in 50 ms slices, so 256 bytes that arrive in several pieces are joined
        // before the comparison.
        while (received.size() < size && !deadline.hasExpired()) {
            if (m_peer.waitForReadyRead(50)) {
                received += m_peer.readAll();
            }
        }
        return received;
    }

    void peerSends(const QByteArray& bytes)
    {
        m_peer.write(bytes);
        // Blocks until the peer has handed its bytes to the pseudo-terminal, so the adapter's
        // polling that follows has something to find.
        ASSERT_TRUE(m_peer.waitForBytesWritten(5000));
    }

    // What the adapter has received, looking until `size` bytes came or five seconds passed.
    static QByteArray adapterReceives(QtSerialPort& port, qsizetype size)
    {
        QByteArray received;
        const QDeadlineTimer deadline(5000);
        while (received.size() < size && !deadline.hasExpired()) {
            // Polls readAll every 5 ms instead of waiting on a signal, because the adapter is used
            // here without an event loop.
            received += port.readAll();
            QThread::msleep(5);
        }
        return received;
    }

    // The 256 values 0 to 255 include NUL and the high bytes, which a raw pair with echo off must
    // pass unchanged in both directions.
    static QByteArray AllByteValues()
    {
        QByteArray bytes;
        for (int value = 0; value < 256; ++value) {
            bytes.append(static_cast<char>(value));
        }
        return bytes;
    }

    test::PtyPair m_pty;
    QString m_ours;
    QSerialPort m_peer;
};

TEST_F(QtSerialPortTest, ListsTheDevicesOfTheEnvironmentInOrder)
{
    // Entries follow the order of the variable that make() set, ours then missing, and are
    // numbered from 1.
    const std::vector<SerialPortEntry> ports = ListSerialPorts();
    ASSERT_EQ(ports.size(), 2u);
    EXPECT_EQ(ports[0].number, 1);
    EXPECT_EQ(ports[0].path, m_ours);
    EXPECT_EQ(ports[1].number, 2);
}

TEST_F(QtSerialPortTest, CarriesEveryByteValueBothWaysAtBothRates)
{
    QtSerialPort port;
    ASSERT_TRUE(port.open(1)) << port.lastErrorDescription().toStdString();
    const QByteArray bytes = AllByteValues();

    // The same 256 bytes go out and come back at each of the two four-field setting strings.
    for (const QString& settings : {QStringLiteral("9600,n,8,1"), QStringLiteral("38400,n,8,1")}) {
        ASSERT_TRUE(port.setSettings(settings)) << port.lastErrorDescription().toStdString();
        EXPECT_EQ(port.lastError(), serial_error::kNone);

        ASSERT_TRUE(port.write(bytes)) << port.lastErrorDescription().toStdString();
        EXPECT_EQ(peerReceives(bytes.size()), bytes);
        // Once the peer has everything, nothing may still be queued in the adapter.
        EXPECT_EQ(port.outBufferCount(), 0);

        peerSends(bytes);
        EXPECT_EQ(adapterReceives(port, bytes.size()), bytes);
        EXPECT_EQ(port.lastError(), serial_error::kNone);
    }
}

TEST_F(QtSerialPortTest, CountsAndDiscardsInputWithoutAnEventLoop)
{
    QtSerialPort port;
    ASSERT_TRUE(port.open(1));
    // The count has to include the NUL and the 0xFF byte, giving 4.
    peerSends(QByteArrayLiteral("\x00PP\xFF"));
    const QDeadlineTimer deadline(5000);
    while (port.inBufferCount() < 4 && !deadline.hasExpired()) {
        QThread::msleep(5);
    }
    EXPECT_EQ(port.inBufferCount(), 4);
    port.discardInput();
    EXPECT_EQ(port.lastError(), serial_error::kNone);
    EXPECT_EQ(port.inBufferCount(), 0);
    EXPECT_TRUE(port.readAll().isEmpty());
}

TEST_F(QtSerialPortTest, RefusesMalformedSettingsAndKeepsWorking)
{
    QtSerialPort port;
    ASSERT_TRUE(port.open(1));
    // The three strings fail in three ways: an unknown parity letter, a single word, and a missing
    // fourth field.
    for (const QString& settings : {QStringLiteral("9600,x,8,1"), QStringLiteral("fast"), QStringLiteral("9600,n,8")}) {
        EXPECT_FALSE(port.setSettings(settings));
        EXPECT_EQ(port.lastError(), serial_error::kInvalidSetting);
    }
    // A refused setting must leave the port open and working, shown by one byte reaching the peer.
    ASSERT_TRUE(port.write(QByteArrayLiteral("@")));
    EXPECT_EQ(peerReceives(1), QByteArrayLiteral("@"));
}

TEST_F(QtSerialPortTest, ModemLinesOfAPseudoTerminalAreNoError)
{
    QtSerialPort port;
    ASSERT_TRUE(port.open(1));
    // A pseudo-terminal has no modem lines, yet setting them reports success, and carrier detect
    // reads false without an error.
    EXPECT_TRUE(port.setDtr(true));
    EXPECT_TRUE(port.setRts(false));
    EXPECT_FALSE(port.carrierDetect());
    EXPECT_EQ(port.lastError(), serial_error::kNone);
}

// The numbers common to every port are in the contract test; a second program on the same
// device is the adapter's own case.
TEST_F(QtSerialPortTest, SecondOpenerOfTheSameDeviceIsPortAlreadyOpen)
{
    QtSerialPort first;
    ASSERT_TRUE(first.open(1));
    QtSerialPort second;
    // The first adapter still holds the device, so the second one is refused and stays closed.
    EXPECT_FALSE(second.open(1));
    EXPECT_EQ(second.lastError(), serial_error::kPortAlreadyOpen);
    EXPECT_FALSE(second.isOpen());

    first.close();
    // Closing the first releases the device, so the same second object can now open it.
    EXPECT_TRUE(second.open(1));
}

TEST_F(QtSerialPortTest, EveryFailureIsLoggedWithItsNumberDescriptionAndPort)
{
    const QString logPath = m_pty.filePath(QStringLiteral("quillan.log"));
    // The log goes into the pair's temporary folder, so it is removed together with the pair.
    LogFile::install(logPath);
    QtSerialPort port;
    // Port 2 resolves to the missing path, so the logged line must carry that path with the number
    // and description read back here.
    EXPECT_FALSE(port.open(2));
    const int missingError = port.lastError();
    const QString missingDescription = port.lastErrorDescription();
    // A write on a port that never opened fails with kPortNotOpen, and that log line is checked
    // only by its number.
    EXPECT_FALSE(port.write(QByteArrayLiteral("x")));
    LogFile::uninstall();

    QFile file(logPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(log.contains(QStringLiteral(" W quillan.device: Serial port %1: error %2, %3\n")
                                 .arg(m_pty.filePath(QStringLiteral("missing")))
                                 .arg(missingError)
                                 .arg(missingDescription)))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral(": error %1, ").arg(serial_error::kPortNotOpen))) << log.toStdString();
}

} // namespace
} // namespace quillan
