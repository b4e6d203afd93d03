#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace quillan {

// The two kinds of server the mail library talks to. Each has a plain scheme (upgraded to TLS
// when the server offers it) and one that speaks TLS from the first byte.
enum class MailProtocol
{
    Pop3,
    Smtp
};

// The address of a server as libcurl takes it, "pop3://host:port" or "smtps://host" say, from
// what the user typed: "host", "host:port", or either after "pop3://" / "pop3s://" (POP3) or
// "smtp://" / "smtps://" (SMTP), a trailing "/" allowed. Nothing when the text is anything
// else (another scheme, a path, a user name, spaces), so typed text can never make the
// library fetch something other than the mailbox or talk another protocol.
std::optional<QByteArray> MailServerUrl(const QString& server, MailProtocol protocol);

} // namespace quillan
