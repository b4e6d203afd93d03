#pragma once

#include "dialog_base.h"

#include <array>

class QPushButton;

namespace quillan {

class Prompter;
class Session;
class SettingsSystemList;

// Puts each system into groups Ａ..Ｊ; systems sharing a group never run at the same time.
// Groups.DAT is written when the dialog is left by "戻る(Q)".
class Group final : public DialogBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Group)

public:
    Group(Session& session, Prompter& prompter, QWidget* parent = nullptr);

protected:
    bool previewKey(const KeyStroke& key) override;

private:
    // Button 0 takes the system out of every group; button k toggles group k - 1.
    void pressGroup(int button);
    void saveAndClose();

    Session& m_session;
    Prompter& m_prompter;
    SettingsSystemList* m_listSys = nullptr;
    std::array<QPushButton*, 11> m_coGroup{};
};

// Opens the groups dialog modally; the scheduler is paused while it is open.
void OpenGroups(Session& session, Prompter& prompter);

} // namespace quillan
