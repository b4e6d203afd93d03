/*
 * Checks that ParseMailAddress takes exactly one mailbox, with an optional display name and angle
 * brackets, and refuses lists, line breaks, unbalanced brackets and missing local parts or
 * domains. Also checks that MailServerUrl turns a host, with an optional port and scheme, into a
 * URL for the requested protocol, and refuses every other input. Each test is a table of cases run
 * in a loop, and SCOPED_TRACE names the input of any failing case.
 */
#include "mail/mail_address.h"
#include "mail/mail_server_address.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

// One input with its expected outcome; name and address are compared only when accepted is true.
struct AddressCase
{
    const char* text;
    bool accepted;
    const char* name;
    const char* address;
};

TEST(MailAddressTest, TakesOneWellFormedMailboxAndNothingElse)
{
    const AddressCase cases[] = {
        {"user@example.test", true, "", "user@example.test"},
        {"  user@example.test  ", true, "", "user@example.test"},
        {"<user@example.test>", true, "", "user@example.test"},
        {"Taro Yamada <taro.y+tv@mail.example.test>", true, "Taro Yamada", "taro.y+tv@mail.example.test"},
        {"\"Yamada, Taro\" <taro@example.test>", false, "", ""}, // a comma: reads as two addresses
        {"\"Taro\" <taro@example.test>", true, "Taro", "taro@example.test"},
        {"", false, "", ""},
        {"user", false, "", ""},
        {"user@", false, "", ""},
        {"@example.test", false, "", ""},
        {"a@example.test, b@example.test", false, "", ""},
        {"a@example.test b@example.test", false, "", ""},
        {"user@example.test\r\nBcc: victim@example.test", false, "", ""},
        {"user@example.test\n", false, "", ""},
        {"Name\r\nBcc: x@example.test <user@example.test>", false, "", ""},
        {"<a@example.test> <b@example.test>", false, "", ""},
        {"Name <user@example.test", false, "", ""},
        {"user@exa mple.test", false, "", ""},
        {"user@-example.test", false, "", ""},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<MailAddress> parsed = ParseMailAddress(QString::fromUtf8(c.text));
        // ASSERT ends the whole test at the first case accepted or refused wrongly, so later cases
        // are not reported until it passes; it also keeps a refused result from being
        // dereferenced.
        ASSERT_EQ(parsed.has_value(), c.accepted);
        if (parsed) {
            EXPECT_EQ(parsed->name, QString::fromUtf8(c.name));
            EXPECT_EQ(parsed->address, QString::fromUtf8(c.address));
        }
    }
}

TEST(MailAddressTest, KeepsAJapaneseDisplayName)
{
    // A non-ASCII name keeps its inner space, and the brackets and surrounding blank are trimmed
    // away.
    const std::optional<MailAddress> parsed = ParseMailAddress(QStringLiteral("山田 太郎 <taro@example.test>"));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->name, QStringLiteral("山田 太郎"));
}

struct ServerCase
{
    const char* text;
    MailProtocol protocol;
    const char* url; // empty: refused
};

TEST(MailServerUrlTest, AcceptsOnlyAHostAndPortOfTheRightKind)
{
    const ServerCase cases[] = {
        {"mail.example.test", MailProtocol::Pop3, "pop3://mail.example.test"},
        {" mail.example.test:110 ", MailProtocol::Pop3, "pop3://mail.example.test:110"},
        {"pop3s://mail.example.test", MailProtocol::Pop3, "pop3s://mail.example.test"},
        {"POP3://127.0.0.1:2110/", MailProtocol::Pop3, "pop3://127.0.0.1:2110"},
        {"smtp.example.test:587", MailProtocol::Smtp, "smtp://smtp.example.test:587"},
        {"smtps://smtp.example.test:465", MailProtocol::Smtp, "smtps://smtp.example.test:465"},
        {"[::1]:25", MailProtocol::Smtp, "smtp://[::1]:25"},
        {"smtp://mail.example.test", MailProtocol::Pop3, ""},
        {"pop3://mail.example.test", MailProtocol::Smtp, ""},
        {"file:///etc/passwd", MailProtocol::Pop3, ""},
        {"http://mail.example.test", MailProtocol::Smtp, ""},
        {"mail.example.test/5", MailProtocol::Pop3, ""},
        {"user:secret@mail.example.test", MailProtocol::Pop3, ""},
        {"mail.example.test:0", MailProtocol::Pop3, ""},
        {"mail.example.test:70000", MailProtocol::Pop3, ""},
        {"mail example.test", MailProtocol::Smtp, ""},
        {"mail.example.test\r\nQUIT", MailProtocol::Smtp, ""},
        {"", MailProtocol::Smtp, ""},
    };
    for (const ServerCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<QByteArray> url = MailServerUrl(QString::fromUtf8(c.text), c.protocol);
        // An empty expected URL marks a refused case, so only the absence of a result is checked.
        if (*c.url == '\0') {
            EXPECT_FALSE(url.has_value());
        } else {
            ASSERT_TRUE(url.has_value());
            EXPECT_EQ(*url, QByteArray(c.url));
        }
    }
}

} // namespace
} // namespace quillan
