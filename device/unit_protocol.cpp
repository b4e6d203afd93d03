/*
 * Drives the infrared unit through a SerialPort: it wakes the unit, switches between command and
 * data rates, sends learned signals in 64-byte blocks and two-byte preset codes, and receives
 * learned signals. After each port call, check copies a nonzero lastError into m_failure, which
 * takePortFailure hands out, and turns the result false, so chains of && stop at the first port
 * error. When m_unitInUse is false, the operations return at once: most succeed, carrierDetect
 * gives false and the sends give Skipped. sendVerified combines a transmit callback with the wait
 * for a reply, history tags, re-arming through resend, and a beep. Waits are counted in changes of
 * the clock second, while m_pump keeps events flowing.
 */
#include "unit_protocol.h"

#include "core/clock.h"
#include "core/event_pump.h"
#include "core/prompter.h"
#include "core/sjis_codec.h"
#include "device/line_settings.h"
#include "device/preset_codes.h"
#include "device/rearm_stepper.h"
#include "device/serial_port.h"
#include "scheduler/history_log.h"

namespace quillan {

namespace {

// Matches the unit's limit of 64 bytes per block of learned data.
constexpr int kBlockSize = 64;
// Budgets are counts from SecondCounter: a budget of 3 ends a wait between one and two clock
// seconds after its first look.
constexpr int kReadyBudget = 3;
constexpr int kLearnedReplyBudget = 5;
constexpr int kPresetReplyBudget = 3;
constexpr int kMaxAttempts = 5;
// Up to 21 looks at CD, 100 ms apart, after the wake byte.
constexpr int kWakeLooks = 21;
constexpr int kWakeLookIntervalMs = 100;
// A learned signal is stored with a signed 16-bit length.
constexpr qsizetype kMaxLearnedLength = 32767;

// Counts the changes of the clock second a wait has seen; the first look counts one.
class SecondCounter
{
public:
    explicit SecondCounter(const Clock& clock) : m_clock(clock) {}

