#pragma once

#include "serial_port.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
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
// for the tests and for trying the program without the hardware. It sits on port kPortNumber.
//
// Bytes written while RTS is off are commands, bytes written while RTS is on are signal data:
// every sequence of the program sends its command bytes between "RTS off" and "RTS on".
// Commands count only at 9600 bit/s; data only at the data rate, 38400 bit/s, or 9600 bit/s on
// a port that refuses 38400. Data leaves the port's output buffer only while the program looks
// at it (outBufferCount) and reaches the unit then, so the program must wait for the buffer to
// drain before it expects anything of the unit.
// The unit sleeps until the wake byte 01 and raises CD once it is ready; awake it answers "@"
// with "OK" and takes "r" followed by "Q" (arm for transmitting) or "A" (arm for learning).
// Armed for transmitting, it takes a learned signal only after a "Q" announced it, up to its
// end mark 00 40 00 in blocks of at most 64 bytes (CD drops while it sends a block on and
// rises when it can take the next), and a preset code of two bytes, device code and key byte,
// only after a "1" announced it. It answers "P" when it sent the signal, "E" when the data came
// damaged (too fast, too long, at the wrong rate), "F" for a preset device or key it does not
// know. "a" closes a test transmission. Armed for learning, it sends the signal of the
// remote-control key a test presses. It expects DTR on whenever it answers.
//
// Time is counted in the program's looks at the port, never in clock time, so a test runs the
// same way every time: CD rises on the program's n-th look at it.
//
// The records (events, transmitted signals, protocol faults) keep at least the last
// kKeptRecords entries and at most twice as many, so a demonstration can run for months.
class TessaroSimulator final : public SerialPort
{
public:
    static constexpr int kPortNumber = 1;
    static constexpr std::size_t kKeptRecords = 10000;

    // Port operations a test can make fail.
    enum class Operation
    {
        Write,
        Discard, // of either buffer
        CarrierDetect
    };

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
    // For trying the program without a remote control: armed for learning, the unit hears a key
    // of its own after this many looks at its input, each press a different signal. 0, the
    // default, leaves every press to pressRemoteKey.
    void setDemonstrationKeyPress(int looks) { m_demonstrationLooks = looks; }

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
    // After `goodOnes` more successful operations of the kind, the next `failures` fail with the error.
    void failOperations(Operation operation, int goodOnes, int errorNumber, int failures = 1);
    void failWrites(int goodWrites, int errorNumber, int failures = 1)
    {
        failOperations(Operation::Write, goodWrites, errorNumber, failures);
    }
    // Looks at outBufferCount that still see written data before it has left the port.
    void setDrainLooks(int looks) { m_drainLooks = looks; }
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
    // command or data the unit did not expect or that no "Q" or "1" announced, a signal cut
    // short, a byte at the wrong rate, output not drained, an answer without DTR); empty when
    // it kept to it.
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
        Armed,         // for transmitting, with nothing announced
        LearnedSignal, // a "Q" announced a learned signal
        PresetCode,    // a "1" announced a preset code
        Learning
    };

    // An operation a test made fail: succeeds `goodLeft` more times, then fails `failuresLeft` times.
    struct ScriptedFailure
    {
        int goodLeft = 0;
        int failuresLeft = 0;
        int number = serial_error::kNone;

        bool strikes();
    };

    bool injectedFailure(Operation operation);
    bool armedForTransmitting() const;
    // Written data reaches the unit: the output buffer has drained.
    void deliverOutput();
    // A line or rate change, or a command, while data still waits in the output buffer.
    void requireDrained(const QString& what);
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
    int m_baudRate = 9600;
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
    QByteArray m_output;   // written by the program, not yet left the port
    int m_outputLooksLeft = 0;

    int m_wakeDelay = 2;
    int m_blockBusyLooks = 2;
    QByteArray m_probeReply = QByteArrayLiteral("OK");
    std::deque<QByteArray> m_scriptedReplies;
    bool m_refuseDataRate = false;
    std::array<ScriptedFailure, 3> m_failures; // one per Operation
    int m_arrivalChunk = 0;
    int m_drainLooks = 1;
    int m_demonstrationLooks = 0;
    int m_looksWhileLearning = 0;
    int m_demonstrationPresses = 0;

    std::vector<TransmittedSignal> m_transmitted;
    std::vector<PortEvent> m_events;
    int m_closedTestTransmissions = 0;
    QStringList m_protocolFaults;
};

} // namespace quillan
