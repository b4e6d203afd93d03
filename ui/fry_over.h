#pragma once

#include "dialog_base.h"

#include <cstdint>

namespace quillan {

class DigitField;
class Prompter;
class Session;
class SettingsSystemList;
struct SystemEntry;

// Sets how many seconds before its start a system's start macro runs (flying) and how many
// seconds after its end the end macro runs (overrun). Frying.DAT and OverRun.DAT are written
// when the dialog is left by "戻る(Q)".
class FryOver final : public DialogBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FryOver)

public:
    FryOver(Session& session, Prompter& prompter, QWidget* parent = nullptr);

protected:
    bool previewKey(const KeyStroke& key) override;
    void done(int result) override;

private:
    // The selected system's seconds take the value of the field, which stays for the next system.
    void apply(std::int16_t SystemEntry::*seconds);
    void saveAndClose();

    Session& m_session;
    Prompter& m_prompter;
    SettingsSystemList* m_listSys = nullptr;
    DigitField* m_textTime = nullptr;
};

// Opens the flying and overrun dialog modally; the scheduler is paused while it is open.
void OpenFlyingOverrun(Session& session, Prompter& prompter);

} // namespace quillan
