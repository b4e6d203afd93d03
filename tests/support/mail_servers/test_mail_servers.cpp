/*
 * Drives local mail servers for the tests. fromEnvironment reads their ports, account and maildir
 * from a key=value file named by QUILLAN_MAIL_SERVERS, and the other methods reach the servers
 * through libcurl on 127.0.0.1. messageCount, message and clearMailbox read and empty the account
 * over POP3 with TLS required, while deliver sends over SMTP without logging in. dropIntoMailbox
 * writes a message straight into the maildir instead. Both ways of adding mail then wait until the
 * POP3 count is exactly one higher.
 */
#include "test_mail_servers.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QThread>
#include <QUuid>

#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace quillan::test {
namespace {

// The owner of the mailbox's files on the servers' side (start.sh).
constexpr uid_t kMailUid = 5000;
// 300 steps of 100 ms let waitForCount wait at most 30 seconds.
constexpr int kWaitSteps = 300; // of 100 ms

// Takes all size × count bytes into the QByteArray and reports them all as taken; libcurl treats a
// smaller return as a failed transfer.
size_t AppendTo(char* data, size_t size, size_t count, void* target)
{
    static_cast<QByteArray*>(target)->append(data, static_cast<qsizetype>(size * count));
    return size * count;
}

// Gives libcurl at most size × count bytes from the front of rest and removes them. With 10 bytes
// left and room for 16, it copies 10; the next call returns 0, which ends the upload.
size_t ReadFrom(char* buffer, size_t size, size_t count, void* source)
{
    auto* rest = static_cast<QByteArray*>(source);
    const qsizetype length = std::min(rest->size(), static_cast<qsizetype>(size * count));
    std::memcpy(buffer, rest->constData(), static_cast<size_t>(length));
    rest->remove(0, length);
    return static_cast<size_t>(length);
}

// A handle for the test account over TLS, trusting the test CA.
CURL* Handle(const QString& url, const QString& caFile, const QString& user, const QString& password)
{
    CURL* handle = curl_easy_init();
    curl_easy_setopt(handle, CURLOPT_URL, url.toUtf8().constData());
    // Keeps libcurl from using signals for its timeouts.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.toUtf8().constData());
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, 30L);
    // An empty user sends no credentials; deliver relies on this.
    if (!user.isEmpty()) {
        curl_easy_setopt(handle, CURLOPT_USERNAME, user.toUtf8().constData());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, password.toUtf8().constData());
    }
    return handle;
}

} // namespace

std::optional<TestMailServers> TestMailServers::fromEnvironment()
{
    QFile file(qEnvironmentVariable("QUILLAN_MAIL_SERVERS"));
    // An unset variable gives an empty file name, so the method returns nothing without opening a
    // file.
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QHash<QString, QString> values;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // Lines with no '=' or a leading '=' are skipped. The value is trimmed but the key is not,
        // and a later line with the same key replaces the earlier one.
        const qsizetype equals = line.indexOf('=');
        if (equals > 0) {
            values.insert(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)).trimmed());
        }
    }
    TestMailServers servers;
    // A missing or non-numeric value converts to 0.
    servers.m_pop3Port = values.value(QStringLiteral("POP3_PORT")).toInt();
    servers.m_pop3sPort = values.value(QStringLiteral("POP3S_PORT")).toInt();
    servers.m_smtpPort = values.value(QStringLiteral("SMTP_PORT")).toInt();
    servers.m_submissionPort = values.value(QStringLiteral("SUBMISSION_PORT")).toInt();
    servers.m_smtpsPort = values.value(QStringLiteral("SMTPS_PORT")).toInt();
    servers.m_caFile = values.value(QStringLiteral("CA_FILE"));
    servers.m_user = values.value(QStringLiteral("USER"));
    servers.m_password = values.value(QStringLiteral("PASSWORD"));
    servers.m_address = values.value(QStringLiteral("ADDRESS"));
    servers.m_maildir = values.value(QStringLiteral("MAILDIR"));
    // Only the POP3 port, the SMTP port and the user are required; the other values may stay 0 or
    // empty.
    if (servers.m_pop3Port == 0 || servers.m_smtpPort == 0 || servers.m_user.isEmpty()) {
        return std::nullopt;
    }
    return servers;
}

QString TestMailServers::local(int port) const
{
    return QStringLiteral("127.0.0.1:%1").arg(port);
}

QString TestMailServers::pop3() const
{
    return local(m_pop3Port);
}

QString TestMailServers::pop3s() const
{
    return local(m_pop3sPort);
}

QString TestMailServers::smtp() const
{
    return local(m_smtpPort);
}

QString TestMailServers::submission() const
{
    return local(m_submissionPort);
}

QString TestMailServers::smtps() const
{
    return local(m_smtpsPort);
}

