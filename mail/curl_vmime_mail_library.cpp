/*
 * Implements the mail library calls on top of CurlPop3Session, SendOverSmtp and the message reader
 * and builder. Each call checks its arguments on the calling thread. It then hands the network or
 * file work, with its own copies of everything it needs, to RunOffThread, which keeps the event
 * pump running until the answer comes. An answer is either an error text or a list of strings.
 * RcvMail stores the account it was given, and SendMail later logs in with it.
 */
#include "curl_vmime_mail_library.h"

#include "core/event_pump.h"
#include "core/log.h"
#include "curl_pop3_session.h"
#include "curl_smtp_sender.h"
#include "incoming_message_file.h"
#include "mail_address.h"
#include "mail_server_address.h"
#include "mime_message_builder.h"
#include "mime_message_reader.h"
#include "run_off_thread.h"

#include <QFile>
#include <QRegularExpression>

namespace quillan {
namespace {

MailAnswer Stat(const QByteArray& url, const QString& user, const QString& password,
                const MailConnectionOptions& options)
{
    CurlPop3Session session(url, user, password, options);
    const CurlPop3Session::StatAnswer answer = session.stat();
    if (!answer.error.isEmpty()) {
        return answer.error;
    }
    // Success is two strings, the whole line and the counts after "+OK": "+OK 2 1320" gives "+OK 2
    // 1320" and "2 1320".
    return QStringList{answer.line, answer.line.mid(QStringLiteral("+OK").size()).trimmed()};
}

// Saves message `number`, makes sure it can be read, and only then removes it from the mailbox.
MailAnswer Save(const QByteArray& url, const QString& user, const QString& password,
                const MailConnectionOptions& options, int number, const QString& folder)
{
    CurlPop3Session session(url, user, password, options);
    IncomingMessageFile file(folder);
    if (!file.isOpen()) {
        return QStringLiteral("cannot create a file in %1: %2").arg(folder, file.errorString());
    }
    if (const QString error = session.retrieve(number, file.device()); !error.isEmpty()) {
        return error;
    }
    // keep gives the file its final name only after it is synced; an empty path means the message
    // is still in the mailbox and the hidden file goes with the object.
    const QString path = file.keep();
    if (path.isEmpty()) {
        return QStringLiteral("cannot save the message in %1: %2").arg(folder, file.errorString());
    }
    // A parse of the subject and from headers checks that the saved file can be read before the
    // mailbox copy is deleted.
    const MailAnswer check = ReadMessageFile(path, QStringLiteral("subject:from:"));
    if (const QString* problem = std::get_if<QString>(&check)) {
        const QString kept = SetAsideUnreadable(path, folder);
        if (kept.isEmpty()) {
            // Without a copy of our own the message stays where it is.
            QFile::remove(path);
            return QStringLiteral("message %1 cannot be read (%2) and stays in the mailbox").arg(number).arg(*problem);
        }
        qCWarning(lcMail).noquote() << "Message" << number << "of the mailbox cannot be read and was kept as" << kept
                                    << ':' << *problem;
        // The message is deleted from the mailbox only after a copy has been set aside; deletions
        // take effect when the session ends.
        if (const QString error = session.remove(number); !error.isEmpty()) {
            return error;
        }
        return QStringLiteral("message %1 cannot be read (%2); it was kept as %3").arg(number).arg(*problem, kept);
    }
    // If DELE fails, the message stays in the mailbox and will be fetched again, so the local copy
    // is removed rather than kept twice.
    if (const QString error = session.remove(number); !error.isEmpty()) {
        QFile::remove(path);
        return error;
    }
    return QStringList{path};
}

} // namespace

CurlVmimeMailLibrary::CurlVmimeMailLibrary(EventPump& pump, MailConnectionOptions options)
    : m_pump(pump), m_options(std::move(options))
{}

MailAnswer CurlVmimeMailLibrary::RcvMail(const QString& server, const QString& user, const QString& password,
                                         const QString& command, const QString& folder)
{
    // The account is stored for SendMail even when the server name below is rejected.
    m_user = user;
    m_password = password;
    const std::optional<QByteArray> url = MailServerUrl(server, MailProtocol::Pop3);
    if (!url) {
        return QStringLiteral("not a POP3 server name: %1").arg(server.simplified());
    }
    if (command == QStringLiteral("STAT")) {
        return RunOffThread(
            m_pump, [url = *url, user, password, options = m_options] { return Stat(url, user, password, options); });
    }
    // Accepts one to nine digits without a leading zero, so the number always fits an int: "SAVD
    // 1" gives 1, while "SAVD 0", "SAVD 01" and "SAVD 1 " are refused.
    static const QRegularExpression save(QStringLiteral("^SAVD ([1-9][0-9]{0,8})$"));
    const QRegularExpressionMatch match = save.match(command);
    if (!match.hasMatch()) {
        return QStringLiteral("unknown mailbox command: %1").arg(command.simplified());
    }
    const int number = match.captured(1).toInt();
    return RunOffThread(m_pump, [url = *url, user, password, options = m_options, number, folder] {
        return Save(url, user, password, options, number, folder);
    });
}

MailAnswer CurlVmimeMailLibrary::ReadMail(const QString& file, const QString& headerList, const QString&)
{
    return RunOffThread(m_pump, [file, headerList] { return ReadMessageFile(file, headerList); });
}

QString CurlVmimeMailLibrary::SendMail(const QString& server, const QString& to, const QString& from,
                                       const QString& subject, const QString& body, const QString& attachments)
{
    if (!attachments.isEmpty()) {
        return QStringLiteral("attachments cannot be sent");
    }
    const std::optional<QByteArray> url = MailServerUrl(server, MailProtocol::Smtp);
    if (!url) {
        return QStringLiteral("not an SMTP server name: %1").arg(server.simplified());
    }
    const std::optional<MailAddress> recipient = ParseMailAddress(to);
    if (!recipient) {
        return QStringLiteral("the recipient is not one mail address: %1").arg(to.simplified());
    }
    const std::optional<MailAddress> sender = ParseMailAddress(from);
    if (!sender) {
        return QStringLiteral("the sender is not one mail address: %1").arg(from.simplified());
    }
    const std::optional<QByteArray> message = BuildMessage(*recipient, *sender, subject, body);
    if (!message) {
        return QStringLiteral("the subject holds a line break or another control character");
    }
    // The account is copied from the latest RcvMail at the time of this call; with none yet, both
    // are empty and CurlTransfer sets no login.
    return RunOffThread(m_pump, [url = *url, user = m_user, password = m_password, options = m_options,
                                 from = sender->address, to = recipient->address, message = *message] {
        return SendOverSmtp(url, user, password, options, from, to, message);
    });
}

} // namespace quillan
