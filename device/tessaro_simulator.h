#pragma once

#include "serial_port.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <vector>

namespace quillan {

// One infrared signal the unit sent out: a learned signal with its bytes (end mark included),
// or a preset key as device code and key byte.
struct TransmittedSignal
{
    enum class Kind
    {
        Learned,
        Preset
    };

    Kind kind = Kind::Learned;
    QByteArray bytes;
    int device = 0;
    int key = 0;

    // "learned <length> <bytes in hex>" or "preset <device code> <key byte>".
    QString text() const;
    friend bool operator==(const TransmittedSignal&, const TransmittedSignal&) = default;
};

// Something the program did to the port, in the order it happened.
struct PortEvent
{
    enum class Kind
    {
        Write,
        Rts,
        Dtr,
        Settings,
        DiscardInput,
        DiscardOutput
    };

    Kind kind = Kind::Write;
    QByteArray bytes; // Write
    bool on = false;  // Rts, Dtr
    QString settings; // Settings

    // "write 01 72", "rts on", "dtr off", "settings 9600,n,8,1", "discard input", "discard output".
    QString text() const;
};

// The infrared unit as seen from its serial port, standing in for a port with the unit on it:
// for the tests and for trying the program without the hardware.
//
// Bytes written while RTS is off are commands, bytes written while RTS is on are signal data:
// every sequence of the program sends its command bytes between "RTS off" and "RTS on".
// The unit sleeps until the wake byte 01 and raises CD once it is ready; awake it answers "@"
// with "OK" and takes "r" followed by "Q" (arm for transmitting) or "A" (arm for learning).
// Armed for transmitting, it takes a learned signal up to its end mark 00 40 00 in blocks of at
// most 64 bytes (CD drops while it sends a block on and rises when it can take the next), or a
// preset code of two bytes, device code and key byte. The two are told apart by the first
// block: a learned signal's holds at least its three-byte end mark. It answers "P" when it sent
// the signal, "E" when the data came faster than it could take, "F" for a preset device or key
// it does not know. "Q" before a learned signal keeps it armed, "1" announces a preset code, "a"
// closes a test transmission. Armed for learning, it sends the signal of the remote-control key
// a test presses. It takes data at whatever rate it comes; the rate changes are in the trace.
//
// Time is counted in the program's looks at the port, never in clock time, so a test runs the
// same way every time: CD rises on the program's n-th look at it.
class TessaroSimulator final : public SerialPort
{
public:
    // With a log path, every transmitted signal also appends its text() line to that file.
    explicit TessaroSimulator(QString logPath = {});
    TessaroSimulator(const TessaroSimulator&) = delete;
    TessaroSimulator& operator=(const TessaroSimulator&) = delete;

    bool open(int portNumber) override;
    void close() override;
    bool isOpen() const override { return m_open; }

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

    // A remote-control key pressed in front of the unit while it is armed for learning: the
    // unit sends the signal, with the end mark added when it lacks one. False when not learning.
    bool pressRemoteKey(const QByteArray& signal);

    // Scripted behaviour.
    // Looks at CD after a wake before CD rises; negative: CD never rises (no unit answers).
    void setWakeDelay(int looks) { m_wakeDelay = looks; }
    // Looks at CD after a block of data before the unit can take the next one.
    void setBlockBusyLooks(int looks) { m_blockBusyLooks = looks; }
    void setProbeReply(const QByteArray& reply) { m_probeReply = reply; }
    // The next `count` signals, learned or preset, are answered with `reply` in place of the
    // unit's own answer; an empty reply is no answer at all. A signal counts as sent when its
    // answer begins with "P".
    void scriptReplies(int count, const QByteArray& reply);
    // 38400 bit/s is refused with error 380, as on a port that cannot do it.
    void setRefuseDataRate(bool refuse) { m_refuseDataRate = refuse; }
    // After `goodWrites` more successful writes, the next `failures` writes fail with the error.
    void failWrites(int goodWrites, int errorNumber, int failures = 1);
    // Bytes that arrive per look at the input; 0 is everything at once.
    void setArrivalChunk(int bytes) { m_arrivalChunk = bytes; }

    // What happened.
    const std::vector<TransmittedSignal>& transmitted() const { return m_transmitted; }
    const std::vector<PortEvent>& events() const { return m_events; }
    QStringList trace() const;
    // The bytes of every write, one entry per write.
    std::vector<QByteArray> writes() const;
    int closedTestTransmissions() const { return m_closedTestTransmissions; }
    // Ways the program broke the protocol (a block over 64 bytes, data while CD was off, a
    // command or data the unit did not expect, a signal cut short); empty when it kept to it.
    const QStringList& protocolFaults() const { return m_protocolFaults; }
    bool rts() const { return m_rts; }
    bool dtr() const { return m_dtr; }
    QString settings() const { return m_settings; }

private:
    enum class State
    {
        Asleep,
        Awake,
        AwaitingMode,
        Armed,
        PresetCode,
        Learning
    };

    void receiveCommand(std::uint8_t byte);
    void receiveData(const QByteArray& bytes);
    void receiveLearnedData(const QByteArray& bytes);
    void wake();
    void finishLearnedSignal();
    void finishPresetCode();
    // The unit's own answer unless the script says otherwise; logs the signal when sent.
    void answer(QByteArray reply, const TransmittedSignal& signal);
    void sendToHost(const QByteArray& bytes);
    void arrive();
    PortEvent& record(PortEvent::Kind kind);
    void protocolFault(const QString& what);
    bool requireOpen();
    bool succeed();
    bool fail(int number, const QString& description);

    QString m_logPath;
    bool m_open = false;
    QString m_settings;
    bool m_rts = false;
    bool m_dtr = false;
    int m_error = serial_error::kNone;
    QString m_errorDescription;

    State m_state = State::Asleep;
    bool m_cd = false;
    int m_cdCountdown = 0; // looks until CD rises; 0: no change pending
    QByteArray m_signal;   // learned data or preset bytes taken so far
    bool m_signalDamaged = false;
    QByteArray m_inFlight; // sent by the unit, not yet arrived
    QByteArray m_input;    // arrived, waiting to be read

    int m_wakeDelay = 2;
    int m_blockBusyLooks = 2;
    QByteArray m_probeReply = QByteArrayLiteral("OK");
    std::deque<QByteArray> m_scriptedReplies;
    bool m_refuseDataRate = false;
    int m_goodWritesLeft = 0;
    int m_failuresLeft = 0;
    int m_failureNumber = serial_error::kNone;
    int m_arrivalChunk = 0;

    std::vector<TransmittedSignal> m_transmitted;
    std::vector<PortEvent> m_events;
    int m_closedTestTransmissions = 0;
    QStringList m_protocolFaults;
};

} // namespace quillan
