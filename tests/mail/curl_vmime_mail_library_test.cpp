/*
 * Runs CurlVmimeMailLibrary against real test mail servers that ctest starts and names in the
 * environment. It covers RcvMail with STAT and SAVD, ReadMail on a saved message, SendMail, and
 * ReadMessage on raw mail taken from the mailbox. Each answer is a MailAnswer holding either a
 * list of strings or an error text; AsList and AsError return the expected side and record a test
 * failure for the other. CountingPump stands in for the caller's event loop, so tests can see that
 * the library kept it running while it waited. Helpers build raw Japanese mail in ISO-2022-JP,
 * Shift_JIS and UTF-8, and SilentServer supplies a port that accepts connections and never
 * answers.
 */
#include "core/event_pump.h"
#include "mail/curl_vmime_mail_library.h"
#include "mail/incoming_message_file.h"
#include "mail/mime_message_reader.h"
#include "support/mail_servers/test_mail_servers.h"
#include "support/temp_data_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QThread>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quillan {
namespace {

using test::TestMailServers;

// Header names joined by colons. The read functions answer one name: value line per header in this
// order, just name: when the header is absent, and then the body.
const QString kHeaders = QStringLiteral("subject:from:reply-to:date:");

// Counts the rounds of events the caller ran while it waited, resting a little each time.
class CountingPump final : public EventPump
{
public:
    // Each call counts one round and rests 5 ms, so a library that calls it while polling does not
    // spin.
    void processPendingEvents() override
    {
        ++rounds;
        QThread::msleep(5);
    }
    // Waits really pass here, so timeouts elapse in real time.
    void sleep(int milliseconds) override { QThread::msleep(static_cast<unsigned long>(milliseconds)); }
    int rounds = 0;
};

QByteArray Cp932(const QString& text)
{
    // CP932 is the Windows form of Shift_JIS and includes the NEC extension characters that the
    // cases use.
    QStringEncoder encoder("CP932");
    return encoder.encode(text);
}

// ISO-2022-JP as Windows mail programs write it: the CP932 code of each character (NEC
// extensions included) moved into the JIS rows.
QByteArray Iso2022Jp(const QString& text)
{
    QByteArray out;
    // Tracks whether the output is in the two-byte JIS set, so an escape is written only when the
    // kind of character changes.
    bool kanji = false;
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            if (kanji) {
                // ESC ( B switches back to ASCII before any ASCII character that follows two-byte
                // ones.
                out += "\x1b(B";
                kanji = false;
            }
            out += static_cast<char>(c.unicode());
            continue;
        }
        // Two bytes are read, so every non-ASCII character passed in must take two bytes in CP932,
        // as all the ones used here do.
        const QByteArray sjis = Cp932(QString(c));
        const int s1 = static_cast<unsigned char>(sjis[0]);
        const int s2 = static_cast<unsigned char>(sjis[1]);
        // Each CP932 lead byte covers two JIS rows. The lead byte less 0x70 (or less 0xB0 from
        // 0xE0 up), doubled, gives the upper row, so 0x88 gives (0x88 - 0x70) * 2 = 0x30.
        const int row = (s1 - (s1 >= 0xE0 ? 0xB0 : 0x70)) * 2;
        if (!kanji) {
            out += "\x1b$B";
            kanji = true;
        }
        // Trail bytes from 0x9F up belong to the upper row and move down by 0x7E, so 0x88 0x9F
        // gives 0x30 0x21. Lower trail bytes use the row before and move by 0x1F, or by 0x20 from
        // 0x80 up to step over 0x7F, so 0x88 0x40 gives 0x2F 0x21.
        if (s2 >= 0x9F) {
            out += static_cast<char>(row);
            out += static_cast<char>(s2 - 0x7E);
        } else {
            out += static_cast<char>(row - 1);
            out += static_cast<char>(s2 - (s2 >= 0x80 ? 0x20 : 0x1F));
        }
    }
    // Text that ends on a two-byte character still closes with ESC ( B.
    if (kanji) {
        out += "\x1b(B";
    }
    return out;
}

