#pragma once

#include <QString>

#include <optional>

namespace quillan {

// One mailbox: a display name (possibly empty) and a bare address.
struct MailAddress
{
    QString name;
    QString address;
};

// "user@host", "<user@host>", "Name <user@host>" or "\"Name\" <user@host>" as one mailbox;
// nothing for anything else: several addresses, a malformed address, or any control
// character (a CR or LF could otherwise start a header or an SMTP command of its own).
std::optional<MailAddress> ParseMailAddress(const QString& text);

} // namespace quillan
