/*
 * Implements the SerialPort interface over QSerialPort and gives the system's serial devices their
 * user-facing numbers. open looks a 1-based number up in ListSerialPorts, opens that path
 * read-write and applies the stored settings text, closing the port again if the settings are
 * refused. Every public operation ends in succeed, fail or failFromQt, which set m_error and
 * m_errorDescription. failFromQt also clears Qt's own error, so a later check of m_port.error()
 * sees only new failures. Reads first pull in what the system holds through collectInput, and
 * writes wait until Qt has handed the bytes on, so no event loop is needed.
 */
#include "qt_serial_port.h"

#include "line_settings.h"

#include "core/log.h"

#include <QDeadlineTimer>
#include <QSerialPortInfo>
#include <QStringList>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <sys/ioctl.h>
#include <termios.h>
#endif

namespace quillan {

namespace {

// A write hands 64 bytes at most to the system; even at 9600 bit/s that is gone well within
// this, so running out of it means the device no longer takes data.
constexpr int kWriteWaitMs = 2000;
// Reads per collection: each takes one chunk the system holds, so this bounds a single
// collection on a line that never falls silent.
constexpr int kMaxReadsPerCollection = 64;

// These are the descriptions stored with each error number; failFromQt adds Qt's own error text
// after them in parentheses.
const QString kDeviceUnavailable = QStringLiteral("Device unavailable");
const QString kInvalidPortNumber = QStringLiteral("Invalid port number");
const QString kPortAlreadyOpen = QStringLiteral("Port already open");
const QString kInvalidPropertyValue = QStringLiteral("Invalid property value");
const QString kDeviceIoError = QStringLiteral("Device I/O error");
const QString kPortNotOpen = QStringLiteral("Operation valid only when the port is open");

// Orders paths as people count: the digit runs compare by value, the rest by character.
bool NaturalLess(const QString& a, const QString& b)
{
    // i and j move separately because digit runs of different lengths are consumed in one step.
    // Example: "ttyS2" and "ttyS10" match through 'S', then runs "2" and "10" give lengths 1 and
    // 2, so the result is true.
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            const qsizetype startA = i;
            const qsizetype startB = j;
            while (i < a.size() && a[i].isDigit()) {
                ++i;
            }
            while (j < b.size() && b[j].isDigit()) {
                ++j;
            }
            // Compared as text once leading zeros are gone, so no run overflows a number.
            QStringView runA = QStringView(a).mid(startA, i - startA);
            QStringView runB = QStringView(b).mid(startB, j - startB);
            // At least one digit is kept, so "007" becomes "7" and "0" stays "0"; equal runs fall
            // through to continue and the scan goes on.
            while (runA.size() > 1 && runA.front() == u'0') {
                runA = runA.mid(1);
            }
            while (runB.size() > 1 && runB.front() == u'0') {
                runB = runB.mid(1);
            }
            // Once leading zeros are gone, a longer run is the larger number; runs of equal length
            // compare digit by digit as text, which matches numeric order.
            if (runA.size() != runB.size()) {
                return runA.size() < runB.size();
            }
            if (const int order = runA.compare(runB); order != 0) {
                return order < 0;
            }
            continue;
        }
        // Other characters compare by UTF-16 code unit, so the comparison is case-sensitive: 'A'
        // (0x41) sorts before 'a' (0x61).
        if (a[i] != b[j]) {
            return a[i] < b[j];
        }
        ++i;
        ++j;
    }
    // When one side is used up, the side with fewer characters left is smaller, so a prefix sorts
    // first. Equal remainders give false both ways, which keeps this a strict ordering for
    // std::sort.
    return a.size() - i < b.size() - j;
}

// Even and Odd map to Qt's values; None, and any value the switch does not name, becomes NoParity.
QSerialPort::Parity QtParity(LineSettings::Parity parity)
{
    switch (parity) {
    case LineSettings::Parity::Even:
        return QSerialPort::EvenParity;
    case LineSettings::Parity::Odd:
        return QSerialPort::OddParity;
    case LineSettings::Parity::None:
        break;
    }
    return QSerialPort::NoParity;
}

} // namespace

