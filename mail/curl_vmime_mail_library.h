#pragma once

#include "curl_transfer.h"
#include "mail_library.h"

namespace quillan {

class EventPump;

// The mail library of the program: POP3 and SMTP through libcurl, messages read and built with
// vmime. The network work of each call runs on a thread of its own while the calling thread
// keeps its events running through the pump.
//
// SendMail has no account of its own: it logs in (when the server asks for it) with the user
// and password of the latest RcvMail, as the program always opens the mailbox before it sends.
// They are kept in memory only.
class CurlVmimeMailLibrary final : public MailLibrary
{
public:
    explicit CurlVmimeMailLibrary(EventPump& pump, MailConnectionOptions options = {});

    // Commands: "STAT", and "SAVD <n>" for message n (the program asks for 1). A saved message
    // that cannot be read is kept in UnreadableMailFolder(folder), logged, and still removed
    // from the mailbox (it would block every later poll); the call then answers a failure.
    MailAnswer RcvMail(const QString& server, const QString& user, const QString& password, const QString& command,
                       const QString& folder) override;
    MailAnswer ReadMail(const QString& file, const QString& headerList, const QString& folder) override;
    QString SendMail(const QString& server, const QString& to, const QString& from, const QString& subject,
                     const QString& body, const QString& attachments) override;

private:
    EventPump& m_pump;
    MailConnectionOptions m_options;
    QString m_user;
    QString m_password;
};

} // namespace quillan
