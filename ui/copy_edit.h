#pragma once

#include "dialog_base.h"

#include <optional>

class QListWidget;
class QPushButton;

namespace quillan {

class Prompter;
class Session;

// Chooses the system a reservation of the selected system is copied to, and copies it there as
// the first reservation, which the caller then opens for editing. The choice is remembered for
// the next time, whichever way the dialog closes.
class Form_CopyEdit final : public DialogBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form_CopyEdit)

public:
    Form_CopyEdit(Session& session, Prompter& prompter, int sourceSlot, QWidget* parent = nullptr);

    // The system the copy now stands first in; nothing when nothing was copied.
    std::optional<int> copiedToSystem() const { return m_copiedTo; }

protected:
    bool previewKey(const KeyStroke& key) override;
    void done(int result) override;

private:
    void commit();

    Session& m_session;
    Prompter& m_prompter;
    int m_sourceSlot;
    QListWidget* m_listSys = nullptr;
    std::optional<int> m_copiedTo;
};

} // namespace quillan
