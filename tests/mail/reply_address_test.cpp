/*
 * Tests ReplyAddress, which takes the reply-to value from a five-entry read answer or falls back
 * to from, and SingleAddress, which takes the bare mailbox out of exactly one address and refuses
 * lists and line breaks.
 */
#include "mail/reply_address.h"

#include <gtest/gtest.h>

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
    // The display name is kept here; stripping it is SingleAddress's job.
    EXPECT_EQ(ReplyAddress(mail), QStringLiteral("Taro <a@example.jp>"));
}

TEST(ReplyAddressTest, ShortAnswerGivesNoAddress)
{
    // An answer too short to hold the reply-to entry gives an empty string.
    EXPECT_EQ(ReplyAddress({}), QString());
    EXPECT_EQ(ReplyAddress({QStringLiteral("subject: x")}), QString());
}

TEST(SingleAddressTest, TakesTheMailboxOutOfOneAddressOnly)
{
    // Surrounding spaces and the display name are removed, leaving only the mailbox.
    EXPECT_EQ(SingleAddress(QStringLiteral(" Taro <taro@example.jp> ")), QStringLiteral("taro@example.jp"));
    EXPECT_EQ(SingleAddress(QStringLiteral("a@example.jp, b@example.jp")), std::nullopt);
    EXPECT_EQ(SingleAddress(QStringLiteral("a@example.jp\r\nBcc: b@example.jp")), std::nullopt);
}

} // namespace
} // namespace quillan
