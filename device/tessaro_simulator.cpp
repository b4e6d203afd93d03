/*
 * Simulates the infrared unit behind a serial port, and it moves forward only when the program
 * calls the port methods. write sorts bytes by RTS. With RTS off, each byte goes to
 * receiveCommand, which steps the State machine. With RTS on, the bytes wait in m_output until
 * outBufferCount or requireDrained hands them to receiveData. The unit's answers go through
 * sendToHost into m_inFlight and reach m_input only when readAll, inBufferCount or discardInput
 * calls arrive. Port operations end in succeed or fail, so lastError describes the latest one;
 * breaches of the protocol go only to protocolFault and never fail the call.
 */
#include "tessaro_simulator.h"

#include "line_settings.h"
#include "preset_codes.h"
#include "unit_sequences.h"

#include <QFile>

#include <algorithm>
#include <utility>

namespace quillan {

namespace {

// Blocks of learned data longer than this are recorded as faults and mark the signal damaged, so
// the unit answers "E".
constexpr int kMaxBlock = 64;
constexpr int kCommandRate = 9600; // also all a port that cannot do 38400 bit/s takes
// The rate that data must use unless m_refuseDataRate makes kCommandRate the data rate.
constexpr int kDataRate = 38400;

QString HexText(const QByteArray& bytes)
{
    // Upper-case hex pairs separated by spaces, e.g. bytes 0x01 0x0a give "01 0A".
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// Drops the oldest entries once there are twice `kept`, so trimming costs little per entry.
template <typename List> void KeepRecent(List& list, std::size_t kept)
{
    // With kept 10000, nothing is erased until the list reaches 20000 entries; then the oldest
    // 10000 go, leaving the newest 10000.
    if (static_cast<std::size_t>(list.size()) >= 2 * kept) {
        list.erase(list.begin(), list.end() - static_cast<qsizetype>(kept));
    }
}

// The signal of the n-th key the unit hears by itself: printable filler that differs from
// press to press and never holds the end mark.
QByteArray DemonstrationSignal(int press)
{
    // Each byte lies in 0x21..0x7E because (i * 7 + press) % 0x5E is at most 0x5D, so no byte is
    // zero. A higher press shifts every byte by one, e.g. press 1 starts with 0x22 and press 2
    // with 0x23.
    constexpr int kLength = 32;
    QByteArray signal;
    for (int i = 0; i < kLength; ++i) {
        signal.append(static_cast<char>(0x21 + (i * 7 + press) % 0x5E));
    }
    return signal;
}

} // namespace

QString TransmittedSignal::text() const
{
    if (kind == Kind::Preset) {
        // Device code and key byte are shown as decimal numbers; learned signals show their length
        // and then their bytes in hex.
        return QStringLiteral("preset %1 %2").arg(device).arg(key);
    }
    return QStringLiteral("learned %1 %2").arg(bytes.size()).arg(HexText(bytes));
}

QString PortEvent::text() const
{
    switch (kind) {
    case Kind::Write:
        return QStringLiteral("write ") + HexText(bytes);
    case Kind::Rts:
        return on ? QStringLiteral("rts on") : QStringLiteral("rts off");
    case Kind::Dtr:
        return on ? QStringLiteral("dtr on") : QStringLiteral("dtr off");
    case Kind::Settings:
        return QStringLiteral("settings ") + settings;
    case Kind::DiscardInput:
        return QStringLiteral("discard input");
    case Kind::DiscardOutput:
        return QStringLiteral("discard output");
    }
    // Reached only for a value outside the listed kinds.
    return {};
}

// The settings text starts as the command settings, matching m_baudRate's starting 9600.
TessaroSimulator::TessaroSimulator(QString logPath)
    : m_logPath(std::move(logPath)), m_settings(kCommandSettings.toString())
{}

bool TessaroSimulator::open(int portNumber)
{
    // The checks run in this order, so a second open reports "already open" even for a bad number;
    // numbers below 1 and unknown numbers get different errors.
    if (m_open) {
        return fail(serial_error::kPortAlreadyOpen, QStringLiteral("Port already open"));
    }
    if (portNumber < 1) {
        return fail(serial_error::kInvalidPortNumber, QStringLiteral("Invalid port number"));
    }
    if (portNumber != kPortNumber) {
        return fail(serial_error::kPortNotFound, QStringLiteral("Device unavailable"));
    }
    // Only m_open changes here; the unit's state, line levels and buffers carry over from before.
    m_open = true;
    return succeed();
}

void TessaroSimulator::close()
{
    // The unit's state, RTS, DTR and buffers stay as they are, so a later open carries on where
    // the program stopped.
    m_open = false;
    succeed();
}

bool TessaroSimulator::setSettings(const QString& settings)
{
    const std::optional<LineSettings> parsed = ParseLineSettings(settings);
    // Settings are taken even on a closed port. The refusal of rates above 9600 applies only while
    // the port is open and refusing is set, and then fails with kInvalidSetting.
    if (!parsed || (m_refuseDataRate && m_open && parsed->baudRate > kCommandRate)) {
        return fail(serial_error::kInvalidSetting, QStringLiteral("Invalid property value"));
    }
    // Pending data is delivered before the rate changes, after the fault is noted.
    requireDrained(QStringLiteral("rate changed"));
    m_settings = settings;
    m_baudRate = parsed->baudRate;
    // record returns the new event so the field that goes with its kind can be filled in.
    record(PortEvent::Kind::Settings).settings = settings;
    return succeed();
}

bool TessaroSimulator::setDtr(bool on)
{
    if (!requireOpen()) {
        return false;
    }
    m_dtr = on;
    record(PortEvent::Kind::Dtr).on = on;
    return succeed();
}

bool TessaroSimulator::setRts(bool on)
{
    if (!requireOpen()) {
        return false;
    }
    // Pending data must leave the port before RTS switches between command and data mode;
    // otherwise this is a fault and the data is delivered at once.
    requireDrained(QStringLiteral("RTS changed"));
    m_rts = on;
    record(PortEvent::Kind::Rts).on = on;
    return succeed();
}

bool TessaroSimulator::carrierDetect()
{
    if (!requireOpen() || injectedFailure(Operation::CarrierDetect)) {
        return false;
    }
    // With a wake delay of 2, wake sets the countdown to 2 with CD off. The first look counts down
    // to 1 and returns false; the second reaches 0, raises CD and returns true.
    if (m_cdCountdown > 0 && --m_cdCountdown == 0) {
        m_cd = true;
    }
    succeed();
    // A false result with lastError kNone means CD is off, not that the call failed.
    return m_cd;
}

bool TessaroSimulator::write(const QByteArray& bytes)
{
    if (!requireOpen() || injectedFailure(Operation::Write)) {
        return false;
    }
    // The write is recorded before any protocol check, so trace shows it even when the unit
    // ignores it.
    record(PortEvent::Kind::Write).bytes = bytes;
    if (!m_rts) {
        requireDrained(QStringLiteral("command written"));
        // A command at the wrong rate is only a fault: the unit ignores it, but the write still
        // succeeds.
        if (m_baudRate != kCommandRate) {
            protocolFault(QStringLiteral("command %1 at %2 bit/s").arg(HexText(bytes)).arg(m_baudRate));
            return succeed();
        }
        for (const char byte : bytes) {
            receiveCommand(static_cast<std::uint8_t>(byte));
        }
        return succeed();
    }
    const int dataRate = m_refuseDataRate ? kCommandRate : kDataRate;
    // Only learned data needs CD on; preset bytes do not.
    const bool learned = m_state == State::LearnedSignal;
    if (m_baudRate != dataRate) {
        protocolFault(QStringLiteral("data at %1 bit/s").arg(m_baudRate));
        m_signalDamaged = true;
    }
    // Even faulty data is appended, so the unit still sees the bytes but answers them as damaged.
    if (!m_output.isEmpty()) {
        protocolFault(QStringLiteral("data written before the previous data left the port"));
        m_signalDamaged = true;
    }
    if (learned && !m_cd) {
        protocolFault(QStringLiteral("data written while CD was off"));
        m_signalDamaged = true;
    }
    m_output.append(bytes);
    // Each write restarts the drain count: with the default of 1, the first outBufferCount still
    // sees the bytes and the second delivers them and returns 0.
    m_outputLooksLeft = m_drainLooks;
    return succeed();
}

bool TessaroSimulator::injectedFailure(Operation operation)
{
    ScriptedFailure& failure = m_failures[static_cast<std::size_t>(operation)];
    // Any strike makes the operation fail with the scripted number; kDeviceIo gets the same
    // description as a real device error.
    if (!failure.strikes()) {
        return false;
    }
    fail(failure.number, failure.number == serial_error::kDeviceIo ? QStringLiteral("Device I/O error")
                                                                   : QStringLiteral("Simulated port failure"));
    return true;
}

bool TessaroSimulator::ScriptedFailure::strikes()
{
    // Checked first, so goodLeft counts down only while failures are pending. E.g. goodLeft 2 and
    // failuresLeft 1: calls one and two pass, call three fails, and every call after that passes.
    if (failuresLeft == 0) {
        return false;
    }
    if (goodLeft > 0) {
        --goodLeft;
        return false;
    }
    --failuresLeft;
    return true;
}

bool TessaroSimulator::armedForTransmitting() const
{
    // Includes the two announced states, so a new "Q" or "1" may follow an announcement that got
    // no data.
    return m_state == State::Armed || m_state == State::LearnedSignal || m_state == State::PresetCode;
}

void TessaroSimulator::deliverOutput()
{
    // The buffer is emptied before receiveData runs, so a fault raised inside cannot deliver the
    // same bytes twice.
    const QByteArray bytes = std::exchange(m_output, {});
    m_outputLooksLeft = 0;
    if (!bytes.isEmpty()) {
        receiveData(bytes);
    }
}

void TessaroSimulator::requireDrained(const QString& what)
{
    if (m_output.isEmpty()) {
        return;
    }
    protocolFault(what + QStringLiteral(" before the data left the port"));
    deliverOutput();
}

void TessaroSimulator::receiveCommand(std::uint8_t byte)
{
    // Any command byte ends a partly received signal; its bytes are thrown away.
    if (!m_signal.isEmpty()) {
        protocolFault(QStringLiteral("signal cut short after %1 bytes").arg(m_signal.size()));
        m_signal.clear();
    }
    // The damage mark is cleared with each command, so it never carries over into the next signal.
    m_signalDamaged = false;
    // The wake byte is taken in every state, including Learning or mid-announcement.
    if (byte == unit_command::kWake) {
        wake();
        return;
    }
    const State state = m_state;
    if (state == State::Awake && byte == unit_command::kProbe) {
        sendToHost(m_probeReply);
    } else if (state == State::Awake && byte == unit_command::kArm) {
        m_state = State::AwaitingMode;
    } else if ((state == State::AwaitingMode || armedForTransmitting()) && byte == unit_command::kTransmit) {
        m_state = State::LearnedSignal;
    } else if (state == State::AwaitingMode && byte == unit_command::kLearn) {
        m_state = State::Learning;
        m_looksWhileLearning = 0;
    } else if (armedForTransmitting() && byte == unit_command::kPreset) {
        m_state = State::PresetCode; // an announced code that never came is simply replaced
    } else if (state == State::Armed && byte == unit_command::kCloseTest) {
        ++m_closedTestTransmissions;
        m_state = State::Awake;
    } else {
        protocolFault(QStringLiteral("unexpected command %1").arg(HexText(QByteArray(1, static_cast<char>(byte)))));
    }
}

void TessaroSimulator::receiveData(const QByteArray& bytes)
{
    if (m_state == State::PresetCode) {
        m_signal.append(bytes);
        // Preset bytes may arrive over several writes; once two or more are held, only the first
        // two count.
        if (m_signal.size() >= 2) {
            if (m_signal.size() > 2) {
                protocolFault(QStringLiteral("preset code of %1 bytes").arg(m_signal.size()));
            }
            finishPresetCode();
        }
    } else if (m_state == State::LearnedSignal) {
        receiveLearnedData(bytes);
    } else if (m_state == State::Armed) {
        // Armed with nothing announced: the data is only a fault and is not kept.
        protocolFault(QStringLiteral("data that no Q or 1 announced: %1").arg(HexText(bytes)));
    } else {
        protocolFault(QStringLiteral("data while not armed: %1").arg(HexText(bytes)));
    }
}

void TessaroSimulator::receiveLearnedData(const QByteArray& bytes)
{
    // An oversized block is still taken byte by byte, but the signal will be answered "E".
    if (bytes.size() > kMaxBlock) {
        protocolFault(QStringLiteral("block of %1 bytes").arg(bytes.size()));
        m_signalDamaged = true;
    }
    // Busy sending the block on; free again after a few looks at CD.
    if (m_blockBusyLooks > 0) {
        // E.g. with 2 busy looks, the next two carrierDetect calls count down, and CD is on again
        // at the second.
        m_cd = false;
        m_cdCountdown = m_blockBusyLooks;
    }
    // m_signal builds up across blocks, so an end mark split over two writes is still found.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        m_signal.append(bytes[i]);
        if (m_signal.endsWith(kEndMark)) {
            // Bytes after the end mark are reported and thrown away.
            if (i + 1 < bytes.size()) {
                protocolFault(QStringLiteral("%1 bytes after the end mark").arg(bytes.size() - i - 1));
            }
            finishLearnedSignal();
            return;
        }
    }
}

void TessaroSimulator::wake()
{
    m_state = State::Awake;
    // A delay of 0 raises CD at once. A negative delay leaves CD off with no countdown, so CD
    // never rises.
    m_cd = m_wakeDelay == 0;
    m_cdCountdown = std::max(m_wakeDelay, 0);
}

void TessaroSimulator::finishLearnedSignal()
{
    // Read before it is cleared so the answer reflects this signal.
    const bool damaged = m_signalDamaged;
    const QByteArray signal = std::exchange(m_signal, {});
    m_signalDamaged = false;
    m_state = State::Armed;
    TransmittedSignal sent;
    sent.bytes = signal;
    // A learned signal is answered "P" or "E", never "F".
    answer(damaged ? QByteArrayLiteral("E") : QByteArrayLiteral("P"), sent);
}

void TessaroSimulator::finishPresetCode()
{
    // The bytes are read as unsigned, so 0xFF gives 255, not -1.
    const int device = static_cast<unsigned char>(m_signal[0]);
    const int key = static_cast<unsigned char>(m_signal[1]);
    const bool damaged = std::exchange(m_signalDamaged, false);
    m_signal.clear();
    m_state = State::Armed;
    // A damaged preset code, e.g. one sent at the wrong rate, is answered "F".
    const bool known = !damaged && IsPresetKeyByte(PresetSetOf(device), key);
    TransmittedSignal sent;
    sent.kind = TransmittedSignal::Kind::Preset;
    sent.device = device;
    sent.key = key;
    answer(known ? QByteArrayLiteral("P") : QByteArrayLiteral("F"), sent);
}

void TessaroSimulator::answer(QByteArray reply, const TransmittedSignal& signal)
{
    // Each scripted reply replaces the answer for one signal, and its first byte decides whether
    // the signal counts as sent.
    if (!m_scriptedReplies.empty()) {
        reply = m_scriptedReplies.front();
        m_scriptedReplies.pop_front();
    }
    if (reply.startsWith('P')) {
        m_transmitted.push_back(signal);
        KeepRecent(m_transmitted, kKeptRecords);
        if (!m_logPath.isEmpty()) {
            QFile log(m_logPath);
            // The file is opened and closed for each signal; if it cannot be opened, the line is
            // not written, but the signal still counts as sent.
            if (log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
                log.write(signal.text().toLatin1() + '\n');
            }
        }
    }
    sendToHost(reply);
}

bool TessaroSimulator::pressRemoteKey(const QByteArray& signal)
{
    // Each key press ends learning: the unit goes back to Awake, so learning again needs "r" "A".
    if (m_state != State::Learning) {
        return false;
    }
    sendToHost(signal.endsWith(kEndMark) ? signal : signal + kEndMark);
    m_state = State::Awake;
    return true;
}

void TessaroSimulator::sendToHost(const QByteArray& bytes)
{
    // An empty answer sends nothing, so DTR does not matter for it.
    if (!m_dtr && !bytes.isEmpty()) {
        protocolFault(QStringLiteral("answered while DTR was off"));
    }
    m_inFlight.append(bytes);
}

void TessaroSimulator::arrive()
{
    const qsizetype count =
        m_arrivalChunk > 0 ? std::min<qsizetype>(m_arrivalChunk, m_inFlight.size()) : m_inFlight.size();
    m_input.append(m_inFlight.left(count));
    m_inFlight.remove(0, count);
}

QByteArray TessaroSimulator::readAll()
{
    if (!requireOpen()) {
        return {};
    }
    // Looks are counted from the last "A". E.g. with 3, the third readAll while learning presses a
    // key; it happens before arrive, so that same read already returns the signal, or its first
    // chunk.
    if (m_state == State::Learning && m_demonstrationLooks > 0 && ++m_looksWhileLearning >= m_demonstrationLooks) {
        pressRemoteKey(DemonstrationSignal(++m_demonstrationPresses));
    }
    arrive();
    succeed();
    return std::exchange(m_input, {});
}

int TessaroSimulator::inBufferCount()
{
    if (!requireOpen()) {
        return 0;
    }
    arrive();
    succeed();
    // Moves arrived bytes into the input but does not consume them, unlike readAll.
    return static_cast<int>(m_input.size());
}

int TessaroSimulator::outBufferCount()
{
    if (!requireOpen()) {
        return 0;
    }
    succeed();
    // Written data stays visible for m_outputLooksLeft looks; the next look delivers it to the
    // unit and reports 0.
    if (m_outputLooksLeft > 0) {
        --m_outputLooksLeft;
        return static_cast<int>(m_output.size());
    }
    deliverOutput();
    return 0;
}

void TessaroSimulator::discardInput()
{
    if (!requireOpen() || injectedFailure(Operation::Discard)) {
        return;
    }
    // arrive runs first, so bytes the unit sent but that had not yet arrived are discarded too.
    arrive();
    m_input.clear();
    record(PortEvent::Kind::DiscardInput);
    succeed();
}

void TessaroSimulator::discardOutput()
{
    if (!requireOpen() || injectedFailure(Operation::Discard)) {
        return;
    }
    // Discarded output never reaches the unit and is not a fault.
    m_output.clear();
    m_outputLooksLeft = 0;
    record(PortEvent::Kind::DiscardOutput);
    succeed();
}

void TessaroSimulator::scriptReplies(int count, const QByteArray& reply)
{
    for (int n = 0; n < count; ++n) {
        m_scriptedReplies.push_back(reply);
    }
}

void TessaroSimulator::failOperations(Operation operation, int goodOnes, int errorNumber, int failures)
{
    // The braces fill goodLeft, failuresLeft and number in that order.
    m_failures[static_cast<std::size_t>(operation)] = {goodOnes, failures, errorNumber};
}

QStringList TessaroSimulator::trace() const
{
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(m_events.size()));
    for (const PortEvent& event : m_events) {
        lines.append(event.text());
    }
    return lines;
}

std::vector<QByteArray> TessaroSimulator::writes() const
{
    std::vector<QByteArray> result;
    for (const PortEvent& event : m_events) {
        if (event.kind == PortEvent::Kind::Write) {
            result.push_back(event.bytes);
        }
    }
    return result;
}

PortEvent& TessaroSimulator::record(PortEvent::Kind kind)
{
    // Trimmed before the new event is added, so the returned reference stays valid.
    KeepRecent(m_events, kKeptRecords);
    PortEvent& event = m_events.emplace_back();
    event.kind = kind;
    return event;
}

void TessaroSimulator::protocolFault(const QString& what)
{
    m_protocolFaults.append(what);
    KeepRecent(m_protocolFaults, kKeptRecords);
}

bool TessaroSimulator::requireOpen()
{
    // fail always returns false, so this is false exactly when the port is closed.
    return m_open || fail(serial_error::kPortNotOpen, QStringLiteral("Operation valid only when the port is open"));
}

bool TessaroSimulator::succeed()
{
    m_error = serial_error::kNone;
    m_errorDescription.clear();
    return true;
}

bool TessaroSimulator::fail(int number, const QString& description)
{
    m_error = number;
    m_errorDescription = description;
    return false;
}

} // namespace quillan
