#pragma once

#include <QStringView>

#include <cstdint>
#include <optional>

namespace quillan {

class ConnectionProbe;
class DataFolder;
class Prompter;
class UnitLink;

inline constexpr QStringView kUseUnitQuestion = u"学習リモコンで外部機器を制御しますか？";
inline constexpr QStringView kUseUnitTitle = u"選択して下さい！";
inline constexpr QStringView kPortUnavailableText = u"指定のＣＯＭポートは、他のソフトが使用中か存在しません。";
inline constexpr QStringView kUnknownPortErrorTitle = u"未知のエラー発生";
// The line settings the unit is reached with.
inline constexpr QStringView kUnitLineSettings = u"9600,n,8,1";

// The windows the choice of the unit needs.
class UnitChoiceWindows
{
public:
    virtual ~UnitChoiceWindows() = default;

    // The port number typed by the user, or nothing when start-up is to be abandoned.
    virtual std::optional<int> choosePortNumber() = 0;

    enum class CheckOutcome
    {
        Found,        // the unit answered "OK"
        ChangePort,   // the user wants another port
        WithoutCheck, // the user goes on without an answer from the unit
        Cancel,       // start-up is abandoned
        PortFailed,   // the port failed; the link holds the failure
    };
    // Runs the probe to its end and, when the unit did not answer, waits for the user.
    virtual CheckOutcome checkConnection(ConnectionProbe& probe) = 0;
};

// Decides at start-up whether the infrared unit is used, from ComPort.DAT and the user's answers,
// and when it is, opens its port and checks that the unit answers, asking for another port as
// long as the chosen one cannot be opened. False when the program must end: the user abandoned
// start-up, or the port failed in a way that asking again cannot mend (after its message).
bool ChooseUnitAtStartup(UnitLink& link, DataFolder& folder, Prompter& prompter, UnitChoiceWindows& windows);

// One try at the port: asks for a number when `comPortNumber` is 0, opens the port with the
// unit's line settings, DTR and RTS on, and runs the connection check. A port that is busy or
// missing, or a request for another port, leaves `comPortNumber` at 0 (saved) for the next try.
// False when the program must end.
bool OpenUnitPort(std::int16_t& comPortNumber, UnitLink& link, DataFolder& folder, Prompter& prompter,
                  UnitChoiceWindows& windows);

} // namespace quillan
