/*
 * Drives one POP3 mailbox through a single reused libcurl handle owned by a CurlTransfer. Each
 * command resets the URL, the custom request and the body option, because whatever the previous
 * command set stays on the handle. Status lines reach m_answerLines through collectLine, and stat
 * looks there for its answer. retrieve streams the message through writeToSink into the caller's
 * device.
 */
#include "curl_pop3_session.h"

#include <QIODevice>

namespace quillan {

CurlPop3Session::CurlPop3Session(const QByteArray& serverUrl, const QString& user, const QString& password,
                                 const MailConnectionOptions& options)
    : m_serverUrl(serverUrl), m_transfer(QByteArrayLiteral("pop3,pop3s"), options, user, password)
{
    // For POP3, libcurl hands the server's response lines to the header callback, one line per
    // call.
    curl_easy_setopt(m_transfer.handle(), CURLOPT_HEADERFUNCTION, &CurlPop3Session::collectLine);
    curl_easy_setopt(m_transfer.handle(), CURLOPT_HEADERDATA, this);
}

CurlPop3Session::StatAnswer CurlPop3Session::stat()
{
    CURL* handle = m_transfer.handle();
    // With no message number in the URL, the custom command goes out without an argument.
    curl_easy_setopt(handle, CURLOPT_URL, (m_serverUrl + '/').constData());
    curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "STAT");
    // STAT answers one line: without this libcurl would wait for a multi-line answer.
    curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
    // Cleared so the search below sees only the lines from this transfer.
    m_answerLines.clear();
    const QString error = m_transfer.perform();
    if (!error.isEmpty()) {
        return {{}, error};
    }
    // The lines of the greeting and the login come first; the last "+OK" is STAT's.
    for (auto line = m_answerLines.crbegin(); line != m_answerLines.crend(); ++line) {
        if (line->startsWith(QStringLiteral("+OK"))) {
            return {*line, {}};
        }
    }
    return {{}, QStringLiteral("the server sent no answer to STAT")};
}

QString CurlPop3Session::retrieve(int number, QIODevice& sink)
{
    CURL* handle = m_transfer.handle();
    curl_easy_setopt(handle, CURLOPT_URL, (m_serverUrl + '/' + QByteArray::number(number)).constData());
    // Undoes what stat or remove left on the handle, so a URL with a number makes libcurl send
    // RETR and deliver the body.
    curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(handle, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &CurlPop3Session::writeToSink);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
    const QString error = m_transfer.perform();
    // The sink belongs to the caller, so the handle keeps no pointer to it after this call.
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, nullptr);
    return error;
}

QString CurlPop3Session::remove(int number)
{
    CURL* handle = m_transfer.handle();
    curl_easy_setopt(handle, CURLOPT_URL, (m_serverUrl + '/' + QByteArray::number(number)).constData());
    curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "DELE");
    curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
    return m_transfer.perform();
}

size_t CurlPop3Session::collectLine(char* data, size_t size, size_t count, void* session)
{
    const size_t length = size * count;
    static_cast<CurlPop3Session*>(session)->m_answerLines.append(
        QString::fromLatin1(data, static_cast<qsizetype>(length)).trimmed());
    return length;
}

size_t CurlPop3Session::writeToSink(char* data, size_t size, size_t count, void* sink)
{
    const qint64 length = static_cast<qint64>(size * count);
    // Anything but the whole length makes libcurl end the transfer with a write error.
    return static_cast<QIODevice*>(sink)->write(data, length) == length ? static_cast<size_t>(length) : 0;
}

} // namespace quillan