// Numbers are handed out after sorting, so entry n is the nth path. With the variable set, the
// given order is kept and empty items are dropped: "/dev/a::/dev/b" gives 1 and 2.
std::vector<SerialPortEntry> ListSerialPorts()
{
    QStringList paths;
    if (qEnvironmentVariableIsSet("QUILLAN_SERIAL_PORTS")) {
        paths = qEnvironmentVariable("QUILLAN_SERIAL_PORTS").split(u':', Qt::SkipEmptyParts);
    } else {
        const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
        for (const QSerialPortInfo& port : ports) {
            paths.append(port.systemLocation());
        }
        std::sort(paths.begin(), paths.end(), NaturalLess);
    }
    std::vector<SerialPortEntry> entries;
    entries.reserve(static_cast<std::size_t>(paths.size()));
    for (const QString& path : std::as_const(paths)) {
        // The size before push_back plus one gives 1-based numbers: 1, 2, 3, ...
        entries.push_back({static_cast<int>(entries.size()) + 1, path});
    }
    return entries;
}

// Starts from the text of kCommandSettings; it reaches the device only when open calls
// applySettings.
QtSerialPort::QtSerialPort() : m_settings(kCommandSettings.toString())
{}

QtSerialPort::~QtSerialPort() = default;

bool QtSerialPort::open(int portNumber)
{
    // An open port is refused rather than reopened, so the current connection and its settings
    // stay as they are.
    if (m_port.isOpen()) {
        return fail(serial_error::kPortAlreadyOpen, kPortAlreadyOpen);
    }
    if (portNumber < 1) {
        return fail(serial_error::kInvalidPortNumber, kInvalidPortNumber);
    }
    // The list is rebuilt at each open, so the number means the devices present now; a number past
    // the end reports kPortNotFound.
    const std::vector<SerialPortEntry> ports = ListSerialPorts();
    if (static_cast<std::size_t>(portNumber) > ports.size()) {
        return fail(serial_error::kPortNotFound, kDeviceUnavailable);
    }
    m_port.setPortName(ports[static_cast<std::size_t>(portNumber) - 1].path);
    // Qt's open errors are mapped onto the program's numbers: a missing device becomes 68, a
    // permission error 8005, and anything else 8002.
    if (!m_port.open(QIODevice::ReadWrite)) {
        switch (m_port.error()) {
        case QSerialPort::DeviceNotFoundError:
            return failFromQt(serial_error::kPortNotFound, kDeviceUnavailable);
        case QSerialPort::PermissionError: // locked by another program, or not ours to use
            return failFromQt(serial_error::kPortAlreadyOpen, kPortAlreadyOpen);
        default:
            return failFromQt(serial_error::kInvalidPortNumber, kInvalidPortNumber);
        }
    }
    // applySettings has already recorded the failure. Its number and text are copied, the port is
    // closed, and the copy is recorded again, so a failed open leaves the port closed with the
    // settings error.
    if (!applySettings()) {
        const int number = m_error;
        const QString description = m_errorDescription;
        m_port.close();
        return fail(number, description);
    }
    return succeed();
}

void QtSerialPort::close()
{
    if (m_port.isOpen()) {
        m_port.close();
    }
    // Clearing Qt's error even on a closed port keeps a stale error from being seen by the checks
    // of the next open.
    m_port.clearError();
    succeed();
}

bool QtSerialPort::isOpen() const
{
    return m_port.isOpen();
}

bool QtSerialPort::setSettings(const QString& settings)
{
    // The text is validated before it is stored. While the port is closed it is only kept and
    // applied at the next open; if applying to an open port fails, the previous text is restored
    // and applySettings' error remains.
    if (!ParseLineSettings(settings)) {
        return fail(serial_error::kInvalidSetting, kInvalidPropertyValue);
    }
    const QString previous = m_settings;
    m_settings = settings;
    if (m_port.isOpen() && !applySettings()) {
        m_settings = previous;
        return false;
    }
    return succeed();
}

