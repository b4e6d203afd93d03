#pragma once

#include <QByteArray>
#include <QString>

namespace quillan {

// The error numbers the program acts on, as the port reports them.
namespace serial_error {
inline constexpr int kNone = 0;
inline constexpr int kDeviceIo = 24;            // the device failed while in use
inline constexpr int kInvalidSetting = 380;     // a line setting (such as 38400 bit/s) was refused
inline constexpr int kPortAlreadyOpen = 8005;   // the port is in use by another program
inline constexpr int kPortNotFound = 68;        // no such port: "device unavailable"
inline constexpr int kInvalidPortNumber = 8002; // a number no port can have, such as 0
inline constexpr int kPortNotOpen = 8018;       // an operation that needs the port open
} // namespace serial_error

// A serial port as the infrared unit's link uses it: one port chosen by number, line settings
// given as text such as "9600,n,8,1", the DTR and RTS outputs, the carrier-detect input, and
// reads of everything received so far. No flow control: output is paced by the caller.
// Every operation that can fail records an error number and description, kept until the next
// failing or clearing operation; lastError() is 0 after a success.
class SerialPort
{
public:
    virtual ~SerialPort() = default;

    virtual bool open(int portNumber) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // "9600,n,8,1" or "38400,n,8,1"; a refused rate reports kInvalidSetting.
    virtual bool setSettings(const QString& settings) = 0;
    virtual bool setDtr(bool on) = 0;
    virtual bool setRts(bool on) = 0;
    virtual bool carrierDetect() = 0;

    virtual bool write(const QByteArray& bytes) = 0;
    // Everything received so far, taken out of the input buffer.
    virtual QByteArray readAll() = 0;
    virtual int inBufferCount() = 0;
    virtual int outBufferCount() = 0;
    virtual void discardInput() = 0;
    virtual void discardOutput() = 0;

    virtual int lastError() const = 0;
    virtual QString lastErrorDescription() const = 0;
};

} // namespace quillan
