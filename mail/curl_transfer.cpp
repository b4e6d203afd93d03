/*
 * Creates one libcurl easy handle with the connection rules shared by POP3 and SMTP, and perform
 * turns each transfer's outcome into an empty string or an error text.
 */
#include "curl_transfer.h"

#include <mutex>

namespace quillan {

CurlTransfer::CurlTransfer(const QByteArray& protocols, const MailConnectionOptions& options, const QString& user,
                           const QString& password)
{
    // libcurl's global set-up is not thread-safe; it runs once, before the first handle.
    static std::once_flag globalInit;
    std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    m_handle = curl_easy_init();
    // libcurl writes its error text through this pointer into m_error for the handle's whole life.
    curl_easy_setopt(m_handle, CURLOPT_ERRORBUFFER, m_error);
    // Keeps libcurl from using signals for timeouts, which matters when transfers run on worker
    // threads.
    curl_easy_setopt(m_handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_handle, CURLOPT_PROTOCOLS_STR, protocols.constData());
    // With TRY, the connection switches to TLS by STARTTLS when the server offers it; the pop3s
    // and smtps schemes use TLS from the start.
    curl_easy_setopt(m_handle, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    curl_easy_setopt(m_handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(m_handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.isEmpty()) {
        curl_easy_setopt(m_handle, CURLOPT_CAINFO, options.caFile.toLocal8Bit().constData());
    }
    curl_easy_setopt(m_handle, CURLOPT_CONNECTTIMEOUT, static_cast<long>(options.timeoutSeconds));
    // Together with the next line, this aborts a transfer that moves under 1 byte per second for
    // timeoutSeconds, which is 30 s by default.
    curl_easy_setopt(m_handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(m_handle, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.timeoutSeconds));
    if (!user.isEmpty()) {
        curl_easy_setopt(m_handle, CURLOPT_USERNAME, user.toUtf8().constData());
        curl_easy_setopt(m_handle, CURLOPT_PASSWORD, password.toUtf8().constData());
    }
}

CurlTransfer::~CurlTransfer()
{
    curl_easy_cleanup(m_handle);
}

QString CurlTransfer::perform()
{
    // Cleared first so that text from an earlier transfer on the same handle is not reported
    // again; libcurl's generic text for the code is used when it wrote none.
    m_error[0] = '\0';
    const CURLcode code = curl_easy_perform(m_handle);
    if (code == CURLE_OK) {
        return {};
    }
    const char* text = m_error[0] != '\0' ? m_error : curl_easy_strerror(code);
    return QString::fromUtf8(text).trimmed();
}

} // namespace quillan
