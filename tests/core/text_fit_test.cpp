#include "core/sjis_codec.h"
#include "core/text_fit.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

TEST(SjisCodecTest, MapsAsWindowsCodePage932)
{
    EXPECT_EQ(EncodeSjis(u"～－①ｱ表\\~"), QByteArray("\x81\x60\x81\x7C\x87\x40\xB1\x95\x5C\\~"));
    EXPECT_EQ(DecodeSjis(QByteArray("\x81\x60\x81\x7C\x87\x40\xB6\xC5")), QStringLiteral("～－①ｶﾅ"));
}

TEST(SjisCodecTest, UnmappableCharactersBecomeQuestionMarks)
{
    EXPECT_EQ(EncodeSjis(u"a〜b😀c−"), QByteArray("a?b?c?"));
    EXPECT_EQ(SjisWidth(u"ニュース23"), 10);
}

TEST(TextFitTest, FitBytesCutsWholeCharactersFromTheEnd)
{
    EXPECT_EQ(FitBytes(QStringLiteral("ニュース23"), 7), QStringLiteral("ニュー"));
    EXPECT_EQ(FitBytes(QStringLiteral("abcdef"), 3), QStringLiteral("abc"));
    EXPECT_EQ(FitBytes(QStringLiteral("ｶﾅ漢"), 3), QStringLiteral("ｶﾅ"));
    EXPECT_EQ(FitBytes(QStringLiteral("漢"), 1), QString());
    EXPECT_EQ(FitBytes(QStringLiteral("abc"), 0), QString());
    EXPECT_EQ(FitBytes(QStringLiteral("abc"), -1), QString());
}

TEST(TextFitTest, FlattenRemovesOnlyCrLfPairs)
{
    EXPECT_EQ(FlattenAndFit(QStringLiteral("ab\r\ncd"), 10), QStringLiteral("abcd"));
    EXPECT_EQ(FlattenAndFit(QStringLiteral("a\rb\nc"), 10), QStringLiteral("a\rb\nc"));
    EXPECT_EQ(FlattenAndFit(QStringLiteral("a\rb\nc"), 3), QStringLiteral("a\rb"));
}

TEST(TextFitTest, FullWidthDigitsAndWeekdayCharacters)
{
    EXPECT_EQ(ToFullWidthDigit(QStringLiteral("0")), QStringLiteral("０"));
    EXPECT_EQ(ToFullWidthDigit(QStringLiteral("9")), QStringLiteral("９"));
    EXPECT_EQ(ToFullWidthDigit(QStringLiteral("12")), QStringLiteral("12"));
    EXPECT_EQ(ToFullWidthDigit(QStringLiteral("x")), QStringLiteral("x"));
    const char16_t* expected[] = {u"土", u"日", u"月", u"火", u"水", u"木", u"金", u"土", u"土"};
    for (int w = 0; w <= 8; ++w) {
        EXPECT_EQ(WeekdayChar(w), QString::fromUtf16(expected[w])) << w;
    }
}

} // namespace
} // namespace quillan
