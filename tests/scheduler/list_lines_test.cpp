#include "scheduler/list_lines.h"

#include "core/schedule.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

struct SlotCase
{
    int slot;
    std::int64_t start;
    std::int64_t end;
    int mask; // bit 0 = Sunday
    std::int16_t channel;
    std::int16_t remaining;
    std::int16_t running;
    const char16_t* comment;
    const char16_t* line;
};

TEST(ListLinesTest, ReservationLinesByteForByte)
{
    const SlotCase cases[] = {
        {1, 20240108210000, 20240108220000, 0b0111110, 3, 100, 0, u"ニュース",
         u" 1 24-01-08 －月火水木金－ 21:00    22:00      3  EL   ニュース"},
        {2, 20240106090530, 20240106210000, 0b1000000, 1234, 5, 1, u"",
         u" 2 24-01-06 －－－－－－土  9:05:30 21:00    234   5 ★"},
        {3, 20240106000000, 20240107000000, 127, 12, 1, 0, u"今日の\r\nニュースと天気予報",
         u" 3 24-01-06 日月火水木金土  0:00     0:00     12   1   今日のニュースと天"},
        {4, 20001231235959, 20010101000001, 1, -5, 99, 0, u"ABCあいうえおかきくけ",
         u" 4 00-12-31 日－－－－－－ 23:59:59  0:00:01  -5  99   ABCあいうえおかき"},
        {5, 20240106210000, 20240106220000, 127, 0, 0, 0, u"削除済み", u" 5"},
        {12, 20240106210000, 20240106220000, 127, -1234, -3, 0, u"壊れた値\r",
         u"12 24-01-06 日月火水木金土 21:00    22:00    234  -3   壊れた値\r"},
    };
    Schedule schedule(0, 12);
    for (const SlotCase& c : cases) {
        Reservation& r = schedule.at(0, c.slot);
        r.startTime = TimeCode{c.start};
        r.endTime = TimeCode{c.end};
        for (int w = 0; w < 7; ++w) {
            r.weekdays[static_cast<std::size_t>(w)] = static_cast<std::int16_t>((c.mask >> w) & 1);
        }
        r.channel = c.channel;
        r.remaining = c.remaining;
        r.running = c.running;
        r.comment = QString::fromUtf16(c.comment);
    }
    const QStringList lines = RenderReservationList(schedule, 0);
    ASSERT_EQ(lines.size(), 12);
    for (const SlotCase& c : cases) {
        EXPECT_EQ(lines[c.slot - 1], QString::fromUtf16(c.line)) << c.slot;
    }
    EXPECT_EQ(lines[5], QStringLiteral(" 6"));
    EXPECT_TRUE(RenderReservationList(schedule, 1).isEmpty());
}

TEST(ListLinesTest, SystemListOfElevenSystems)
{
    Schedule schedule(10, 2);
    for (int n = 0; n <= 10; ++n) {
        schedule.system(n).systemName = QStringLiteral("システム%1").arg(n);
    }
    const QStringList lines = RenderSystemList(schedule);
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[0], QStringLiteral(" 0  システム0"));
    EXPECT_EQ(lines[9], QStringLiteral(" 9  システム9"));
    EXPECT_EQ(lines[10], QStringLiteral("10  システム10"));
}

TEST(ListLinesTest, HistoryLineDescribesTheCurrentReservation)
{
    struct Case
    {
        std::int64_t now;
        int system;
        int slot;
        std::int16_t channel;
        const char16_t* comment;
        bool shown;
        const char16_t* line;
    };
    const Case cases[] = {
        {20240106210000, 1, 2, 12, u"ニュース", true, u"開始 24-01-06 土 21:00     12  ニュース"},
        {20240107090530, 1, 2, 1234, u"", true, u"開始 24-01-07 日  9:05:30  1234  ラジオ"},
        {20240108000000, 1, 2, -3, u"ニュース", false, u"開始 24-01-08 月  0:00     -3  送信テスト"},
        {20240106210000, 1, 2, 7, u"朝の連続テレビ小説\r\n再放送と解説番組です", true,
         u"開始 24-01-06 土 21:00     7  朝の連続テレビ小説再放送と解説"},
        {20240106210000, 7, 9, 7, u"", true, u"開始 24-01-06 土 21:00     0  "},
    };
    for (const Case& c : cases) {
        Schedule schedule(1, 4);
        schedule.system(1).systemName = QStringLiteral("ラジオ");
        schedule.at(1, 2).channel = c.channel;
        schedule.at(1, 2).comment = QString::fromUtf16(c.comment);
        schedule.now = TimeCode{c.now};
        schedule.currentSystem = c.system;
        schedule.currentReservation = c.slot;
        AppendHistory(schedule, QStringLiteral("開始"), c.shown);
        EXPECT_EQ(schedule.historyLines[0], QString::fromUtf16(c.line));
        EXPECT_TRUE(schedule.historyLines[1].isEmpty());
    }
}

TEST(ListLinesTest, TheThousandAndFirstHistoryLinePushesTheOldestOut)
{
    Schedule schedule(0, 2);
    schedule.now = TimeCode{20240106210000};
    for (int n = 0; n <= 1000; ++n) {
        AppendHistory(schedule, QStringLiteral("t%1").arg(n), true);
    }
    ASSERT_EQ(schedule.historyLines.size(), 1000u);
    EXPECT_TRUE(schedule.historyLines[0].startsWith(QStringLiteral("t1000 ")));
    EXPECT_TRUE(schedule.historyLines[500].startsWith(QStringLiteral("t500 ")));
    EXPECT_TRUE(schedule.historyLines[999].startsWith(QStringLiteral("t1 ")));
}

} // namespace
} // namespace quillan
