#pragma once

#include "dialog_base.h"

#include "session/unit_choice.h"

class QLabel;
class QPushButton;
class QTimer;

namespace quillan {

class ConnectionProbe;
class Prompter;

// The connection check of start-up: runs the probe on its timer, shows the unit's reply, and
// closes itself when the unit answered "OK"; otherwise it beeps and waits for one of its three
// buttons.
class Syokika final : public DialogBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Syokika)

public:
    Syokika(ConnectionProbe& probe, Prompter& prompter, QWidget* parent = nullptr);

    // How the check ended; Cancel also when the program stopped meanwhile.
    UnitChoiceWindows::CheckOutcome outcome() const { return m_outcome; }

private:
    void tick();
    void waitForChoice();
    void finish(UnitChoiceWindows::CheckOutcome outcome);
    QPushButton* addButton(const char* name, const QString& caption, UnitChoiceWindows::CheckOutcome outcome);

    ConnectionProbe& m_probe;
    Prompter& m_prompter;
    QLabel* m_recString = nullptr;
    QLabel* m_mesString = nullptr;
    QList<QPushButton*> m_buttons;
    QTimer* m_timer1 = nullptr;
    UnitChoiceWindows::CheckOutcome m_outcome = UnitChoiceWindows::CheckOutcome::Cancel;
};

} // namespace quillan
