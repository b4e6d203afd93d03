#pragma once

namespace quillan {

class DataFolder;
class Prompter;
class UnitLink;

// The settings menu's "use the unit or not": Yes lets the next start-up ask for the port (or
// check the saved one) and says a restart is needed, the unit staying as it is for this run;
// No stops using the unit at once and for later runs.
void ChangeUnitUse(UnitLink& link, DataFolder& folder, Prompter& prompter);

// The settings menu's resend switch: shows the current setting and asks whether learned signals
// the unit reports as failed are to be sent again. Applies at once.
void ChangeResendSetting(UnitLink& link, DataFolder& folder, Prompter& prompter);

} // namespace quillan
