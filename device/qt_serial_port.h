#pragma once

#include "serial_port.h"

#include <QSerialPort>
#include <QString>

#include <vector>

namespace quillan {

// One choosable port: the number the user types and the device it stands for.
struct SerialPortEntry
{
    int number = 0; // 1-based
    QString path;
};

// The ports in the order that gives them their numbers. Normally the serial devices the system
// reports, sorted by their path with digit runs compared as numbers (ttyS2 before ttyS10), so a
// number keeps its device as long as no device is added or removed before it.
// The environment variable QUILLAN_SERIAL_PORTS, a colon-separated list of device paths,
// replaces that list when set: it reaches devices the system does not report as serial ports,
// such as USB adapters with unusual names or pseudo-terminals.
std::vector<SerialPortEntry> ListSerialPorts();

// The serial port on Qt SerialPort. Works without a running event loop: writes wait until Qt
// has handed the bytes to the system, and every read first collects what has arrived.
// A port without modem lines (a pseudo-terminal, some adapters) still carries data: there
// the DTR and RTS changes do nothing and carrier detect reads off.
class QtSerialPort final : public SerialPort
{
public:
    QtSerialPort();
    ~QtSerialPort() override;
    QtSerialPort(const QtSerialPort&) = delete;
    QtSerialPort& operator=(const QtSerialPort&) = delete;

    bool open(int portNumber) override;
    void close() override;
    bool isOpen() const override;

    bool setSettings(const QString& settings) override;
    bool setDtr(bool on) override;
    bool setRts(bool on) override;
    bool carrierDetect() override;

    bool write(const QByteArray& bytes) override;
    QByteArray readAll() override;
    int inBufferCount() override;
    int outBufferCount() override;
    void discardInput() override;
    void discardOutput() override;

    int lastError() const override { return m_error; }
    QString lastErrorDescription() const override { return m_errorDescription; }

private:
    bool applySettings();
    bool setModemLine(bool on, bool (QSerialPort::*setter)(bool));
    // Moves what the system has received into Qt's buffer; false when the device failed.
    bool collectInput();
    bool requireOpen();
    bool succeed();
    bool fail(int number, const QString& description);
    bool failFromQt(int number, const QString& description);

    QSerialPort m_port;
    QString m_settings;
    int m_error = serial_error::kNone;
    QString m_errorDescription;
};

} // namespace quillan