QByteArray EncodedWord(const char* charset, const QByteArray& bytes)
{
    // An RFC 2047 encoded word in its base64 form, the way header fields carry non-ASCII text.
    return "=?" + QByteArray(charset) + "?B?" + bytes.toBase64() + "?=";
}

QStringList AsList(const MailAnswer& answer)
{
    if (const QString* error = std::get_if<QString>(&answer)) {
        ADD_FAILURE() << "failed: " << error->toStdString();
        return {};
    }
    return std::get<QStringList>(answer);
}

QString AsError(const MailAnswer& answer)
{
    if (const QStringList* list = std::get_if<QStringList>(&answer)) {
        ADD_FAILURE() << "succeeded: " << list->join(u'|').toStdString();
        return {};
    }
    return std::get<QString>(answer);
}

// A port that accepts connections and never says a word.
class SilentServer
{
public:
    SilentServer()
    {
        // Clients can connect because the socket listens, yet nothing is ever accepted or written,
        // so a client waits for a greeting that never comes.
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_socket, 4);
        // The zeroed address asked for port 0, so the system picked a free loopback port, and
        // getsockname reads back which one.
        socklen_t length = sizeof address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    ~SilentServer() { ::close(m_socket); }
    // Given as host:port with no scheme, the same bare form the tests use for the real servers.
    QString server() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }

private:
    int m_socket;
    int m_port;
};

class CurlVmimeMailLibraryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        servers = TestMailServers::fromEnvironment();
        ASSERT_TRUE(servers) << "no test mail servers: run through ctest";
        ASSERT_TRUE(servers->clearMailbox());
        // The second option is the value the timeout test lowers to 1 to make the library give up
        // quickly.
        library.emplace(pump, MailConnectionOptions{servers->caFile(), 20});
    }

    MailAnswer stat(const QString& server)
    {
        return library->RcvMail(server, servers->user(), servers->password(), QStringLiteral("STAT"), folder.path());
    }
    MailAnswer save()
    {
        // SAVD 1 saves the first message into the folder and answers with the saved file's path.
        return library->RcvMail(servers->pop3(), servers->user(), servers->password(), QStringLiteral("SAVD 1"),
                                folder.path());
    }

    // Delivers `raw`, takes it out of the mailbox as the program does, and reads it.
    QStringList receive(const QByteArray& raw)
    {
        EXPECT_TRUE(servers->deliver(raw));
        const QStringList saved = AsList(save());
        if (saved.size() != 1) {
            ADD_FAILURE() << "SAVD answered " << saved.size() << " values";
            return {};
        }
        return AsList(library->ReadMail(saved[0], kHeaders, folder.path()));
    }

    std::optional<TestMailServers> servers;
    CountingPump pump;
    test::TempDataFolder folder;
    std::optional<CurlVmimeMailLibrary> library;
};

TEST_F(CurlVmimeMailLibraryTest, StatCountsTheMessagesOverEveryKindOfConnection)
{
    const QStringList forms = {servers->pop3(), QStringLiteral("pop3://") + servers->pop3(),
                               QStringLiteral("pop3s://") + servers->pop3s()};
    for (const QString& server : forms) {
        SCOPED_TRACE(server.toStdString());
        const QStringList empty = AsList(stat(server));
        ASSERT_EQ(empty.size(), 2);
        EXPECT_TRUE(empty[0].startsWith(QStringLiteral("+OK")));
        // STAT answers with the server's +OK line, then the message count and the mailbox size, so
        // an empty box gives 0 0.
        EXPECT_EQ(empty[1], QStringLiteral("0 0"));
    }
    ASSERT_TRUE(servers->deliver("From: a@example.test\r\nSubject: one\r\n\r\nx\r\n"));
    ASSERT_TRUE(servers->deliver("From: a@example.test\r\nSubject: two\r\n\r\ny\r\n"));
    for (const QString& server : forms) {
        SCOPED_TRACE(server.toStdString());
        const QStringList answer = AsList(stat(server));
        ASSERT_EQ(answer.size(), 2);
        EXPECT_TRUE(answer[1].startsWith(QStringLiteral("2 "))) << answer[1].toStdString();
    }
    // The caller's events kept running while the library waited for the server.
    EXPECT_GT(pump.rounds, 0);
}

