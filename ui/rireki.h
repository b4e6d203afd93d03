#pragma once

#include "dialog_base.h"

class QListWidget;

namespace quillan {

class Prompter;
class Session;

// The history view: the lines the scheduler and the unit link wrote, newest first, with a
// button that empties the history after asking.
class Rireki final : public DialogBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Rireki)

public:
    Rireki(Session& session, Prompter& prompter, QWidget* parent = nullptr);

protected:
    bool previewKey(const KeyStroke& key) override;

private:
    void clearHistory();

    Session& m_session;
    Prompter& m_prompter;
    QListWidget* m_liRireki = nullptr;
};

// Opens the history view modally; the scheduler is paused while it is open.
void OpenHistory(Session& session, Prompter& prompter);

} // namespace quillan
