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

// "user@host", "<user@host>", "Name <user@host>" or "\"Name\" <user@host>" as one mailbox, blanks
// around it allowed; nothing for anything else: several addresses, a malformed address, or any
// control character (a CR or LF could otherwise start a header or an SMTP command of its own).
// The address is a dot-atom before the "@" and a host name of letters, digits and inner hyphens
// after it, 254 characters at most.
std::optional<MailAddress> ParseMailAddress(const QString& text);

// The bare address when the text is one mailbox as above, so text taken from a comment or a
// received mail can never name more recipients or add a header.
std::optional<QString> SingleMailAddress(const QString& text);

} // namespace quillan
