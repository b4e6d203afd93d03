/*
 * Checks SingleMailAddress, which turns free text into one bare address or refuses it with an
 * empty optional. A table pairs each input with the address it should give or with a refusal, and
 * a second test probes the length limit.
 */
#include "mail/mail_address.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

// Accepted forms are a bare address with its outer spaces trimmed, or one address in angle
// brackets after any display name, even a non-ASCII name or one that itself looks like an address.
// Refused forms are lists joined by comma, semicolon or blank, a comma in the display name even
// when quoted, unbalanced quotes or brackets, text after the closing bracket, a tab, any carriage
// return or line feed, and a non-ASCII local part.
TEST(SingleMailAddressTest, AcceptsOneWellFormedAddressOnly)
{
    struct Case
    {
        const char* text;
        const char* address; // nullptr: refused
    };
    const Case kCases[] = {
        {"taro@example.jp", "taro@example.jp"},
        {"  taro.yamada+tv@mail.example.jp ", "taro.yamada+tv@mail.example.jp"},
        {"test@localhost", "test@localhost"},
        {"Taro Yamada <taro@example.jp>", "taro@example.jp"},
        {"山田 太郎 <taro@example.jp>", "taro@example.jp"},
        {"\"taro@example.jp\" <taro@example.jp>", "taro@example.jp"},
        {"hanako@example.jp <taro@example.jp>", "taro@example.jp"},
        {"<taro@example.jp>", "taro@example.jp"},
        {"", nullptr},
        {"taro", nullptr},
        {"@example.jp", nullptr},
        {"taro@", nullptr},
        {"taro@@example.jp", nullptr},
        {"taro@example..jp", nullptr},
        {".taro@example.jp", nullptr},
        {"taro@-example.jp", nullptr},
        {"ta ro@example.jp", nullptr},
        {"taro@example.jp, hanako@example.jp", nullptr},
        {"taro@example.jp;hanako@example.jp", nullptr},
        {"taro@example.jp hanako@example.jp", nullptr},
        {"Taro <taro@example.jp>, Hanako <hanako@example.jp>", nullptr},
        {"Yamada, Taro <taro@example.jp>", nullptr},
        {"\"Yamada, Taro\" <taro@example.jp>", nullptr},
        {"\"Ta\"ro\" <taro@example.jp>", nullptr},
        {"taro@example.jp\t", nullptr},
        {"\"Taro <taro@example.jp>", nullptr},
        {"Taro <taro@example.jp> x", nullptr},
        {"Taro <taro@example.jp", nullptr},
        {"taro@example.jp\r\nBcc: all@example.jp", nullptr},
        {"taro@example.jp\nBcc: all@example.jp", nullptr},
        {"taro@example.jp\r", nullptr},
        {"Taro\r\nBcc: all@example.jp <taro@example.jp>", nullptr},
        {"たろう@example.jp", nullptr},
        {"taro@example.jp>", nullptr},
    };
    for (const Case& c : kCases) {
        const std::optional<QString> address = SingleMailAddress(QString::fromUtf8(c.text));
        if (c.address == nullptr) {
            EXPECT_FALSE(address.has_value()) << c.text;
        } else {
            // value_or turns a refusal into a readable mismatch instead of the exception that
            // value() would throw on an empty optional.
            EXPECT_EQ(address.value_or(QStringLiteral("(refused)")), QString::fromUtf8(c.address)) << c.text;
        }
    }
}

TEST(SingleMailAddressTest, AnOverlongAddressIsRefused)
{
    const QString local = QString(64, u'a');
    const QString host =
        QString(63, u'b') + u'.' + QString(63, u'c') + u'.' + QString(63, u'd') + QStringLiteral(".jp");
    // A 64-character local part and three 63-character labels plus ".jp" make 259 characters,
    // which is refused. With one label the address is 131 characters and is accepted, so the
    // refusal comes from the added host length and not from the local part or from a single label.
    EXPECT_FALSE(SingleMailAddress(local + u'@' + host).has_value());
    EXPECT_TRUE(SingleMailAddress(local + u'@' + QString(63, u'b') + QStringLiteral(".jp")).has_value());
}

} // namespace
} // namespace quillan
