/*
 * Tests the Shift JIS codec and the text fitting built on it, where a text's width is its encoded
 * byte count. FitBytes cuts whole characters from the end until the text fits, and FlattenAndFit
 * first drops CR LF pairs. A reference lambda checks both against that plain definition over many
 * texts and widths.
 */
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
    // Each character without a mapping becomes a single '?', including the emoji's two UTF-16
    // units.
    EXPECT_EQ(EncodeSjis(u"a〜b😀c−"), QByteArray("a?b?c?"));
    // Four full-width kana at two bytes each plus two digits at one byte each give 10.
    EXPECT_EQ(SjisWidth(u"ニュース23"), 10);
}

TEST(TextFitTest, FitBytesCutsWholeCharactersFromTheEnd)
{
    // Width 7 holds ニュー at 6 bytes, but ス would make 8. ｶﾅ are one byte each, so 漢 at two bytes
    // does not fit in 3, and a two-byte character never fits in 1.
    EXPECT_EQ(FitBytes(QStringLiteral("ニュース23"), 7), QStringLiteral("ニュー"));
    EXPECT_EQ(FitBytes(QStringLiteral("abcdef"), 3), QStringLiteral("abc"));
    EXPECT_EQ(FitBytes(QStringLiteral("ｶﾅ漢"), 3), QStringLiteral("ｶﾅ"));
    EXPECT_EQ(FitBytes(QStringLiteral("漢"), 1), QString());
    EXPECT_EQ(FitBytes(QStringLiteral("abc"), 0), QString());
    EXPECT_EQ(FitBytes(QStringLiteral("abc"), -1), QString());
}

TEST(TextFitTest, FlattenRemovesOnlyCrLfPairs)
{
    // Only the CR LF pair is removed; a lone CR or LF stays and counts one byte, so width 3 keeps
    // a, CR and b.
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
    // Weekday numbers 1 to 7 run from 日 to 土, and 0 and 8 also give 土.
    const char16_t* expected[] = {u"土", u"日", u"月", u"火", u"水", u"木", u"金", u"土", u"土"};
    for (int w = 0; w <= 8; ++w) {
        EXPECT_EQ(WeekdayChar(w), QString::fromUtf16(expected[w])) << w;
    }
}

// Fitting from the front gives what removing every CR LF and cutting from the end would.
TEST(TextFitTest, FittingMatchesCuttingTheWholeTextFromTheEnd)
{
    const auto reference = [](QString text, int n, bool flatten) {
        if (flatten) {
            text.remove(QStringLiteral("\r\n"));
        }
        while (SjisWidth(text) > n && !text.isEmpty()) {
            // A low surrogate at the end belongs to a two-unit character such as the emoji, so
            // both units are chopped together.
            text.chop(text.size() > 1 && text.back().isLowSurrogate() ? 2 : 1);
        }
        return text;
    };
    // The cases include a CR just before a CR LF, where only the pair is dropped and the lone CR
    // stays, an emoji whose width comes from the '?' it encodes as, and an empty text.
    const QString texts[] = {
        QStringLiteral("ニュース\r\n７時"),
        QStringLiteral("a\r\r\nn"),
        QStringLiteral("\r\r\n\n"),
        QStringLiteral("ab😀cd漢ｶ"),
        QStringLiteral("漢字\r\nかな\r\nabc"),
        QString(),
    };
    for (const QString& text : texts) {
        for (int n = 0; n <= 14; ++n) {
            for (const bool flatten : {false, true}) {
                const QString fitted = flatten ? FlattenAndFit(text, n) : FitBytes(text, n);
                EXPECT_EQ(fitted, reference(text, n, flatten)) << text.toStdString() << " " << n << " " << flatten;
            }
        }
    }
}

TEST(TextFitTest, AHugeCommentIsFittedToItsWidth)
{
    // 18 bytes hold 映画 at 4 plus seven あ at 14, nine characters in all; at width 5, 映画 and the CR
    // fit, but the LF would make 6.
    const QString huge = QStringLiteral("映画\r\n") + QString(5'000'000, u'あ');
    EXPECT_EQ(FlattenAndFit(huge, 18), QStringLiteral("映画ああああああああああああああ").left(9));
    EXPECT_EQ(FitBytes(huge, 5), QStringLiteral("映画\r"));
}

} // namespace
} // namespace quillan