TEST_F(CurlVmimeMailLibraryTest, SaveTakesTheFirstMessageOutOnlyOnceItIsSavedWhole)
{
    ASSERT_TRUE(servers->deliver("From: a@example.test\r\nSubject: first\r\n\r\nbody one\r\n"));
    ASSERT_TRUE(servers->deliver("From: b@example.test\r\nSubject: second\r\n\r\nbody two\r\n"));

    const QStringList saved = AsList(save());
    ASSERT_EQ(saved.size(), 1);
    const QFileInfo file(saved[0]);
    EXPECT_EQ(file.absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
    EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);
    QFile saved1(saved[0]);
    ASSERT_TRUE(saved1.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved1.readAll();
    EXPECT_TRUE(bytes.contains("Subject: first\r\n"));
    EXPECT_TRUE(bytes.endsWith("body one\r\n"));
    // Only the saved message has gone; no half-written file is left beside it.
    EXPECT_EQ(servers->messageCount(), 1);
    EXPECT_TRUE(servers->message(1).contains("Subject: second"));
    // Hidden files are counted too, so a leftover temporary file with a leading dot would also
    // show up.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    const QStringList second = AsList(save());
    ASSERT_EQ(second.size(), 1);
    // Each save gets its own file name, so the second message does not overwrite the first.
    EXPECT_NE(second[0], saved[0]);
    EXPECT_EQ(servers->messageCount(), 0);
}

TEST_F(CurlVmimeMailLibraryTest, SaveFromAnEmptyMailboxFailsAndLeavesNoFile)
{
    // An empty mailbox answers with an error rather than an empty list, and creates no file.
    EXPECT_FALSE(AsError(save()).isEmpty());
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(CurlVmimeMailLibraryTest, AnUnreadableMessageIsKeptInAFolderAndLeavesTheMailbox)
{
    const QByteArray garbage = "no header at all, just words\r\nand more words\r\n";
    ASSERT_TRUE(servers->dropIntoMailbox(garbage));
    ASSERT_TRUE(servers->deliver("From: a@example.test\r\nSubject: next\r\n\r\nfine\r\n"));

    // The unreadable message is set aside instead of being returned. The error names the kept
    // file, which ends with the raw bytes, and the data folder itself stays empty.
    const QString error = AsError(save());
    const QStringList kept = QDir(UnreadableMailFolder(folder.path())).entryList(QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    const QString keptPath = QDir(UnreadableMailFolder(folder.path())).filePath(kept[0]);
    EXPECT_TRUE(error.contains(keptPath)) << error.toStdString();
    QFile keptFile(keptPath);
    ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(keptFile.readAll().endsWith(garbage));
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // The box does not stall: the next message comes out at the next call.
    EXPECT_EQ(servers->messageCount(), 1);
    const QStringList saved = AsList(save());
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(servers->messageCount(), 0);
}

TEST_F(CurlVmimeMailLibraryTest, LoginAndConnectionFailuresComeBackAsTextWithoutThePassword)
{
    const QString wrong = QStringLiteral("not-the-pass-x9");
    const QString denied =
        AsError(library->RcvMail(servers->pop3(), servers->user(), wrong, QStringLiteral("STAT"), folder.path()));
    EXPECT_FALSE(denied.isEmpty());
    EXPECT_FALSE(denied.contains(wrong));

    // Nobody listens on port 1 here.
    EXPECT_FALSE(AsError(stat(QStringLiteral("127.0.0.1:1"))).isEmpty());
    // A file: URL comes back as an error rather than being read.
    EXPECT_FALSE(AsError(library->RcvMail(QStringLiteral("file:///etc/passwd"), servers->user(), servers->password(),
                                          QStringLiteral("STAT"), folder.path()))
                     .isEmpty());
    EXPECT_FALSE(AsError(library->RcvMail(servers->pop3(), servers->user(), servers->password(),
                                          QStringLiteral("DELE 1"), folder.path()))
                     .isEmpty());
}

TEST_F(CurlVmimeMailLibraryTest, ASilentServerTimesOutWhileTheCallerKeepsItsEventsRunning)
{
    SilentServer silent;
    // With its second option lowered to 1, this library soon gives up on the silent port. The
    // error says it timed out, and the pump ran while it waited.
    CurlVmimeMailLibrary impatient(pump, MailConnectionOptions{servers->caFile(), 1});
    const QString error = AsError(impatient.RcvMail(silent.server(), servers->user(), servers->password(),
                                                    QStringLiteral("STAT"), folder.path()));
    EXPECT_TRUE(error.contains(QStringLiteral("timed out"), Qt::CaseInsensitive)) << error.toStdString();
    EXPECT_GT(pump.rounds, 0);
}

TEST_F(CurlVmimeMailLibraryTest, AServerCertificateNotSignedByATrustedAuthorityIsRefused)
{
    // With no CA file the test servers' certificates are not trusted, so even the bare host:port
    // form fails, which shows that it checks a certificate too.
    CurlVmimeMailLibrary trusting(pump, MailConnectionOptions{QString(), 20});
    EXPECT_FALSE(AsError(trusting.RcvMail(servers->pop3(), servers->user(), servers->password(), QStringLiteral("STAT"),
                                          folder.path()))
                     .isEmpty());
    EXPECT_FALSE(AsError(trusting.RcvMail(QStringLiteral("pop3s://") + servers->pop3s(), servers->user(),
                                          servers->password(), QStringLiteral("STAT"), folder.path()))
                     .isEmpty());
}

// One raw message and the five lines ReadMail must give for it: the four headers of kHeaders, then
// the body.
struct ReadCase
{
    const char* name;
    QByteArray raw;
    QStringList expected;
};

std::vector<ReadCase> ReadCases()
{
    // Circled digits and the parenthesised sign are NEC extension characters in CP932, so the
    // reader has to handle ISO-2022-JP and Shift_JIS with those extensions.
    const QString jaSubject = QStringLiteral("予約 ①㈱～テスト");
    const QString jaBody = QStringLiteral("①番組を録音\r\n㈱テレビ～ラジオ");
    // The half-width katakana appear only in the Shift_JIS case, where CP932 gives each of them
    // one byte.
    const QString sjisBody = QStringLiteral("20261213 2100 2200\r\n①～￥ ﾃｽﾄ 表示");
    // The cases cover four things. First, ISO-2022-JP encoded words with a 7-bit body. Second, a
    // Shift_JIS Reply-To, which is listed while the other cases give an empty reply-to:. Third, a
    // folded UTF-8 Q-encoded subject whose two words join with _ read as a space, plus an LF-only
    // body whose soft line break joins two lines and whose LFs become CRLF. Fourth, a nested
    // multipart whose first text/plain part is taken and base64-decoded, while the HTML and the
    // attachment are left out.
    return {
        {"ISO-2022-JP subject, name and body with NEC characters",
         "From: " + EncodedWord("ISO-2022-JP", Iso2022Jp(QStringLiteral("山田"))) +
             " <yamada@example.test>\r\n"
             "Subject: " +
             EncodedWord("ISO-2022-JP", Iso2022Jp(jaSubject)) +
             "\r\n"
             "Date: Sun, 13 Dec 2026 16:00:00 +0900\r\n"
             "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=ISO-2022-JP\r\n"
             "Content-Transfer-Encoding: 7bit\r\n\r\n" +
             Iso2022Jp(jaBody) + "\r\n",
         {QStringLiteral("subject: ") + jaSubject, QStringLiteral("from: 山田 <yamada@example.test>"),
          QStringLiteral("reply-to:"), QStringLiteral("date: Sun, 13 Dec 2026 16:00:00 +0900"),
          jaBody + QStringLiteral("\r\n")}},
        {"Shift_JIS body and subject, with a reply address",
         "From: sender@example.test\r\nReply-To: " + EncodedWord("Shift_JIS", Cp932(QStringLiteral("返信"))) +
             " <reply@example.test>\r\n"
             "Subject: " +
             EncodedWord("Shift_JIS", Cp932(QStringLiteral("録音①"))) +
             "\r\n"
             "Date: Sun, 13 Dec 2026 16:00:00 +0900\r\n"
             "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=Shift_JIS\r\n"
             "Content-Transfer-Encoding: 8bit\r\n\r\n" +
             Cp932(sjisBody) + "\r\n",
         {QStringLiteral("subject: 録音①"), QStringLiteral("from: sender@example.test"),
          QStringLiteral("reply-to: 返信 <reply@example.test>"),
          QStringLiteral("date: Sun, 13 Dec 2026 16:00:00 +0900"), sjisBody + QStringLiteral("\r\n")}},
        {"UTF-8 quoted-printable body, folded Q-encoded subject, lines ended by LF",
         "From: a@example.test\nSubject: =?UTF-8?Q?=E4=BA=88=E7=B4=84?=\n =?UTF-8?Q?_pass?=\nDate: Sun, 13 Dec 2026 "
         "16:00:00 +0900\n"
         "MIME-Version: 1.0\nContent-Type: text/plain; charset=UTF-8\n"
         "Content-Transfer-Encoding: quoted-printable\n\n=E7=95=AA=E7=B5=84 =E2=91=A0\nline two=\n continued\n",
         {QStringLiteral("subject: 予約 pass"), QStringLiteral("from: a@example.test"), QStringLiteral("reply-to:"),
          QStringLiteral("date: Sun, 13 Dec 2026 16:00:00 +0900"), QStringLiteral("番組 ①\r\nline two continued\r\n")}},
        {"multipart: the first text part, not the HTML or the attachment",
         "From: a@example.test\r\nSubject: parts\r\nDate: Sun, 13 Dec 2026 16:00:00 +0900\r\nMIME-Version: 1.0\r\n"
         "Content-Type: multipart/mixed; boundary=\"outer\"\r\n\r\npreamble\r\n--outer\r\n"
         "Content-Type: multipart/alternative; boundary=\"inner\"\r\n\r\n--inner\r\n"
         "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
             QStringLiteral("平文の本文\r\n").toUtf8().toBase64() +
             "\r\n--inner\r\n"
             "Content-Type: text/html; charset=UTF-8\r\n\r\n<p>html</p>\r\n--inner--\r\n--outer\r\n"
             "Content-Type: application/octet-stream; name=\"a.bin\"\r\nContent-Disposition: attachment\r\n"
             "Content-Transfer-Encoding: base64\r\n\r\nAAECAw==\r\n--outer--\r\n",
         {QStringLiteral("subject: parts"), QStringLiteral("from: a@example.test"), QStringLiteral("reply-to:"),
          QStringLiteral("date: Sun, 13 Dec 2026 16:00:00 +0900"), QStringLiteral("平文の本文\r\n")}},
    };
}

TEST_F(CurlVmimeMailLibraryTest, ReadMailDecodesJapaneseMailInEveryCharacterSet)
{
    for (const ReadCase& c : ReadCases()) {
        SCOPED_TRACE(c.name);
        // receive delivers, saves and reads each message, so every case also runs the SAVD path.
        const QStringList read = receive(c.raw);
        ASSERT_EQ(read.size(), 5);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(read[i], c.expected[i]);
        }
    }
}

TEST_F(CurlVmimeMailLibraryTest, SendMailDeliversOverEveryKindOfServer)
{
    // The account is the one the mailbox was last opened with.
    ASSERT_TRUE(std::holds_alternative<QStringList>(stat(servers->pop3())));
    const QString subject = QStringLiteral("予約受理 ①㈱～");
    const QString body = QStringLiteral("2026-12-13 16:00:00\r\nOK 番組①\r\n");
    const QStringList forms = {servers->smtp(), QStringLiteral("smtp://") + servers->submission(),
                               QStringLiteral("smtps://") + servers->smtps()};
    for (const QString& server : forms) {
        SCOPED_TRACE(server.toStdString());
        // An empty string means the mail was accepted. The sixth argument is empty here, and a
        // file.txt value for it is refused further down.
        EXPECT_EQ(library->SendMail(server, servers->address(), QStringLiteral("Quillan <quillan@example.test>"),
                                    subject, body, QString()),
                  QString());
        // The mailbox is cleared at the end of each pass, so the message just sent is always
        // number 1.
        ASSERT_TRUE(servers->waitForCount(1));
        const QByteArray raw = servers->message(1);
        // Matching Message-I accepts Message-ID whatever the case of its last letter.
        EXPECT_TRUE(raw.contains("Message-I")) << raw.toStdString();
        const QStringList read = AsList(ReadMessage(raw, kHeaders));
        ASSERT_EQ(read.size(), 5);
        EXPECT_EQ(read[0], QStringLiteral("subject: ") + subject);
        EXPECT_EQ(read[1], QStringLiteral("from: Quillan <quillan@example.test>"));
        // Only the presence of a Date header is checked, since its value is the time of sending.
        EXPECT_TRUE(read[3].startsWith(QStringLiteral("date: ")));
        EXPECT_EQ(read[4], body);
        ASSERT_TRUE(servers->clearMailbox());
    }
}

TEST_F(CurlVmimeMailLibraryTest, SendMailFailuresComeBackAsText)
{
    const QString wrong = QStringLiteral("not-the-pass-x9");
    // This login fails, and since SendMail uses the account last opened, the SMTP login that
    // follows is refused too.
    library->RcvMail(servers->pop3(), servers->user(), wrong, QStringLiteral("STAT"), folder.path());
    const QString denied =
        library->SendMail(QStringLiteral("smtp://") + servers->submission(), servers->address(),
                          QStringLiteral("quillan@example.test"), QStringLiteral("s"), QStringLiteral("b"), QString());
    EXPECT_FALSE(denied.isEmpty());
    EXPECT_FALSE(denied.contains(wrong));

    EXPECT_FALSE(library
                     ->SendMail(QStringLiteral("127.0.0.1:1"), servers->address(),
                                QStringLiteral("quillan@example.test"), QStringLiteral("s"), QStringLiteral("b"),
                                QString())
                     .isEmpty());
    // Without the CA file, the smtps server's certificate is not trusted either.
    CurlVmimeMailLibrary trusting(pump, MailConnectionOptions{QString(), 20});
    EXPECT_FALSE(trusting
                     .SendMail(QStringLiteral("smtps://") + servers->smtps(), servers->address(),
                               QStringLiteral("quillan@example.test"), QStringLiteral("s"), QStringLiteral("b"),
                               QString())
                     .isEmpty());
}

TEST_F(CurlVmimeMailLibraryTest, SendMailRefusesWhatWouldAddAHeaderOrARecipient)
{
    const QString from = QStringLiteral("quillan@example.test");
    const QString to = servers->address();
    struct Refused
    {
        QString to;
        QString from;
        QString subject;
    };
    // Each row would add a header or a second recipient, or names no recipient: a CRLF in the
    // subject or in the address, a comma list, an LF in the sender, or an empty recipient.
    const Refused cases[] = {
        {to, from, QStringLiteral("hi\r\nBcc: other@example.test")},
        {to + QStringLiteral("\r\nBcc: other@example.test"), from, QStringLiteral("hi")},
        {to + QStringLiteral(", other@example.test"), from, QStringLiteral("hi")},
        {to, from + QStringLiteral("\nX-Injected: 1"), QStringLiteral("hi")},
        {QString(), from, QStringLiteral("hi")},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.subject.toStdString() + c.to.toStdString());
        EXPECT_FALSE(
            library->SendMail(servers->smtp(), c.to, c.from, c.subject, QStringLiteral("b"), QString()).isEmpty());
    }
    // A mail with file.txt as its last argument also comes back as an error.
    EXPECT_FALSE(
        library
            ->SendMail(servers->smtp(), to, from, QStringLiteral("s"), QStringLiteral("b"), QStringLiteral("file.txt"))
            .isEmpty());
    // Nothing of the above reached the server: a plain mail sent afterwards is the only one.
    ASSERT_EQ(library->SendMail(servers->smtp(), to, from, QStringLiteral("plain"), QStringLiteral("b"), QString()),
              QString());
    ASSERT_TRUE(servers->waitForCount(1));
    EXPECT_TRUE(servers->message(1).contains("Subject: plain"));
}

} // namespace
} // namespace quillan
