#pragma once

#include "session/unit_choice.h"

class QWidget;

namespace quillan {

class Prompter;
class Session;

// The port dialog and the connection check as the start-up choice of the unit shows them.
class StartupUnitWindows final : public UnitChoiceWindows
{
public:
    // With a session, a stop asked for while a window is open ends it as "起動中止" would.
    StartupUnitWindows(Prompter& prompter, Session* session = nullptr, QWidget* parent = nullptr)
        : m_prompter(prompter), m_session(session), m_parent(parent)
    {}

    std::optional<int> choosePortNumber() override;
    CheckOutcome checkConnection(ConnectionProbe& probe) override;

private:
    Prompter& m_prompter;
    Session* m_session;
    QWidget* m_parent;
};

} // namespace quillan
