#include "tessaro_simulator.h"

#include "line_settings.h"
#include "preset_codes.h"
#include "unit_sequences.h"

#include <QFile>

#include <algorithm>
#include <utility>

namespace quillan {

namespace {

constexpr int kMaxBlock = 64;
constexpr int kHighestRate = 9600; // what a port that cannot do 38400 bit/s still takes

QString HexText(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

} // namespace

QString TransmittedSignal::text() const
{
    if (kind == Kind::Preset) {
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
    return {};
}

TessaroSimulator::TessaroSimulator(QString logPath)
    : m_logPath(std::move(logPath)), m_settings(kCommandSettings.toString())
{}

bool TessaroSimulator::open(int portNumber)
{
    if (m_open) {
        return fail(serial_error::kPortAlreadyOpen, QStringLiteral("Port already open"));
    }
    if (portNumber < 1) {
        return fail(serial_error::kPortNotFound, QStringLiteral("Device unavailable"));
    }
    m_open = true;
    return succeed();
}

void TessaroSimulator::close()
{
    m_open = false;
    succeed();
}

bool TessaroSimulator::setSettings(const QString& settings)
{
    const std::optional<LineSettings> parsed = ParseLineSettings(settings);
    if (!parsed || (m_refuseDataRate && m_open && parsed->baudRate > kHighestRate)) {
        return fail(serial_error::kInvalidSetting, QStringLiteral("Invalid property value"));
    }
    m_settings = settings;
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
    m_rts = on;
    record(PortEvent::Kind::Rts).on = on;
    return succeed();
}

bool TessaroSimulator::carrierDetect()
{
    if (!requireOpen()) {
        return false;
    }
    if (m_cdCountdown > 0 && --m_cdCountdown == 0) {
        m_cd = true;
    }
    succeed();
    return m_cd;
}

bool TessaroSimulator::write(const QByteArray& bytes)
{
    if (!requireOpen()) {
        return false;
    }
    if (m_failuresLeft > 0 && m_goodWritesLeft == 0) {
        --m_failuresLeft;
        return fail(m_failureNumber, m_failureNumber == serial_error::kDeviceIo
                                         ? QStringLiteral("Device I/O error")
                                         : QStringLiteral("Simulated port failure"));
    }
    if (m_goodWritesLeft > 0) {
        --m_goodWritesLeft;
    }
    record(PortEvent::Kind::Write).bytes = bytes;
    if (m_rts) {
        receiveData(bytes);
    } else {
        for (const char byte : bytes) {
            receiveCommand(static_cast<std::uint8_t>(byte));
        }
    }
    return succeed();
}

void TessaroSimulator::receiveCommand(std::uint8_t byte)
{
    if (!m_signal.isEmpty()) {
        protocolFault(QStringLiteral("signal cut short after %1 bytes").arg(m_signal.size()));
        m_signal.clear();
        m_signalDamaged = false;
    }
    if (m_state == State::PresetCode) {
        m_state = State::Armed; // the announced code never came
    }
    if (byte == unit_command::kWake) {
        wake();
        return;
    }
    const State state = m_state;
    if (state == State::Awake && byte == unit_command::kProbe) {
        sendToHost(m_probeReply);
    } else if (state == State::Awake && byte == unit_command::kArm) {
        m_state = State::AwaitingMode;
    } else if (state == State::AwaitingMode && byte == unit_command::kTransmit) {
        m_state = State::Armed;
    } else if (state == State::AwaitingMode && byte == unit_command::kLearn) {
        m_state = State::Learning;
    } else if (state == State::Armed && byte == unit_command::kTransmit) {
        m_state = State::Armed;
    } else if (state == State::Armed && byte == unit_command::kPreset) {
        m_state = State::PresetCode;
    } else if (state == State::Armed && byte == unit_command::kCloseTest) {
        ++m_closedTestTransmissions;
        m_state = State::Awake;
    } else {
        protocolFault(QStringLiteral("unexpected command %1").arg(HexText(QByteArray(1, byte))));
    }
}

void TessaroSimulator::receiveData(const QByteArray& bytes)
{
    const bool presetCode =
        m_state == State::PresetCode || (m_state == State::Armed && m_signal.isEmpty() && bytes.size() == 2);
    if (presetCode) {
        m_signal.append(bytes);
        if (m_signal.size() >= 2) {
            if (m_signal.size() > 2) {
                protocolFault(QStringLiteral("preset code of %1 bytes").arg(m_signal.size()));
            }
            finishPresetCode();
        }
    } else if (m_state == State::Armed) {
        receiveLearnedData(bytes);
    } else {
        protocolFault(QStringLiteral("data while not armed: %1").arg(HexText(bytes)));
    }
}

void TessaroSimulator::receiveLearnedData(const QByteArray& bytes)
{
    if (bytes.size() > kMaxBlock) {
        protocolFault(QStringLiteral("block of %1 bytes").arg(bytes.size()));
        m_signalDamaged = true;
    }
    if (!m_cd) {
        protocolFault(QStringLiteral("data written while CD was off"));
        m_signalDamaged = true;
    }
    // Busy sending the block on; free again after a few looks at CD.
    if (m_blockBusyLooks > 0) {
        m_cd = false;
        m_cdCountdown = m_blockBusyLooks;
    }
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        m_signal.append(bytes[i]);
        if (m_signal.endsWith(kEndMark)) {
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
    m_cd = m_wakeDelay == 0;
    m_cdCountdown = std::max(m_wakeDelay, 0);
}

void TessaroSimulator::finishLearnedSignal()
{
    const bool damaged = m_signalDamaged;
    const QByteArray signal = std::exchange(m_signal, {});
    m_signalDamaged = false;
    m_state = State::Armed;
    TransmittedSignal sent;
    sent.bytes = signal;
    answer(damaged ? QByteArrayLiteral("E") : QByteArrayLiteral("P"), sent);
}

void TessaroSimulator::finishPresetCode()
{
    const int device = static_cast<unsigned char>(m_signal[0]);
    const int key = static_cast<unsigned char>(m_signal[1]);
    m_signal.clear();
    m_state = State::Armed;
    const bool known = IsPresetKeyByte(PresetSetOf(device), key);
    TransmittedSignal sent;
    sent.kind = TransmittedSignal::Kind::Preset;
    sent.device = device;
    sent.key = key;
    answer(known ? QByteArrayLiteral("P") : QByteArrayLiteral("F"), sent);
}

void TessaroSimulator::answer(QByteArray reply, const TransmittedSignal& signal)
{
    if (!m_scriptedReplies.empty()) {
        reply = m_scriptedReplies.front();
        m_scriptedReplies.pop_front();
    }
    if (reply.startsWith('P')) {
        m_transmitted.push_back(signal);
        if (!m_logPath.isEmpty()) {
            QFile log(m_logPath);
            if (log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
                log.write(signal.text().toLatin1() + '\n');
            }
        }
    }
    sendToHost(reply);
}

bool TessaroSimulator::pressRemoteKey(const QByteArray& signal)
{
    if (m_state != State::Learning) {
        return false;
    }
    sendToHost(signal.endsWith(kEndMark) ? signal : signal + kEndMark);
    m_state = State::Awake;
    return true;
}

void TessaroSimulator::sendToHost(const QByteArray& bytes)
{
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
    return static_cast<int>(m_input.size());
}

int TessaroSimulator::outBufferCount()
{
    // Writes reach the unit whole, so nothing ever waits to be sent.
    if (!requireOpen()) {
        return 0;
    }
    succeed();
    return 0;
}

void TessaroSimulator::discardInput()
{
    if (!requireOpen()) {
        return;
    }
    arrive();
    m_input.clear();
    record(PortEvent::Kind::DiscardInput);
    succeed();
}

void TessaroSimulator::discardOutput()
{
    if (!requireOpen()) {
        return;
    }
    record(PortEvent::Kind::DiscardOutput);
    succeed();
}

void TessaroSimulator::scriptReplies(int count, const QByteArray& reply)
{
    for (int n = 0; n < count; ++n) {
        m_scriptedReplies.push_back(reply);
    }
}

void TessaroSimulator::failWrites(int goodWrites, int errorNumber, int failures)
{
    m_goodWritesLeft = goodWrites;
    m_failureNumber = errorNumber;
    m_failuresLeft = failures;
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
    PortEvent& event = m_events.emplace_back();
    event.kind = kind;
    return event;
}

void TessaroSimulator::protocolFault(const QString& what)
{
    m_protocolFaults.append(what);
}

bool TessaroSimulator::requireOpen()
{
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
