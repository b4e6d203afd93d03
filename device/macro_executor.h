#pragma once

#include "core/schedule.h"
#include "unit_protocol.h"

#include <QString>

#include <array>
#include <optional>

namespace quillan {

class CommentMailer;
class HistoryLog;
class MacroTables;
class Prompter;
class RecordingControl;
struct MacroStep;

// Walks one macro of the current reservation, one action per timer tick, so the unit gets its
// pauses and the windows stay alive: arming the unit, the initialisation block, then each step
// (a learned signal, a preset key, or an internal control) with the macro's pauses between.
class MacroExecutor
{
public:
    // The interval before the first tick.
    static constexpr int kFirstTickMs = 100;

    MacroExecutor(Schedule& schedule, const MacroTables& macros, UnitLink& link, Prompter& prompter,
                  HistoryLog& history, RecordingControl& recording, CommentMailer& mailer);

    // Sets the window's lines for the run that starts: the reservation's comment on the top line.
    void begin();
    // One action. Returns the interval before the next tick, or nothing when the run is over.
    std::optional<int> tick();

    // LaMsg1 (what runs), LaMsg2 (start or end), LaMsg3 (the step's comment); index 0..2.
    const QString& message(int line) const { return m_messages[static_cast<std::size_t>(line)]; }
    // A port failure the run could not go past: the caller reports it and ends the program.
    const std::optional<PortFailure>& failure() const { return m_failure; }

private:
    enum class Ending
    {
        WithMail,
        WithoutMail
    };

    const MacroStep& step() const;
    // One action of arming the unit for transmitting, with the unit check after the wake-up.
    std::optional<int> arm();
    std::optional<int> checkSignal();
    std::optional<int> advance();
    std::optional<int> end(Ending ending);
    SendOutcome sendLearnedStep();
    // After each of the run's own port actions (the discard, the lines, the command bytes, the
    // CD check): a device fault (24) is shown and passed over; any other failure stops the run.
    bool ownActionFailed();
    // After a transmission: a port failure inside it, a device fault included, stops the run.
    bool sendFailed(SendOutcome outcome);

    Schedule& m_schedule;
    const MacroTables& m_macros;
    UnitLink& m_link;
    Prompter& m_prompter;
    HistoryLog& m_history;
    RecordingControl& m_recording;
    CommentMailer& m_mailer;

    int m_state = 0;
    int m_stepIndex = 0;
    std::optional<PortFailure> m_failure;
    std::array<QString, 3> m_messages;
};

} // namespace quillan