    int look()
    {
        const TimeCode now = m_clock.now();
        // The first look always counts. E.g. looks during seconds 5, 5, 6 and 7 return 1, 1, 2 and
        // 3.
        if (m_count == 0 || now != m_last) {
            ++m_count;
            m_last = now;
        }
        return m_count;
    }

private:
    const Clock& m_clock;
    TimeCode m_last;
    int m_count = 0;
};

} // namespace

QString SignedNumberText(int number)
{
    // Non-negative numbers get a leading space, e.g. 5 gives " 5" and -3 gives "-3".
    return number < 0 ? QString::number(number) : u' ' + QString::number(number);
}

QString PortFailureMessage(const PortFailure& failure)
{
    // E.g. 380 with "Invalid property value" gives "ERROR CODE = 380:Invalid property value".
    return QStringLiteral("ERROR CODE =") + SignedNumberText(failure.number) + u':' + failure.description;
}

UnitLink::UnitLink(SerialPort& port, const Clock& clock, EventPump& pump, Prompter& prompter, HistoryLog& history)
    : m_port(port), m_clock(clock), m_pump(pump), m_prompter(prompter), m_history(history)
{}

std::optional<PortFailure> UnitLink::takePortFailure()
{
    // Taking the failure clears it, so each failure is reported once.
    return std::exchange(m_failure, std::nullopt);
}

bool UnitLink::check()
{
    // Relies on the port's error being kNone after a successful call, so the error read here
    // belongs to the latest call.
    const int number = m_port.lastError();
    if (number == serial_error::kNone) {
        return true;
    }
    m_failure = PortFailure{number, m_port.lastErrorDescription()};
    return false;
}

bool UnitLink::setRts(bool on)
{
    // The comma operator makes the call and then yields check's verdict on it.
    return !m_unitInUse || (m_port.setRts(on), check());
}

bool UnitLink::setDtr(bool on)
{
    return !m_unitInUse || (m_port.setDtr(on), check());
}

bool UnitLink::carrierDetect()
{
    if (!m_unitInUse) {
        return false;
    }
    const bool on = m_port.carrierDetect();
    // A port error also gives false here; takePortFailure tells it apart from CD being off.
    return check() && on;
}

bool UnitLink::discardInput()
{
    return !m_unitInUse || (m_port.discardInput(), check());
}

bool UnitLink::discardBuffers()
{
    if (!m_unitInUse) {
        return true;
    }
    // The output buffer is discarded only if discarding input succeeded.
    m_port.discardInput();
    if (!check()) {
        return false;
    }
    m_port.discardOutput();
    return check();
}

bool UnitLink::runStep(const UnitStep& step)
{
    switch (step.action) {
    case UnitStep::Action::RtsOff:
        return setRts(false);
    case UnitStep::Action::RtsOn:
        return setRts(true);
    case UnitStep::Action::Wake:
        return WakeUnit();
    case UnitStep::Action::CommandByte:
        // When the step asks for it, input is discarded first; a failed discard skips the byte.
        return (!step.discardInputFirst || discardInput()) && SendCommandByte(step.byte);
    }
    return true;
}

bool UnitLink::SendCommandByte(std::uint8_t byte)
{
    if (!m_unitInUse) {
        return true;
    }
    // The command rate is set before every byte, because a send may have left the data rate in
    // place.
    m_port.setSettings(kCommandSettings.toString());
    if (!check()) {
        return false;
    }
    m_port.write(QByteArray(1, static_cast<char>(byte)));
    return check();
}

bool UnitLink::WakeUnit()
{
    if (!m_unitInUse) {
        return true;
    }
    if (!SendCommandByte(unit_command::kWake)) {
        return false;
    }
    // CD not rising is no failure: after the last look the wake still returns true. Only port
    // errors end it early.
    for (int look = 0; look < kWakeLooks; ++look) {
        m_pump.sleep(kWakeLookIntervalMs);
        const bool ready = m_port.carrierDetect();
        if (!check()) {
            return false;
        }
        if (ready) {
            break;
        }
        m_pump.processPendingEvents();
    }
    return true;
}

bool UnitLink::SelectDataRate()
{
    if (!m_unitInUse) {
        return true;
    }
    // The data rate is tried first.
    if (m_port.setSettings(kDataSettings.toString())) {
        return true;
    }
    // A port without 38400 bit/s still gets the data through at the command rate.
    if (m_port.lastError() == serial_error::kInvalidSetting) {
        // Only kInvalidSetting falls back to the command rate. check then reports the fallback's
        // own result, and any other error makes this fail.
        m_port.setSettings(kCommandSettings.toString());
    }
    return check();
}

QString UnitLink::ReadReplyText()
{
    if (!m_unitInUse) {
        return {};
    }
    // A port error gives empty text here, while the failure waits in m_failure.
    return readReplyText().value_or(QString());
}

std::optional<QString> UnitLink::readReplyText()
{
    const QByteArray bytes = m_port.readAll();
    if (!check()) {
        return std::nullopt;
    }
    // The unit's bytes are decoded as Shift JIS.
    return DecodeSjis(bytes);
}

bool UnitLink::WaitTransmitReady()
{
    if (!m_unitInUse) {
        return true;
    }
    // Two phases share one counter, so draining the output and waiting for CD together get
    // kReadyBudget. Running out of budget returns true, so the send goes on and the unit's reply
    // decides the outcome.
    SecondCounter counter(m_clock);
    for (;;) {
        if (counter.look() >= kReadyBudget) {
            return true;
        }
        const int pending = m_port.outBufferCount();
        if (!check()) {
            return false;
        }
        if (pending == 0) {
            break;
        }
        m_pump.processPendingEvents();
    }
    for (;;) {
        if (counter.look() >= kReadyBudget) {
            return true;
        }
        m_pump.processPendingEvents();
        const bool ready = m_port.carrierDetect();
        if (!check()) {
            return false;
        }
        if (ready) {
            return true;
        }
    }
}

bool UnitLink::WriteBlock(const QByteArray& bytes)
{
    return !m_unitInUse || (m_port.write(bytes), check());
}

std::optional<QString> UnitLink::awaitReply(std::initializer_list<QStringView> accepted, int budget)
{
    SecondCounter counter(m_clock);
    for (;;) {
        // The count is taken before the read, so one more read happens at the look that uses up
        // the budget.
        const int count = counter.look();
        const std::optional<QString> text = readReplyText();
        if (!text) {
            return std::nullopt;
        }
        // Each read takes everything received so far: a reply counts only when it came alone.
        for (const QStringView reply : accepted) {
            // Only an exact match counts: "P" is accepted, but "PP" or "P" with stray bytes is
            // not.
            if (*text == reply) {
                return text;
            }
        }
        if (count >= budget) {
            // An empty string means no accepted reply in time; nullopt means a port error.
            return QString();
        }
        // Also after bytes that were no reply, so a noisy line cannot keep this loop spinning.
        m_pump.processPendingEvents();
    }
}

bool UnitLink::transmitLearned(const QByteArray& data)
{
    if (!discardBuffers() || !SelectDataRate()) {
        return false;
    }
    qsizetype position = 0;
    // E.g. 150 bytes: blocks 0-63 and 64-127 go in the loop, then the last 22 bytes. Exactly 64
    // bytes go as one final block. A wait comes before every block and after the last.
    while (data.size() - position > kBlockSize) {
        if (!WaitTransmitReady() || !WriteBlock(data.mid(position, kBlockSize))) {
            return false;
        }
        position += kBlockSize;
    }
    return WaitTransmitReady() && WriteBlock(data.mid(position)) && WaitTransmitReady();
}

SendOutcome UnitLink::SendLearnedSignal(const QByteArray& data)
{
    // Data without the end mark is not sent at all.
    if (!m_unitInUse || !data.endsWith(kEndMark)) {
        return SendOutcome::Skipped;
    }
    // Learned signals are retried only when m_resendEnabled is exactly 1.
    return sendVerified([&] { return transmitLearned(data); }, {u"P", u"V", u"E"}, kLearnedReplyBudget,
                        m_resendEnabled == 1 ? Retry::LearnedSignal : Retry::Never);
}

SendOutcome UnitLink::sendVerified(const std::function<bool()>& transmit, std::initializer_list<QStringView> accepted,
                                   int budget, Retry retry)
{
    SendOutcome outcome = SendOutcome::Failed;
    for (int failures = 0;;) {
        if (!transmit()) {
            return SendOutcome::PortFailed;
        }
        const std::optional<QString> reply = awaitReply(accepted, budget);
        if (!reply) {
            return SendOutcome::PortFailed;
        }
        // Every other reply, including an empty one from a timeout, counts as a failed attempt.
        if (*reply == u"P") {
            outcome = SendOutcome::Sent;
            break;
        }
        if (retry == Retry::Never) {
            // Without retry, each non-"P" reply leaves one history tag: one for "E", one for "V",
            // and a third for anything else.
            appendHistory(*reply == u"E"   ? QStringLiteral("◆Ｅ")
                          : *reply == u"V" ? QStringLiteral("◆Ｖ")
                                           : QStringLiteral("◆Ｔ"));
            break;
        }
        // The fifth failed attempt warns the user and ends with Failed, so at most five
        // transmissions are made.
        if (++failures == kMaxAttempts) {
            warn(QStringLiteral("重大なエラー発生"), QStringLiteral("赤外線信号の送信に５回続けて失敗"));
            break;
        }
        // Re-arms the unit, and for preset codes announces the code again before the next
        // transmit.
        if (!resend(retry == Retry::PresetCode)) {
            return SendOutcome::PortFailed;
        }
    }
    // Beeps after Sent and Failed, but not after PortFailed.
    m_prompter.beep();
    return outcome;
}

bool UnitLink::transmitPreset(std::uint8_t deviceCode, std::uint8_t keyByte)
{
    if (!discardBuffers() || !SelectDataRate()) {
        return false;
    }
    const char code[] = {static_cast<char>(deviceCode), static_cast<char>(keyByte)};
    return WriteBlock(QByteArray(code, 2)) && WaitTransmitReady();
}

SendOutcome UnitLink::SendPresetCode(std::int16_t deviceCode, std::int16_t signalNumber)
{
    if (!m_unitInUse) {
        return SendOutcome::Skipped;
    }
    // Device and signal numbers are checked before any port use; an invalid one gives a warning
    // and Skipped.
    const PresetSet set = PresetSetOf(deviceCode);
    if (set == PresetSet::None) {
        warn(QStringLiteral("設定エラー"), SignedNumberText(deviceCode) + QStringLiteral("は存在しない装置番号"));
        return SendOutcome::Skipped;
    }
    const std::optional<std::uint8_t> keyByte = PresetKeyByte(set, signalNumber);
    if (!keyByte) {
        const QString remote = set == PresetSet::Tv ? QStringLiteral("プリセットのＴＶにおいて")
                                                    : QStringLiteral("プリセットのＶＴＲにおいて");
        warn(QStringLiteral("設定エラー"),
             remote + SignedNumberText(signalNumber) + QStringLiteral("は存在しない信号番号"));
        return SendOutcome::Skipped;
    }
    // Preset codes are tried again whatever the resend setting says.
    return sendVerified([&] { return transmitPreset(static_cast<std::uint8_t>(deviceCode), *keyByte); }, {u"P", u"F"},
                        kPresetReplyBudget, Retry::PresetCode);
}

bool UnitLink::resend(bool announcePreset)
{
    appendHistory(QStringLiteral("◆再"));
    // An attached presenter runs the re-arm; otherwise it runs here with plain sleeps.
    const bool reArmed = m_resendPresenter ? m_resendPresenter->presentResend(*this) : reArmDirectly();
    return reArmed && (!announcePreset || announcePresetCode());
}

bool UnitLink::reArmDirectly()
{
    ReArmStepper stepper(*this);
    // Sleeps kTickMs first, then whatever interval each tick returns, until tick returns nothing.
    for (std::optional<int> interval = ReArmStepper::kTickMs; interval; interval = stepper.tick()) {
        m_pump.sleep(*interval);
    }
    return !stepper.failed();
}

bool UnitLink::runReArmStep(const UnitStep& step)
{
    // A fault of the discard must not cost the action its byte or line change.
    return (discardBuffers() || passOverDeviceFault()) && (runStep(step) || passOverDeviceFault());
}

bool UnitLink::announcePresetCode()
{
    // RTS off, the preset command byte, then RTS on; it stops at the first failure.
    return setRts(false) && SendCommandByte(unit_command::kPreset) && setRts(true);
}

bool UnitLink::passOverDeviceFault()
{
    // Only a device I/O error is passed over: it is cleared, the user is warned, and the re-arm
    // step goes on.
    if (!m_failure || m_failure->number != serial_error::kDeviceIo) {
        return false;
    }
    m_failure.reset();
    warn(kPortFailureTitle.toString(), kDeviceFaultText.toString());
    return true;
}

QByteArray UnitLink::learningReceive(const std::function<bool()>& stopRequested)
{
    // Learning needs stale input cleared, RTS on for data, and the data rate before any reading.
    if (!m_unitInUse || !discardInput() || !setRts(true) || !SelectDataRate()) {
        return {};
    }
    QByteArray signal;
    while (!signal.endsWith(kEndMark)) {
        m_pump.processPendingEvents();
        // A stop request between reads abandons the signal and returns nothing.
        if (stopRequested && stopRequested()) {
            return {};
        }
        signal.append(m_port.readAll());
        // A port error, or a signal longer than can be stored, also gives nothing.
        if (!check() || signal.size() > kMaxLearnedLength) {
            return {};
        }
    }
    return signal;
}

void UnitLink::appendHistory(const QString& tag)
{
    m_history.append(tag);
}

void UnitLink::warn(const QString& title, const QString& text)
{
    m_prompter.message(title, text, Prompter::Icon::Warning);
}

} // namespace quillan
