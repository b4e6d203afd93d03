/*
 * Shows the start-up unit dialogs: each method builds one modal dialog on the given parent,
 * attaches the session when one was given, runs it and returns the dialog's result.
 */
#include "startup_unit_windows.h"

#include "set_com_port.h"
#include "syokika.h"

#include "device/qt_serial_port.h"

namespace quillan {

std::optional<int> StartupUnitWindows::choosePortNumber()
{
    SetComPort dialog(ListSerialPorts(), m_parent);
    if (m_session != nullptr) {
        dialog.attachSession(*m_session);
    }
    dialog.exec();
    return dialog.portNumber();
}

UnitChoiceWindows::CheckOutcome StartupUnitWindows::checkConnection(ConnectionProbe& probe)
{
    Syokika dialog(probe, m_prompter, m_parent);
    if (m_session != nullptr) {
        dialog.attachSession(*m_session);
    }
    dialog.exec();
    return dialog.outcome();
}

} // namespace quillan
