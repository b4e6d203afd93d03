#pragma once

#include "curl_transfer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

namespace quillan {

// A POP3 mailbox on one connection: the login happens at the first command, later commands
// reuse it, and deletions take effect when the session ends (the QUIT of the destructor).
// Errors come back as libcurl's text.
class CurlPop3Session
{
public:
    // `serverUrl` as MailServerUrl gives it.
    CurlPop3Session(const QByteArray& serverUrl, const QString& user, const QString& password,
                    const MailConnectionOptions& options);

    // The server's answer to STAT, e.g. "+OK 2 1320", or an error text in `error`.
    struct StatAnswer
    {
        QString line;
        QString error;
    };
    StatAnswer stat();
    // Message `number` as the server holds it (CR LF kept) into `sink`; empty on success.
    QString retrieve(int number, QIODevice& sink);
    // Marks message `number` for deletion; empty on success.
    QString remove(int number);

private:
    static size_t collectLine(char* data, size_t size, size_t count, void* session);
    static size_t writeToSink(char* data, size_t size, size_t count, void* sink);

    QByteArray m_serverUrl;
    CurlTransfer m_transfer;
    QStringList m_answerLines;
};

} // namespace quillan
