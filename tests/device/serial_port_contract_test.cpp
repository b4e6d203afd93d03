// What the program relies on from any serial port: the error numbers it acts on. The simulated
// unit and the Qt adapter (over a pseudo-terminal pair) must give the same ones.
#include "device/qt_serial_port.h"
#include "device/tessaro_simulator.h"
#include "pty_pair.h"

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace quillan {
namespace {

// Port 1 exists; port 2 is listed but missing; port 3 is past every port.
struct SimulatedUnitPort
{
    // The simulator needs no setup, so it is always available and prepare cannot fail.
    static bool available() { return true; }
    bool prepare() { return true; }
    static std::unique_ptr<SerialPort> make() { return std::make_unique<TessaroSimulator>(); }
};

struct QtAdapterPort
{
    // The adapter needs socat, and prepare makes the pseudo-terminal pair that supplies its port
    // list.
    static bool available() { return test::PtyPair::socatInstalled(); }
    bool prepare() { return pty.make(); }
    static std::unique_ptr<SerialPort> make() { return std::make_unique<QtSerialPort>(); }

    // The pair lives as long as the fixture, so its devices and environment variable last through
    // the test.
    test::PtyPair pty;
};

template <typename Implementation> class SerialPortContractTest : public ::testing::Test
{
protected:
    // The implementation is prepared before the port is made, because the adapter's port numbers
    // come from the pair.
    void SetUp() override
    {
        if (!Implementation::available()) {
            // Only the adapter can be unavailable, which is why the message names socat.
            GTEST_SKIP() << "socat is not installed";
        }
        ASSERT_TRUE(m_implementation.prepare());
        m_port = Implementation::make();
    }

    SerialPort& port() { return *m_port; }

    // Declared before m_port, so m_port is destroyed first and the port goes away before the pair
    // is torn down.
    Implementation m_implementation;
    std::unique_ptr<SerialPort> m_port;
};

using Implementations = ::testing::Types<SimulatedUnitPort, QtAdapterPort>;
TYPED_TEST_SUITE(SerialPortContractTest, Implementations);

TYPED_TEST(SerialPortContractTest, OpenFailuresCarryTheNumbersTheProgramActsOn)
{
    struct Case
    {
        int portNumber;
        int error;
    };
    // Ports 0 and -1 lie below the first port, 2 is listed but missing, and 3 lies past every
    // listed port.
    for (const Case c : {Case{0, serial_error::kInvalidPortNumber}, Case{-1, serial_error::kInvalidPortNumber},
                         Case{2, serial_error::kPortNotFound}, Case{3, serial_error::kPortNotFound}}) {
        EXPECT_FALSE(this->port().open(c.portNumber)) << c.portNumber;
        EXPECT_EQ(this->port().lastError(), c.error) << c.portNumber;
        EXPECT_FALSE(this->port().lastErrorDescription().isEmpty()) << c.portNumber;
        EXPECT_FALSE(this->port().isOpen()) << c.portNumber;
    }

    ASSERT_TRUE(this->port().open(1));
    EXPECT_EQ(this->port().lastError(), serial_error::kNone);
    // Opening an open port fails with kPortAlreadyOpen but leaves the port open.
    EXPECT_FALSE(this->port().open(1));
    EXPECT_EQ(this->port().lastError(), serial_error::kPortAlreadyOpen);
    EXPECT_TRUE(this->port().isOpen());

    this->port().close();
    EXPECT_FALSE(this->port().isOpen());
    EXPECT_TRUE(this->port().open(1));
}

TYPED_TEST(SerialPortContractTest, EveryOperationOnAClosedPortIsPortNotOpen)
{
    SerialPort& port = this->port();
    // One lambda per operation lets the loop check lastError after each call and name the failing
    // index.
    const std::function<void()> operations[] = {
        [&] { EXPECT_FALSE(port.write(QByteArrayLiteral("x"))); },
        [&] { EXPECT_FALSE(port.setRts(true)); },
        [&] { EXPECT_FALSE(port.setDtr(true)); },
        [&] { EXPECT_FALSE(port.carrierDetect()); },
        [&] { EXPECT_TRUE(port.readAll().isEmpty()); },
        [&] { EXPECT_EQ(port.inBufferCount(), 0); },
        [&] { EXPECT_EQ(port.outBufferCount(), 0); },
        [&] { port.discardInput(); },
        [&] { port.discardOutput(); },
    };
    ASSERT_TRUE(port.open(1));
    port.close();
    // A successful close leaves kNone, so each kPortNotOpen seen below comes from the operation
    // just run.
    EXPECT_EQ(port.lastError(), serial_error::kNone);
    int index = 0;
    for (const auto& operation : operations) {
        operation();
        EXPECT_EQ(port.lastError(), serial_error::kPortNotOpen) << "operation " << index;
        ++index;
    }
    // Line settings may be chosen before the port opens.
    EXPECT_TRUE(port.setSettings(QStringLiteral("9600,n,8,1")));
    EXPECT_EQ(port.lastError(), serial_error::kNone);
}

TYPED_TEST(SerialPortContractTest, RefusedSettingsAreInvalidPropertyValueAndThePortGoesOn)
{
    SerialPort& port = this->port();
    ASSERT_TRUE(port.open(1));
    // The empty string is refused the same way as the malformed ones.
    for (const QString& settings :
         {QStringLiteral("9600,x,8,1"), QStringLiteral("fast"), QStringLiteral("9600,n,8"), QStringLiteral("")}) {
        EXPECT_FALSE(port.setSettings(settings)) << settings.toStdString();
        EXPECT_EQ(port.lastError(), serial_error::kInvalidSetting) << settings.toStdString();
    }
    for (const QString& settings : {QStringLiteral("9600,n,8,1"), QStringLiteral("38400,n,8,1")}) {
        EXPECT_TRUE(port.setSettings(settings)) << settings.toStdString();
        EXPECT_EQ(port.lastError(), serial_error::kNone);
    }
    // After refused and accepted settings, a write still goes through without error.
    EXPECT_TRUE(port.write(QByteArrayLiteral("@")));
    EXPECT_EQ(port.lastError(), serial_error::kNone);
}

} // namespace
} // namespace quillan
