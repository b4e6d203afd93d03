#include "mail/reply_address.h"

#include <gtest/gtest.h>

#include <optional>

namespace quillan {
namespace {

TEST(ReplyAddressTest, AnswersTheReplyToValueWhenThereIsOne)
{
    const QStringList mail{QStringLiteral("subject: 予約"), QStringLiteral("from: a@example.jp"),
                           QStringLiteral("reply-to: b@example.jp"), QStringLiteral("date: x"), QString()};
    EXPECT_EQ(ReplyAddress(mail), QStringLiteral("b@example.jp"));
}

TEST(ReplyAddressTest, AnswersTheFromValueWithoutReplyTo)
{
    const QStringList mail{QStringLiteral("subject: 予約"), QStringLiteral("from: Taro <a@example.jp>"),
                           QStringLiteral("reply-to:"), QStringLiteral("date: x"), QString()};
    EXPECT_EQ(ReplyAddress(mail), QStringLiteral("Taro <a@example.jp>"));
}

TEST(ReplyAddressTest, ShortAnswerGivesNoAddress)
{
    EXPECT_EQ(ReplyAddress({}), QString());
    EXPECT_EQ(ReplyAddress({QStringLiteral("subject: x")}), QString());
}

struct AddressCase
{
    const char16_t* value;
    const char16_t* address; // nullptr: refused
};

TEST(SingleAddressTest, AcceptsOneWellFormedAddressOnly)
{
    const AddressCase cases[] = {
        {u"taro@example.jp", u"taro@example.jp"},
        {u"  taro@example.jp ", u"taro@example.jp"},
        {u"Taro Yamada <taro.y+tv@mail.example.jp>", u"taro.y+tv@mail.example.jp"},
        {u"\"山田, 太郎\" <taro@example.jp>", u"taro@example.jp"},
        {u"<taro@localhost>", u"taro@localhost"},
        {u"", nullptr},
        {u"taro", nullptr},
        {u"taro@", nullptr},
        {u"@example.jp", nullptr},
        {u"a@b@example.jp", nullptr},
        {u"a@example.jp, b@example.jp", nullptr},
        {u"a@example.jp b@example.jp", nullptr},
        {u"a@example.jp\r\nBcc: c@example.jp", nullptr},
        {u"a@example.jp\n", nullptr},
        {u"Taro <a@example.jp> <b@example.jp>", nullptr},
        {u"Taro <a@example.jp> trailing", nullptr},
        {u"Taro <a@example.jp", nullptr},
        {u"Taro > <a@example.jp>", nullptr},
        {u".taro@example.jp", nullptr},
        {u"ta..ro@example.jp", nullptr},
        {u"taro@-example.jp", nullptr},
        {u"taro@example..jp", nullptr},
        {u"taro@exa_mple.jp", nullptr},
        {u"太郎@example.jp", nullptr},
        {u"-oProxyCommand=x@example.jp", u"-oProxyCommand=x@example.jp"},
    };
    for (const AddressCase& c : cases) {
        const QString value = QString::fromUtf16(c.value);
        const std::optional<QString> got = SingleAddress(value);
        if (c.address == nullptr) {
            EXPECT_FALSE(got.has_value()) << value.toStdString();
        } else {
            ASSERT_TRUE(got.has_value()) << value.toStdString();
            EXPECT_EQ(*got, QString::fromUtf16(c.address));
        }
    }
}

TEST(SingleAddressTest, RefusesOverlongParts)
{
    EXPECT_FALSE(SingleAddress(QString(65, u'a') + QStringLiteral("@example.jp")));
    EXPECT_TRUE(SingleAddress(QString(64, u'a') + QStringLiteral("@example.jp")));
    EXPECT_FALSE(SingleAddress(QStringLiteral("a@") + QString(64, u'b') + QStringLiteral(".jp")));
}

} // namespace
} // namespace quillan
