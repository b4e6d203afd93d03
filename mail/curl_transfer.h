#pragma once

#include <QByteArray>
#include <QString>

#include <curl/curl.h>

namespace quillan {

// How the mail library reaches its servers.
struct MailConnectionOptions
{
    // Certificates of these authorities are trusted besides the system's (a file of PEM
    // certificates); empty: the system's alone.
    QString caFile;
    // How long connecting, the greeting and the login may take, and how long a transfer may
    // stall. Servers delay a failed login by up to 15 s, so keep it above that.
    int timeoutSeconds = 30;
};

// One libcurl handle set up for a mail server: only the two schemes of that server's kind,
// TLS whenever the server offers it, certificates and host names verified, the timeouts of
// the options, and the account (kept out of the URL, so no name or password can change it).
// A handle keeps its connection between transfers.
class CurlTransfer
{
public:
    // `protocols` as libcurl lists them, "pop3,pop3s" say.
    CurlTransfer(const QByteArray& protocols, const MailConnectionOptions& options, const QString& user,
                 const QString& password);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    CURL* handle() const { return m_handle; }
    // Runs the transfer set up on the handle; empty on success, else libcurl's account of what
    // went wrong (never the password).
    QString perform();

private:
    CURL* m_handle;
    char m_error[CURL_ERROR_SIZE] = {};
};

} // namespace quillan
