/*
 * Settles at start-up whether the infrared unit is used and opens its serial port.
 * ChooseUnitAtStartup reads the saved port number and handles it in one of three ways. The
 * not-used value ends at once. The not-chosen value first asks whether to use the unit. Otherwise
 * it calls OpenUnitPort until a try leaves a chosen number. Each try asks for a number if none is
 * chosen, opens the port and runs the connection check through the windows. A busy or missing port
 * resets the number to not-chosen so the loop asks again. Each change of the number is saved to
 * ComPort.DAT as it happens.
 */
#include "unit_choice.h"

#include "core/data_folder.h"
#include "core/log.h"
#include "core/prompter.h"
#include "device/connection_probe.h"
#include "device/serial_port.h"
#include "device/unit_protocol.h"
#include "device/unit_settings_files.h"

namespace quillan {
namespace {

// A failed save is only logged and not reported to the caller, so the number held in memory still
// drives the rest of this run.
void RememberPort(std::int16_t portNumber, DataFolder& folder)
{
    if (!SaveComPort(portNumber, folder)) {
        qCWarning(lcFiles) << "ComPort.DAT could not be saved; port" << portNumber << "holds for this run only";
    }
}

// True for the three serial errors that another port number may cure: the port is missing, the
// number is invalid, or the port is already open.
bool IsPortUnavailable(int errorNumber)
{
    return errorNumber == serial_error::kPortNotFound || errorNumber == serial_error::kInvalidPortNumber ||
           errorNumber == serial_error::kPortAlreadyOpen;
}

// A busy or missing port asks for another one; anything else ends the program after its message.
bool HandlePortFailure(const PortFailure& failure, QStringView unknownTitle, std::int16_t& comPortNumber,
                       DataFolder& folder, Prompter& prompter)
{
    qCWarning(lcDevice).noquote() << "port" << comPortNumber << "failed:" << failure.number << failure.description;
    if (IsPortUnavailable(failure.number)) {
        prompter.message(kPortFailureTitle.toString(), kPortUnavailableText.toString(), Prompter::Icon::Warning);
        // The not-chosen value sends ChooseUnitAtStartup's loop round to ask for a number again.
        // Saving it makes a restart ask too, rather than retry the same port.
        comPortNumber = kPortNotChosen;
        RememberPort(comPortNumber, folder);
        return true;
    }
    // Any other error is shown with the caller's title and the failure's own text, and the false
    // result ends start-up.
    prompter.message(unknownTitle.toString(), PortFailureMessage(failure), Prompter::Icon::Critical);
    return false;
}

// Closes a port left open by an earlier try, so each try starts from a closed port. The four steps
// short-circuit: the first that fails stops the rest, and the port's last error number and
// description are returned. No value means the port is open and set up.
std::optional<PortFailure> OpenPort(SerialPort& port, int portNumber)
{
    if (port.isOpen()) {
        port.close();
    }
    if (port.open(portNumber) && port.setSettings(kUnitLineSettings.toString()) && port.setDtr(true) &&
        port.setRts(true)) {
        return std::nullopt;
    }
    return PortFailure{port.lastError(), port.lastErrorDescription()};
}

} // namespace

bool ChooseUnitAtStartup(UnitLink& link, DataFolder& folder, Prompter& prompter, UnitChoiceWindows& windows)
{
    // The saved value is the not-used value, the not-chosen value, or a real port number to try
    // without asking.
    std::int16_t comPortNumber = LoadComPort(folder);
    if (comPortNumber == kUnitNotUsed) {
        RememberPort(comPortNumber, folder);
        link.setUnitInUse(false);
        return true;
    }
    // Only an unchosen port asks whether to use the unit; a saved real number goes straight to
    // opening. A No saves the not-used value, so later runs skip the question.
    if (comPortNumber == kPortNotChosen && !prompter.ask(kUseUnitTitle.toString(), kUseUnitQuestion.toString())) {
        RememberPort(kUnitNotUsed, folder);
        link.setUnitInUse(false);
        return true;
    }
    link.setUnitInUse(true);
    // Repeats while a try left the number unchosen (busy or missing port, or a request for another
    // port), so each pass shows the port window again. Any false ends start-up.
    do {
        if (!OpenUnitPort(comPortNumber, link, folder, prompter, windows)) {
            return false;
        }
    } while (comPortNumber == kPortNotChosen);
    return true;
}

bool OpenUnitPort(std::int16_t& comPortNumber, UnitLink& link, DataFolder& folder, Prompter& prompter,
                  UnitChoiceWindows& windows)
{
    // The number is kept here rather than read back from ComPort.DAT: a file that could not be
    // written must not send the loop round without asking.
    if (comPortNumber == kPortNotChosen) {
        const std::optional<int> chosen = windows.choosePortNumber();
        if (!chosen) {
            return false;
        }
        // Narrowed to std::int16_t, the type the saved port number is kept in.
        comPortNumber = static_cast<std::int16_t>(*chosen);
        RememberPort(comPortNumber, folder);
    }
    // A failure while opening gets the same handling as one found during the check, but under the
    // unknown-error title.
    if (const std::optional<PortFailure> failure = OpenPort(link.port(), comPortNumber)) {
        return HandlePortFailure(*failure, kUnknownPortErrorTitle, comPortNumber, folder, prompter);
    }
    // The probe talks over the link's port, which is now open. checkConnection runs it to its end
    // and waits for the user only if the unit gave no answer.
    ConnectionProbe probe(link);
    switch (windows.checkConnection(probe)) {
    case UnitChoiceWindows::CheckOutcome::Found:
    case UnitChoiceWindows::CheckOutcome::WithoutCheck:
        return true;
    case UnitChoiceWindows::CheckOutcome::ChangePort:
        // The unchosen number makes ChooseUnitAtStartup call again, and that call shows the port
        // window.
        comPortNumber = kPortNotChosen;
        RememberPort(comPortNumber, folder);
        return true;
    case UnitChoiceWindows::CheckOutcome::Cancel:
        return false;
    case UnitChoiceWindows::CheckOutcome::PortFailed:
        break;
    }
    // PortFailed leaves the failure in the link. If the link holds none, a default-constructed
    // PortFailure is passed instead, and its number decides the branch taken in HandlePortFailure.
    const std::optional<PortFailure> failure = link.takePortFailure();
    return HandlePortFailure(failure.value_or(PortFailure{}), kPortFailureTitle, comPortNumber, folder, prompter);
}

} // namespace quillan
