#pragma once

#include <QString>
#include <QStringList>

#include <variant>

namespace quillan {

// What the mail library answers: the values asked for, or the text of what went wrong (which
// callers log or show as it comes).
using MailAnswer = std::variant<QStringList, QString>;

// The mailbox and the mail server, as the mail functions of the program use them. Every call
// blocks its caller until it is done, but lets the program's events run meanwhile, so windows
// stay alive while a server is slow. All texts are whole: no limits of a code page apply here.
class MailLibrary
{
public:
    virtual ~MailLibrary() = default;

    // `command` "STAT": {status text, "<messages> <bytes>"} — the second value, trimmed, starts
    // with the number of messages. "SAVD 1": {path of a file in `folder` that holds message 1},
    // and message 1 is gone from the mailbox.
    virtual MailAnswer RcvMail(const QString& server, const QString& user, const QString& password,
                               const QString& command, const QString& folder) = 0;
    // With the header list "subject:from:reply-to:date:": {"subject: <value>", "from: <value>",
    // "reply-to: <value>" (exactly "reply-to:" when the message has none), "date: <value>",
    // the body text with CR LF line ends}, every value decoded.
    virtual MailAnswer ReadMail(const QString& file, const QString& headerList, const QString& folder) = 0;
    // Empty on success, otherwise what went wrong. `attachments` is always empty.
    virtual QString SendMail(const QString& server, const QString& to, const QString& from, const QString& subject,
                             const QString& body, const QString& attachments) = 0;
};

} // namespace quillan