int TestMailServers::messageCount() const
{
    CURL* handle = Handle(QStringLiteral("pop3://%1/").arg(pop3()), m_caFile, m_user, m_password);
    QByteArray lines;
    // With no body requested, STAT's answer arrives through the header callback.
    curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "STAT");
    curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &AppendTo);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &lines);
    const CURLcode code = curl_easy_perform(handle);
    curl_easy_cleanup(handle);
    if (code != CURLE_OK) {
        return -1;
    }
    // The last "+OK" line is STAT's: "+OK <count> <bytes>".
    const QList<QByteArray> answers = lines.trimmed().split('\n');
    const QByteArray last = answers.last().trimmed();
    // "+OK 3 1234" gives 3. An answer of "+OK" alone gives 0, and any other last line gives -1.
    return last.startsWith("+OK ") ? last.split(' ').value(1).toInt() : -1;
}

QByteArray TestMailServers::message(int number) const
{
    CURL* handle = Handle(QStringLiteral("pop3://%1/%2").arg(pop3()).arg(number), m_caFile, m_user, m_password);
    QByteArray bytes;
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &AppendTo);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &bytes);
    const CURLcode code = curl_easy_perform(handle);
    curl_easy_cleanup(handle);
    // A failed retrieval returns an empty array.
    return code == CURLE_OK ? bytes : QByteArray();
}

bool TestMailServers::clearMailbox() const
{
    const int count = messageCount();
    if (count < 0) {
        return false;
    }
    // One connection: the deletions take effect together when it ends.
    CURL* handle = Handle(QString(), m_caFile, m_user, m_password);
    curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "DELE");
    curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
    bool deleted = true;
    for (int number = 1; number <= count && deleted; ++number) {
        curl_easy_setopt(handle, CURLOPT_URL,
                         QStringLiteral("pop3://%1/%2").arg(pop3()).arg(number).toUtf8().constData());
        deleted = curl_easy_perform(handle) == CURLE_OK;
    }
    curl_easy_cleanup(handle);
    // Cleaning up the handle ends the connection, so a second count checks that the deletions took
    // effect.
    return deleted && messageCount() == 0;
}

bool TestMailServers::deliver(const QByteArray& raw) const
{
    // The count is taken before sending. If it fails, the message is still sent, but deliver
    // returns false.
    const int before = messageCount();
    CURL* handle = Handle(QStringLiteral("smtp://%1").arg(smtp()), m_caFile, QString(), QString());
    curl_easy_setopt(handle, CURLOPT_MAIL_FROM, "<sender@example.test>");
    curl_slist* recipients = curl_slist_append(nullptr, ('<' + m_address.toUtf8() + '>').constData());
    curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients);
    // ReadFrom consumes this copy, leaving raw unchanged.
    QByteArray rest = raw;
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, &ReadFrom);
    curl_easy_setopt(handle, CURLOPT_READDATA, &rest);
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    // SMTP wants CR LF: a message written with bare LF goes over as a mail program would send it.
    curl_easy_setopt(handle, CURLOPT_CRLF, 1L);
    const CURLcode code = curl_easy_perform(handle);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(handle);
    return code == CURLE_OK && before >= 0 && waitForCount(before + 1);
}

bool TestMailServers::waitForCount(int count) const
{
    // The servers pass a message on in the background: it arrives a moment after it was sent.
    for (int step = 0; step < kWaitSteps; ++step) {
        // Only an exact match counts: a count that passes the wanted one makes the whole wait
        // fail.
        if (messageCount() == count) {
            return true;
        }
        QThread::msleep(100);
    }
    return false;
}

bool TestMailServers::dropIntoMailbox(const QByteArray& raw) const
{
    const int before = messageCount();
    // Creates tmp, new and cur if needed and gives the maildir and these folders to kMailUid.
    // Changing ownership needs a privileged process, and any failure returns false.
    for (const QString& sub : {QStringLiteral("tmp"), QStringLiteral("new"), QStringLiteral("cur")}) {
        const QString folder = QDir(m_maildir).filePath(sub);
        if (!QDir().mkpath(folder) || ::chown(QFile::encodeName(folder).constData(), kMailUid, kMailUid) != 0 ||
            ::chown(QFile::encodeName(m_maildir).constData(), kMailUid, kMailUid) != 0) {
            return false;
        }
    }
    // A UUID makes the file name unique in the maildir.
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".test");
    QFile file(QDir(m_maildir).filePath(QStringLiteral("tmp/") + name));
    if (!file.open(QIODevice::WriteOnly) || file.write(raw) != raw.size()) {
        return false;
    }
    file.close();
    // The file is written in tmp and only then renamed into new, so the server never sees a partly
    // written message.
    if (::chown(QFile::encodeName(file.fileName()).constData(), kMailUid, kMailUid) != 0 ||
        !file.rename(QDir(m_maildir).filePath(QStringLiteral("new/") + name))) {
        return false;
    }
    return waitForCount(before + 1);
}

} // namespace quillan::test
