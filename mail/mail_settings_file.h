#pragma once

namespace quillan {

class DataFolder;
struct MailSettings;

// Mail.DAT in the data folder, one value a line: the POP3 server, the SMTP server, the user name,
// the password, the program's own address, the reservation password, the forwarding address, the
// enabled flag, the poll interval in minutes, the first and the last hour of the polling window,
// and the skip-while-recording flag.

// A missing file or a damaged value leaves an empty text or 0 (the repair goes to the log, never
// a value). An interval outside 1..999 minutes becomes 60 minutes. An hour that does not start
// with a number from 0 to 23 becomes "00" for the first hour and "23" for the last; one that does
// becomes that number as two digits.
MailSettings LoadMailSettings(const DataFolder& folder);

// Writes Mail.DAT readable by its owner only, since it holds the mailbox password. The interval
// is stored in whole minutes.
[[nodiscard]] bool SaveMailSettings(const MailSettings& settings, DataFolder& folder);

} // namespace quillan
