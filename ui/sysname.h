#pragma once

#include "dialog_base.h"

class QLineEdit;

namespace quillan {

class Prompter;
class Session;
class SettingsSystemList;

// Names the systems and puts them in order. A system moves up or down with everything it owns;
// names and order are written, with every file a system owns, when the dialog is left by
// "戻る(Q)".
class Sysname final : public DialogBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Sysname)

public:
    Sysname(Session& session, Prompter& prompter, QWidget* parent = nullptr);

protected:
    bool previewKey(const KeyStroke& key) override;
    // Sees every event of the program, as the base does.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void showName(int row);
    void storeName();
    void moveSelected(int offset);
    void saveAndClose();
    void refill(int row);

    Session& m_session;
    Prompter& m_prompter;
    SettingsSystemList* m_listSys = nullptr;
    QLineEdit* m_textNewName = nullptr;
};

// Opens the system names dialog modally; the scheduler is paused while it is open.
void OpenSystemNames(Session& session, Prompter& prompter);

} // namespace quillan
