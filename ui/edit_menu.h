#pragma once

#include "dialog_base.h"

#include <optional>

class QPushButton;

namespace quillan {

class Prompter;
class Session;
struct ListOperationSeams;

// The menu of operations on one reservation of the main list. It only chooses: the operation
// runs after the menu has closed, so one of these windows is shown at a time.
class Editmenu final : public DialogBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Editmenu)

public:
    enum class Choice
    {
        None,
        CopyEdit,
        Skip,
        Edit,
        Exchange,
        Delete,
    };

    explicit Editmenu(QWidget* parent = nullptr);

    // What the user chose; None when the menu was left by "戻る(Q)" or closed by itself.
    Choice choice() const { return m_choice; }

private:
    QPushButton* addChoice(const char* name, const QString& caption, Choice choice);

    Choice m_choice = Choice::None;
};

// Opens the menu for a filled slot of the selected system and runs what the user chooses,
// each with its dialog or question, saving and redrawing through the session. Returns the slot
// of the selected system the main list should select afterwards (the copy, the skipped or the
// moved reservation); nothing leaves the selection where it is.
std::optional<int> OpenEditMenu(Session& session, Prompter& prompter, int slot, const ListOperationSeams& seams);

} // namespace quillan
