#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace quillan {

class Prompter;
class Session;

// What the entry dialogs need from the windows around them; either may be left empty.
struct EntryOpenerSeams
{
    // Lets the user pick a fixed phrase for the comment.
    std::function<std::optional<QString>()> chooseFixedPhrase;
    // Selects a row of the main window's reservation list once the list was redrawn.
    std::function<void(int row)> selectListRow;
};

// Shows the dialog for a new reservation of the selected system, by day of the month
// (YoyakuNw) or by month and day with seconds (YoyakuNen), and returns once it has closed.
// True when a reservation was entered. The caller has made sure the table has a free slot.
bool OpenNewReservation(Session& session, Prompter& prompter, bool detailed, const EntryOpenerSeams& seams,
                        QWidget* parent = nullptr);
// Shows YoyakuEd on a filled slot of the system and returns once it has closed; true when the
// reservation was changed.
bool OpenReservationEditor(Session& session, Prompter& prompter, int system, int slot, const EntryOpenerSeams& seams,
                           QWidget* parent = nullptr);

} // namespace quillan
