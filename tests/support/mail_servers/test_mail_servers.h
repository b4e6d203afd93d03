#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace quillan::test {

// The mail servers that mail_servers/start.sh runs for the tests, found through the file named
// by QUILLAN_MAIL_SERVERS, and a way around the program's own mail code to fill and inspect
// their one mailbox (libcurl directly, over TLS).
class TestMailServers
{
public:
    // Nothing when the environment names no servers file or it cannot be read.
    static std::optional<TestMailServers> fromEnvironment();

    // "127.0.0.1:<port>" of each listener.
    QString pop3() const;       // POP3, STLS offered
    QString pop3s() const;      // POP3 over TLS
    QString smtp() const;       // SMTP, STARTTLS offered, no login needed for the test domain
    QString submission() const; // SMTP demanding STARTTLS and AUTH
    QString smtps() const;      // SMTP over TLS, AUTH demanded
    const QString& caFile() const { return m_caFile; }
    const QString& user() const { return m_user; }
    const QString& password() const { return m_password; }
    // The mailbox's address.
    const QString& address() const { return m_address; }

    // Messages in the mailbox; -1 when the mailbox cannot be reached.
    int messageCount() const;
    // Message `number` as the server sends it; empty when it cannot be fetched.
    QByteArray message(int number) const;
    // Deletes every message; true when the mailbox is empty afterwards.
    bool clearMailbox() const;
    // Hands `raw` (CR LF line ends) to the SMTP listener for the mailbox and waits until it
    // has arrived; false when it did not arrive within half a minute.
    bool deliver(const QByteArray& raw) const;
    // Waits until the mailbox holds `count` messages; false after half a minute without.
    bool waitForCount(int count) const;
    // Puts `raw` into the mailbox's folder as it is, past the servers' checks, the way a broken
    // message can end up there.
    bool dropIntoMailbox(const QByteArray& raw) const;

private:
    QString local(int port) const;

    int m_pop3Port = 0;
    int m_pop3sPort = 0;
    int m_smtpPort = 0;
    int m_submissionPort = 0;
    int m_smtpsPort = 0;
    QString m_caFile;
    QString m_user;
    QString m_password;
    QString m_address;
    QString m_maildir;
};

} // namespace quillan::test