bool QtSerialPort::applySettings()
{
    const std::optional<LineSettings> settings = ParseLineSettings(m_settings);
    // The chain stops at the first refused setter. Data bits are cast straight to Qt's enum, whose
    // values equal the bit counts. A stop-bit value of 2 selects two stop bits and anything else
    // one. Flow control is always off because the caller paces output.
    const bool applied = settings && m_port.setBaudRate(settings->baudRate) &&
                         m_port.setParity(QtParity(settings->parity)) &&
                         m_port.setDataBits(static_cast<QSerialPort::DataBits>(settings->dataBits)) &&
                         m_port.setStopBits(settings->stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) &&
                         m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (applied) {
        return succeed();
    }
    // A resource error means the device itself failed (24); any other refusal, including text that
    // no longer parses, counts as an invalid setting (380).
    if (m_port.error() == QSerialPort::ResourceError) {
        return failFromQt(serial_error::kDeviceIo, kDeviceIoError);
    }
    return failFromQt(serial_error::kInvalidSetting, kInvalidPropertyValue);
}

bool QtSerialPort::setDtr(bool on)
{
    return setModemLine(on, &QSerialPort::setDataTerminalReady);
}

bool QtSerialPort::setRts(bool on)
{
    return setModemLine(on, &QSerialPort::setRequestToSend);
}

bool QtSerialPort::setModemLine(bool on, bool (QSerialPort::*setter)(bool))
{
    if (!requireOpen()) {
        return false;
    }
    // A line the port does not support is not an error: Qt's error is cleared and the call
    // succeeds. A pseudo-terminal therefore accepts DTR and RTS changes that do nothing.
    if (!(m_port.*setter)(on)) {
        if (m_port.error() != QSerialPort::UnsupportedOperationError) {
            return failFromQt(serial_error::kDeviceIo, kDeviceIoError);
        }
        m_port.clearError();
    }
    return succeed();
}

bool QtSerialPort::carrierDetect()
{
    if (!requireOpen()) {
        return false;
    }
    // pinoutSignals reports failure only through error(), so the error is checked right after the
    // call.
    const QSerialPort::PinoutSignals pins = m_port.pinoutSignals();
    if (m_port.error() != QSerialPort::NoError) {
        if (m_port.error() != QSerialPort::UnsupportedOperationError) {
            failFromQt(serial_error::kDeviceIo, kDeviceIoError);
            return false;
        }
        m_port.clearError();
    }
    // The return value is the carrier state, not success. On a device failure, false comes back
    // with lastError set, and only lastError tells the two apart.
    succeed();
    return pins.testFlag(QSerialPort::DataCarrierDetectSignal);
}

bool QtSerialPort::write(const QByteArray& bytes)
{
    if (!requireOpen()) {
        return false;
    }
    // A short hand-over to Qt counts as a device failure at once.
    if (m_port.write(bytes) != bytes.size()) {
        return failFromQt(serial_error::kDeviceIo, kDeviceIoError);
    }
    const QDeadlineTimer deadline(kWriteWaitMs);
    // Each wait gets the time left until the deadline; a wait that ends with a timeout or no error
    // just loops until the bytes are gone or the 2 s run out.
    while (m_port.bytesToWrite() > 0 && !deadline.hasExpired()) {
        if (!m_port.waitForBytesWritten(static_cast<int>(deadline.remainingTime())) &&
            m_port.error() != QSerialPort::TimeoutError && m_port.error() != QSerialPort::NoError) {
            return failFromQt(serial_error::kDeviceIo, kDeviceIoError);
        }
    }
    // Qt's timeout error is cleared and the stall is reported as error 24 with its own suffix.
    if (m_port.bytesToWrite() > 0) {
        m_port.clearError();
        return fail(serial_error::kDeviceIo, kDeviceIoError + QStringLiteral(" (write timed out)"));
    }
    m_port.clearError();
    return succeed();
}

