/*
 * Sends one prepared message over SMTP with a fresh CurlTransfer for each call, feeding the bytes
 * to libcurl through ReadUpload and naming one sender and one recipient in angle brackets.
 */
#include "curl_smtp_sender.h"

#include <algorithm>
#include <cstring>

namespace quillan {
namespace {

struct Upload
{
    const QByteArray& bytes;
    // Counts the bytes already handed to libcurl; ReadUpload continues from here.
    qsizetype sent = 0;
};

size_t ReadUpload(char* buffer, size_t size, size_t count, void* state)
{
    auto* upload = static_cast<Upload*>(state);
    // Copies as much as fits the buffer: a 5000-byte message with a 4096-byte buffer goes as 4096,
    // then 904, then 0, and the 0 ends the upload.
    const qsizetype length = std::min(upload->bytes.size() - upload->sent, static_cast<qsizetype>(size * count));
    std::memcpy(buffer, upload->bytes.constData() + upload->sent, static_cast<size_t>(length));
    upload->sent += length;
    return static_cast<size_t>(length);
}

} // namespace

QString SendOverSmtp(const QByteArray& serverUrl, const QString& user, const QString& password,
                     const MailConnectionOptions& options, const QString& sender, const QString& recipient,
                     const QByteArray& message)
{
    CurlTransfer transfer(QByteArrayLiteral("smtp,smtps"), options, user, password);
    CURL* handle = transfer.handle();
    curl_easy_setopt(handle, CURLOPT_URL, serverUrl.constData());
    const QByteArray from = '<' + sender.toUtf8() + '>';
    curl_easy_setopt(handle, CURLOPT_MAIL_FROM, from.constData());
    curl_slist* recipients = curl_slist_append(nullptr, ('<' + recipient.toUtf8() + '>').constData());
    curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients);
    Upload upload{message};
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, &ReadUpload);
    curl_easy_setopt(handle, CURLOPT_READDATA, &upload);
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    const QString error = transfer.perform();
    // The recipient list and the upload state must outlive perform, so the list is freed only
    // after it.
    curl_slist_free_all(recipients);
    return error;
}

} // namespace quillan
