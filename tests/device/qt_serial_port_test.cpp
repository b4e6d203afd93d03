#include "device/qt_serial_port.h"

#include "core/log.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QSerialPort>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace quillan {
namespace {

// The adapter against a pseudo-terminal pair made by socat: port 1 is one end, the test holds
// the other. A pseudo-terminal has no modem lines: RTS and DTR cannot be set (the system
// refuses the request) and CD always reads off, so the adapter's line handling beyond "no error,
// CD off" is not covered here; the unit's use of RTS and CD is tested against the simulator.
class QtSerialPortTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString socat = QStandardPaths::findExecutable(QStringLiteral("socat"));
        if (socat.isEmpty()) {
            GTEST_SKIP() << "socat is not installed";
        }
        ASSERT_TRUE(m_folder.isValid());
        m_ours = m_folder.filePath(QStringLiteral("ttyA"));
        const QString theirs = m_folder.filePath(QStringLiteral("ttyB"));
        m_socat.start(
            socat, {QStringLiteral("pty,raw,echo=0,link=") + m_ours, QStringLiteral("pty,raw,echo=0,link=") + theirs});
        ASSERT_TRUE(m_socat.waitForStarted());
        const QDeadlineTimer deadline(5000);
        while (!(QFile::exists(m_ours) && QFile::exists(theirs)) && !deadline.hasExpired()) {
            QThread::msleep(10);
        }
        ASSERT_TRUE(QFile::exists(m_ours) && QFile::exists(theirs));
        qputenv("QUILLAN_SERIAL_PORTS", (m_ours + u':' + m_folder.filePath(QStringLiteral("missing"))).toLocal8Bit());
        m_peer.setPortName(theirs);
        ASSERT_TRUE(m_peer.open(QIODevice::ReadWrite));
    }

    void TearDown() override
    {
        qunsetenv("QUILLAN_SERIAL_PORTS");
        m_peer.close();
        if (m_socat.state() != QProcess::NotRunning) {
            m_socat.terminate();
            m_socat.waitForFinished(5000);
        }
    }

    // What the far end receives, waiting up to five seconds for `size` bytes.
    QByteArray peerReceives(qsizetype size)
    {
        QByteArray received;
        const QDeadlineTimer deadline(5000);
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
        ASSERT_TRUE(m_peer.waitForBytesWritten(5000));
    }

    // What the adapter has received, looking until `size` bytes came or five seconds passed.
    static QByteArray adapterReceives(QtSerialPort& port, qsizetype size)
    {
        QByteArray received;
        const QDeadlineTimer deadline(5000);
        while (received.size() < size && !deadline.hasExpired()) {
            received += port.readAll();
            QThread::msleep(5);
        }
        return received;
    }

    static QByteArray AllByteValues()
    {
        QByteArray bytes;
        for (int value = 0; value < 256; ++value) {
            bytes.append(static_cast<char>(value));
        }
        return bytes;
    }

    QTemporaryDir m_folder;
    QString m_ours;
    QProcess m_socat;
    QSerialPort m_peer;
};

TEST_F(QtSerialPortTest, ListsTheDevicesOfTheEnvironmentInOrder)
{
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

    for (const QString& settings : {QStringLiteral("9600,n,8,1"), QStringLiteral("38400,n,8,1")}) {
        ASSERT_TRUE(port.setSettings(settings)) << port.lastErrorDescription().toStdString();
        EXPECT_EQ(port.lastError(), serial_error::kNone);

        ASSERT_TRUE(port.write(bytes)) << port.lastErrorDescription().toStdString();
        EXPECT_EQ(peerReceives(bytes.size()), bytes);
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
    for (const QString& settings : {QStringLiteral("9600,x,8,1"), QStringLiteral("fast"), QStringLiteral("9600,n,8")}) {
        EXPECT_FALSE(port.setSettings(settings));
        EXPECT_EQ(port.lastError(), serial_error::kInvalidSetting);
    }
    ASSERT_TRUE(port.write(QByteArrayLiteral("@")));
    EXPECT_EQ(peerReceives(1), QByteArrayLiteral("@"));
}

TEST_F(QtSerialPortTest, ModemLinesOfAPseudoTerminalAreNoError)
{
    QtSerialPort port;
    ASSERT_TRUE(port.open(1));
    EXPECT_TRUE(port.setDtr(true));
    EXPECT_TRUE(port.setRts(false));
    EXPECT_FALSE(port.carrierDetect());
    EXPECT_EQ(port.lastError(), serial_error::kNone);
}

TEST_F(QtSerialPortTest, OpenFailuresCarryTheirNumbers)
{
    QtSerialPort first;
    ASSERT_TRUE(first.open(1));

    struct Case
    {
        int portNumber;
        int error;
    };
    // A second opener of the same device; a listed device that does not exist; numbers beyond
    // the list and below 1.
    for (const Case c : {Case{1, serial_error::kPortAlreadyOpen}, Case{2, serial_error::kPortNotFound},
                         Case{3, serial_error::kPortNotFound}, Case{0, serial_error::kInvalidPortNumber}}) {
        QtSerialPort second;
        EXPECT_FALSE(second.open(c.portNumber)) << c.portNumber;
        EXPECT_EQ(second.lastError(), c.error) << c.portNumber;
        EXPECT_FALSE(second.lastErrorDescription().isEmpty());
        EXPECT_FALSE(second.isOpen());
    }
    EXPECT_FALSE(first.open(1));
    EXPECT_EQ(first.lastError(), serial_error::kPortAlreadyOpen);

    first.close();
    EXPECT_FALSE(first.write(QByteArrayLiteral("x")));
    EXPECT_EQ(first.lastError(), serial_error::kPortNotOpen);
    EXPECT_TRUE(first.open(1));
}

TEST_F(QtSerialPortTest, EveryFailureIsLoggedWithItsNumberDescriptionAndPort)
{
    const QString logPath = m_folder.filePath(QStringLiteral("quillan.log"));
    LogFile::install(logPath);
    QtSerialPort port;
    EXPECT_FALSE(port.open(2));
    const int missingError = port.lastError();
    const QString missingDescription = port.lastErrorDescription();
    EXPECT_FALSE(port.write(QByteArrayLiteral("x")));
    LogFile::uninstall();

    QFile file(logPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(log.contains(QStringLiteral(" W quillan.device: Serial port %1: error %2, %3\n")
                                 .arg(m_folder.filePath(QStringLiteral("missing")))
                                 .arg(missingError)
                                 .arg(missingDescription)))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral(": error %1, ").arg(serial_error::kPortNotOpen))) << log.toStdString();
}

} // namespace
} // namespace quillan
