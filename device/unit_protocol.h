#pragma once

#include "unit_sequences.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

namespace quillan {

class Clock;
class EventPump;
class HistoryLog;
class Prompter;
class SerialPort;
class UnitLink;

// A port error the link could not deal with itself. Whoever ran the operation shows
// PortFailureMessage under kPortFailureTitle and ends the program through its normal shutdown;
// error 24 in a single step of a sequence is shown as kDeviceFaultText instead and the
// sequence goes on.
struct PortFailure
{
    int number = 0;
    QString description;

    friend bool operator==(const PortFailure&, const PortFailure&) = default;
};

inline constexpr QStringView kPortFailureTitle = u"エラー発生";
inline constexpr QStringView kDeviceFaultText = u"ＲＳ－２３２Ｃが異常です！";

// A number as messages show it: one leading blank where a minus sign would stand.
QString SignedNumberText(int number);
// "ERROR CODE =" with the number and the port's description.
QString PortFailureMessage(const PortFailure& failure);

// Shows that a failed transmission is being repeated while the unit is re-armed.
class ResendPresenter
{
public:
    virtual ~ResendPresenter() = default;

    // Runs a ReArmStepper to its end, one tick per interval it asks for. Returns false when it
    // failed; the failure stays in the link and the transmission ends. The link has already
    // written the history line of the resend.
    virtual bool presentResend(UnitLink& link) = 0;
};

enum class SendOutcome
{
    Skipped,    // the unit is not used, the signal was never learned, or a preset code is not valid
    Sent,       // the unit answered "P"
    Failed,     // no "P" after every attempt
    PortFailed, // the port failed: see UnitLink::portFailure
};

// The only layer that talks to the infrared unit. Every operation returns at once, touching
// nothing, when the unit is not used. The waits count changes of the clock second and let
// window events run between looks at the port.
//
// Port errors: an operation that meets one stops, keeps the failure (portFailure, until
// takePortFailure or the next failure) and reports false or SendOutcome::PortFailed; it
// neither shows a message nor ends anything. Whoever ran the operation takes the failure.
// A failure inside SendLearnedSignal or SendPresetCode, error 24 included, ends the program;
// only error 24 of the re-arming between attempts is shown there and passed over.
// A refused 38400 bit/s is no failure: SelectDataRate falls back to 9600 bit/s.
class UnitLink
{
public:
    UnitLink(SerialPort& port, const Clock& clock, EventPump& pump, Prompter& prompter, HistoryLog& history);
    UnitLink(const UnitLink&) = delete;
    UnitLink& operator=(const UnitLink&) = delete;

    bool unitInUse() const { return m_unitInUse; }
    void setUnitInUse(bool inUse) { m_unitInUse = inUse; }
    // 1: learned signals the unit reports as failed are sent again, up to five times in all.
    std::int16_t resendEnabled() const { return m_resendEnabled; }
    void setResendEnabled(std::int16_t enabled) { m_resendEnabled = enabled; }
    // Null runs the re-arming directly, without a window.
    void setResendPresenter(ResendPresenter* presenter) { m_resendPresenter = presenter; }

    SerialPort& port() { return m_port; }
    const std::optional<PortFailure>& portFailure() const { return m_failure; }
    std::optional<PortFailure> takePortFailure();

    // The lines and buffers.
    bool setRts(bool on);
    bool setDtr(bool on);
    // False also when the unit is not used.
    bool carrierDetect();
    bool discardInput();
    bool discardBuffers();
    // One action of a fixed sequence.
    bool runStep(const UnitStep& step);
    // One action of the resend re-arm: both buffers discarded, then the action. Error 24 in
    // either is shown as kDeviceFaultText and passed over, so the action still goes out.
    bool runReArmStep(const UnitStep& step);

    bool SendCommandByte(std::uint8_t byte);
    // Sends the wake byte and gives the unit up to about two seconds to raise CD; callers look
    // at CD themselves.
    bool WakeUnit();
    // 38400 bit/s, or 9600 bit/s where the port refuses it.
    bool SelectDataRate();
    // Everything received so far as text; empty when nothing came.
    QString ReadReplyText();
    // Waits for the output to drain and then for CD, one to two seconds at most in all.
    bool WaitTransmitReady();
    bool WriteBlock(const QByteArray& bytes);

    SendOutcome SendLearnedSignal(const QByteArray& data);
    SendOutcome SendPresetCode(std::int16_t deviceCode, std::int16_t signalNumber);
    SendOutcome sendInitialisationBlock() { return SendLearnedSignal(kInitialisationBlock); }

    // After arming for learning: collects what the unit sends until the end mark and returns
    // it, end mark included. Empty when stopRequested answers true (asked after each round
    // of events), when the port fails, or when more arrives than a learned signal can hold.
    QByteArray learningReceive(const std::function<bool()>& stopRequested);

private:
    bool check();
    // Nothing when the port failed.
    std::optional<QString> readReplyText();
    // The reply when exactly one of the accepted texts arrived alone within the budget, an
    // empty text when none did; nothing when the port failed.
    std::optional<QString> awaitReply(std::initializer_list<QStringView> accepted, int budget);
    // Transmits, awaits the reply and, when resending, re-arms and transmits again up to five
    // times in all; otherwise a failure leaves its history code. Beeps at the end.
    enum class Retry
    {
        Never,
        LearnedSignal,
        PresetCode
    };
    SendOutcome sendVerified(const std::function<bool()>& transmit, std::initializer_list<QStringView> accepted,
                             int budget, Retry retry);
    bool transmitLearned(const QByteArray& data);
    bool transmitPreset(std::uint8_t deviceCode, std::uint8_t keyByte);
    // Re-arms the unit before the next attempt; a preset code is announced again afterwards,
    // since the re-arming leaves the unit expecting a learned signal.
    bool resend(bool announcePreset);
    bool reArmDirectly();
    bool announcePresetCode();
    // True when the kept failure is error 24: shown, dropped, and the sequence goes on.
    bool passOverDeviceFault();
    void appendHistory(const QString& tag);
    void warn(const QString& title, const QString& text);

    SerialPort& m_port;
    const Clock& m_clock;
    EventPump& m_pump;
    Prompter& m_prompter;
    HistoryLog& m_history;
    bool m_unitInUse = false;
    std::int16_t m_resendEnabled = 0;
    ResendPresenter* m_resendPresenter = nullptr;
    std::optional<PortFailure> m_failure;
};

} // namespace quillan
