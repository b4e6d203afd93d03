/*
 * Runs one macro as a timer-driven state machine: the caller calls begin, then calls tick again
 * after each returned interval in milliseconds until tick returns nothing. The first nine ticks
 * each run one action of the arming sequence, the tenth sends the initialisation block, and each
 * step then passes through a signal check, an announce that picks a learned, preset or internal
 * step, the raising of RTS and the send. After a send, advance moves to the next slot and waits
 * out the step's pause. Port failures are taken from the link after the run's own actions; a
 * device fault is shown and passed over, and any other failure is kept in failure() and stops the
 * run.
 */
#include "macro_executor.h"

#include "macro_store.h"
#include "serial_port.h"
#include "unit_sequences.h"

#include "core/comment_mailer.h"
#include "core/log.h"
#include "core/prompter.h"
#include "core/recording_control.h"
#include "core/text_fit.h"
#include "scheduler/history_log.h"

namespace quillan {
namespace {

// Arming actions are 200 ms apart; step actions use the shorter 50 ms tick.
constexpr int kArmingTickMs = 200;
constexpr int kStepTickMs = 50;
// The steps' pauses are counted from the step's send; three 50 ms ticks lie before the next send.
constexpr int kPauseAllowanceMs = 200;
// Width of the top window line that the reservation's comment is flattened and cut to.
constexpr int kTopLineColumns = 18;

// States 0..8 are the actions of the arming sequence, one per tick; the step loop follows.
enum State
{
    // Each arming state is also the index of its action in the arming sequence.
    Begin = 0,
    // Follows state 8, so the increment after the last arming action lands here.
    Initialise = 9,
    CheckSignal = 20,
    Announce = 21,
    LearnedRaise = 30,
    LearnedSend = 31,
    PresetRaise = 40,
    PresetSend = 41,
    Internal = 100,
};

// A step whose signal lies outside these ranges stops the run with a warning instead of being
// sent.
bool IsAcceptedSignal(int signal)
{
    return (signal >= 1 && signal <= 40) || (signal >= 100 && signal <= 103) || (signal >= 200 && signal <= 1099) ||
           (signal >= 10000 && signal <= 10099);
}

// The learned signal a step names: its own number, or a digit of the reservation's channel.
// Digit 0 is carried by signal 10.
int LearnedSignalNumber(int signal, int channel)
{
    // For channel 105 the ones digit is 5, the tens digit 0 becomes 10, and the hundreds digit is
    // 1.
    const auto digit = [](int value) { return value == 0 ? 10 : value; };
    switch (signal) {
    // The whole channel is returned here; a channel above 40 is later skipped because it names no
    // learned slot.
    case signal_code::kChannelDirect:
        return channel;
    case signal_code::kChannelOnes:
        return digit(channel % 10);
    case signal_code::kChannelTens:
        return digit(channel % 100 / 10);
    case signal_code::kChannelHundreds:
        return digit(channel / 100);
    default:
        return signal;
    }
}

} // namespace

MacroExecutor::MacroExecutor(Schedule& schedule, const MacroTables& macros, UnitLink& link, Prompter& prompter,
                             HistoryLog& history, RecordingControl& recording, CommentMailer& mailer)
    : m_schedule(schedule), m_macros(macros), m_link(link), m_prompter(prompter), m_history(history),
      m_recording(recording), m_mailer(mailer)
{}

// Resets the state, the step index and the kept failure, so a run always starts from arming and
// slot 0.
void MacroExecutor::begin()
{
    const Reservation& r = m_schedule.at(m_schedule.currentSystem, m_schedule.currentReservation);
    const QString comment = FlattenAndFit(r.comment, kTopLineColumns);
    m_messages = {comment.isEmpty() ? m_schedule.system(m_schedule.currentSystem).systemName : comment, QString(),
                  QString()};
    m_state = Begin;
    m_stepIndex = 0;
    m_failure.reset();
    // Every operation's caller takes its failure; one still kept belongs to no part of this run.
    if (const std::optional<PortFailure> stale = m_link.takePortFailure()) {
        qCWarning(lcDevice).noquote() << QStringLiteral("Port failure %1 (%2) left by an earlier operation, dropped")
                                             .arg(stale->number)
                                             .arg(stale->description);
    }
}

const MacroStep& MacroExecutor::step() const
{
    // m_stepIndex stays within 0..99 because advance ends the run at the last slot instead of
    // stepping past it.
    return m_macros.macro(m_schedule.currentSystem, m_schedule.currentMacroKind)
        .steps[static_cast<std::size_t>(m_stepIndex)];
}

std::optional<int> MacroExecutor::tick()
{
    // Each tick first discards the link's buffers, then checks that this discard did not fail.
    m_link.discardBuffers();
    if (ownActionFailed()) {
        return std::nullopt;
    }
    if (m_state < Initialise) {
        return arm();
    }
    switch (m_state) {
    case Initialise:
        m_messages[2] = QStringLiteral("初期化中");
        if (sendFailed(m_link.sendInitialisationBlock())) {
            return std::nullopt;
        }
        m_state = CheckSignal;
        return kStepTickMs;
    case CheckSignal:
        return checkSignal();
    case Announce: {
        const int device = step().device;
        // Internal controls are checked first, then learned remotes; every lower device code is
        // treated as a preset device.
        if (device >= device_code::kInternalControl) {
            m_state = Internal;
        } else if (device >= device_code::kFirstLearnedRemote) {
            // The command byte tells the unit which kind of transmission follows; the breaks below
            // fall through to the shared failure check and the 50 ms tick.
            m_link.SendCommandByte(unit_command::kTransmit);
            m_state = LearnedRaise;
        } else {
            m_link.SendCommandByte(unit_command::kPreset);
            m_state = PresetRaise;
        }
        break;
    }
    case LearnedRaise:
    case PresetRaise:
        m_messages[2] = step().comment.trimmed();
        // RTS is raised one tick before the send; CheckSignal lowers it again for the next step.
        m_link.setRts(true);
        m_state = m_state == LearnedRaise ? LearnedSend : PresetSend;
        break;
    case LearnedSend:
        if (sendFailed(sendLearnedStep())) {
            return std::nullopt;
        }
        return advance();
    case PresetSend:
        // Selecting the data rate is one of the run's own port actions, so its failure is checked
        // before the preset code is sent.
        m_link.SelectDataRate();
        if (ownActionFailed() || sendFailed(m_link.SendPresetCode(step().device, step().signal))) {
            return std::nullopt;
        }
        return advance();
    case Internal:
        m_messages[2] = step().comment.trimmed();
        // Internal steps use no port action, so they go straight to advance.
        m_recording.runInternalStep(step().signal);
        return advance();
    // An unknown state ends the run without the mail.
    default:
        return end(Ending::WithoutMail);
    }
    if (ownActionFailed()) {
        return std::nullopt;
    }
    return kStepTickMs;
}

std::optional<int> MacroExecutor::arm()
{
    const auto action = static_cast<std::size_t>(m_state);
    if (m_state == Begin) {
        m_messages[1] = m_schedule.currentMacroKind == MacroKind::Start ? QStringLiteral("開始処理中")
                                                                        : QStringLiteral("終了処理中");
        m_stepIndex = 0;
        // Conversion options are reset only when no recording is in progress, so those of a
        // running recording are kept.
        if (!m_recording.recordingInProgress()) {
            m_recording.resetConversionOptions();
        }
    }
    // m_state is 0..8 here, matching the arming sequence's actions.
    m_link.runStep(ArmingSequence(ArmMode::Transmit)[action]);
    if (ownActionFailed()) {
        return std::nullopt;
    }
    // A unit that did not raise CD after the wake-up is not connected: the macro does not run.
    // CD that cannot be read (error 24, shown) counts as off.
    if (action == kArmingUnitCheckStep && m_link.unitInUse()) {
        const bool ready = m_link.carrierDetect();
        if (ownActionFailed()) {
            return std::nullopt;
        }
        if (!ready) {
            // The history gets a mark for a unit that is not connected before the run ends.
            m_history.append(QStringLiteral("◆接"));
            return end(Ending::WithoutMail);
        }
    }
    // After action 8 the state becomes 9, Initialise, and the next tick sends the initialisation
    // block.
    ++m_state;
    return kArmingTickMs;
}

std::optional<int> MacroExecutor::checkSignal()
{
    const int signal = step().signal;
    // Reaching the terminator is the normal end and sends the comment mail for a start macro.
    if (signal == signal_code::kTerminator) {
        return end(Ending::WithMail);
    }
    if (!IsAcceptedSignal(signal)) {
        m_prompter.message(QStringLiteral("エラー発生"), QStringLiteral("指定できない番号をマクロに記述しています！"),
                           Prompter::Icon::Warning);
        // A refused signal also ends with the mail, after the warning.
        return end(Ending::WithMail);
    }
    // Lowers the RTS that the previous step raised.
    m_link.setRts(false);
    m_state = Announce;
    if (ownActionFailed()) {
        return std::nullopt;
    }
    return kStepTickMs;
}

SendOutcome MacroExecutor::sendLearnedStep()
{
    const MacroStep& current = step();
    // A remote number past the learned remotes (a damaged file's 320..999) names no slot: nothing is sent.
    const int remote = current.device - device_code::kFirstLearnedRemote;
    const int channel = m_schedule.at(m_schedule.currentSystem, m_schedule.currentReservation).channel;
    const int number = LearnedSignalNumber(current.signal, channel);
    // A number outside 1..40 returns Skipped rather than PortFailed, so the run moves on to the
    // next step without sending.
    if (number < 1 || number > kSignalCount) {
        return SendOutcome::Skipped;
    }
    return m_link.SendLearnedSignal(m_macros.learnedSignal(remote, number));
}

std::optional<int> MacroExecutor::advance()
{
    const int interval = step().intervalMs;
    // The run ends, without the mail, after slot 99 or after a step whose interval is below 1 ms.
    if (m_stepIndex == kMacroStepCount - 1 || interval < 1) {
        return end(Ending::WithoutMail);
    }
    ++m_stepIndex;
    m_state = CheckSignal;
    // An interval of 1000 ms waits 800 ms; any interval up to 250 ms waits the 50 ms minimum.
    return std::max(interval - kPauseAllowanceMs, kStepTickMs);
}

std::optional<int> MacroExecutor::end(Ending ending)
{
    m_state = Begin;
    m_messages[0].clear();
    m_messages[2].clear();
    // The mail goes only with a start macro and only for the WithMail endings, the terminator and
    // a refused signal.
    if (ending == Ending::WithMail && m_schedule.currentMacroKind == MacroKind::Start) {
        m_mailer.SendCommentMail(m_schedule.at(m_schedule.currentSystem, m_schedule.currentReservation).comment);
    }
    return std::nullopt;
}

bool MacroExecutor::ownActionFailed()
{
    const std::optional<PortFailure> failure = m_link.takePortFailure();
    if (!failure) {
        return false;
    }
    // A device fault is reported to the user and returns false, so the run continues past it.
    if (failure->number == serial_error::kDeviceIo) {
        m_prompter.message(kPortFailureTitle.toString(), kDeviceFaultText.toString(), Prompter::Icon::Warning);
        return false;
    }
    m_failure = failure;
    return true;
}

bool MacroExecutor::sendFailed(SendOutcome outcome)
{
    if (outcome != SendOutcome::PortFailed) {
        return false;
    }
    // Unlike ownActionFailed, a device fault inside a transmission is kept and stops the run.
    m_failure = m_link.takePortFailure();
    return true;
}

} // namespace quillan