bool QtSerialPort::collectInput()
{
    // waitForReadyRead(0) polls without blocking; each true moves one chunk into Qt's buffer. The
    // loop ends when nothing is waiting or after 64 reads, and a timeout error is the normal end.
    for (int reads = 0; reads < kMaxReadsPerCollection && m_port.waitForReadyRead(0); ++reads) {
    }
    switch (m_port.error()) {
    case QSerialPort::NoError:
        return succeed();
    case QSerialPort::TimeoutError: // nothing more had arrived
        m_port.clearError();
        return succeed();
    default:
        return failFromQt(serial_error::kDeviceIo, kDeviceIoError);
    }
}

QByteArray QtSerialPort::readAll()
{
    // A failure returns an empty array, the same as no data; only lastError shows the difference.
    if (!requireOpen() || !collectInput()) {
        return {};
    }
    return m_port.readAll();
}

int QtSerialPort::inBufferCount()
{
    // A failure reads as 0 bytes waiting; lastError tells it apart from an empty buffer.
    if (!requireOpen() || !collectInput()) {
        return 0;
    }
    return static_cast<int>(m_port.bytesAvailable());
}

int QtSerialPort::outBufferCount()
{
    if (!requireOpen()) {
        return 0;
    }
    // The system's own queue counts too: the unit must not see the next block before the last
    // one has left the wire.
    int queued = 0;
#ifdef Q_OS_UNIX
    // TIOCOUTQ gives the driver's queue. A failed ioctl counts that queue as 0, and off Unix only
    // Qt's buffer is counted.
    if (::ioctl(m_port.handle(), TIOCOUTQ, &queued) == -1) {
        queued = 0;
    }
#endif
    succeed();
    return static_cast<int>(m_port.bytesToWrite()) + queued;
}

void QtSerialPort::discardInput()
{
    if (!requireOpen()) {
        return;
    }
    // QSerialPort::clear drops both Qt's buffer and the driver's buffer in the given direction.
    if (!m_port.clear(QSerialPort::Input)) {
        failFromQt(serial_error::kDeviceIo, kDeviceIoError);
        return;
    }
    succeed();
}

void QtSerialPort::discardOutput()
{
    if (!requireOpen()) {
        return;
    }
    if (!m_port.clear(QSerialPort::Output)) {
        failFromQt(serial_error::kDeviceIo, kDeviceIoError);
        return;
    }
    succeed();
}

bool QtSerialPort::requireOpen()
{
    // Each operation on a closed port fails with 8018 through this check.
    if (!m_port.isOpen()) {
        return fail(serial_error::kPortNotOpen, kPortNotOpen);
    }
    return true;
}

bool QtSerialPort::succeed()
{
    m_error = serial_error::kNone;
    m_errorDescription.clear();
    return true;
}

bool QtSerialPort::fail(int number, const QString& description)
{
    m_error = number;
    m_errorDescription = description;
    // Each failure is logged with the port's name, or "(none chosen)" before open has set one.
    // fail returns false so callers can write return fail(...).
    const QString port = m_port.portName().isEmpty() ? QStringLiteral("(none chosen)") : m_port.portName();
    qCWarning(lcDevice).noquote()
        << QStringLiteral("Serial port %1: error %2, %3").arg(port).arg(number).arg(description);
    return false;
}

bool QtSerialPort::failFromQt(int number, const QString& description)
{
    // The text is read before clearError, and clearing makes the next m_port.error() check reflect
    // only later failures.
    const QString detail = m_port.errorString();
    m_port.clearError();
    return fail(number, detail.isEmpty() ? description : description + QStringLiteral(" (") + detail + u')');
}

} // namespace quillan
