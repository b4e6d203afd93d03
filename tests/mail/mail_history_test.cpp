/*
 * Checks the fixed-column layout of MailHistoryLine. Also checks that AddMailHistoryEntry puts the
 * new line at the top of the schedule's history and keeps its length at kHistoryLineCount.
 */
#include "mail/mail_history.h"

#include "core/schedule.h"
#include "core/time_code.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

TEST(MailHistoryTest, LinesAreLaidOutInFixedColumns)
{
    struct Case
    {
        TimeCode now;
        const char* text;
        const char* line;
    };
    // The year has two digits and is followed by a weekday character. The hour is right-aligned in
    // two columns. Zero seconds are written as three blanks, so 9:05:00 shows as " 9:05   " and
    // the text still starts in the same column. An empty text leaves the trailing separator.
    const Case kCases[] = {
        {TimeCode::fromParts(2024, 1, 31, 21, 30, 5), "予約受理通知を送信",
         "Mail 24-01-31 水 21:30:05 予約受理通知を送信"},
        {TimeCode::fromParts(2024, 1, 31, 9, 5, 0), "転送メールを送信", "Mail 24-01-31 水  9:05    転送メールを送信"},
        {TimeCode::fromParts(2024, 2, 4, 0, 0, 30), "Login denied", "Mail 24-02-04 日  0:00:30 Login denied"},
        {TimeCode::fromParts(2000, 12, 30, 10, 59, 59), "破棄:録画", "Mail 00-12-30 土 10:59:59 破棄:録画"},
        {TimeCode::fromParts(2031, 6, 2, 23, 0, 0), "", "Mail 31-06-02 月 23:00    "},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(MailHistoryLine(c.now, QStringLiteral("Mail"), QString::fromUtf8(c.text)), QString::fromUtf8(c.line));
    }
}

TEST(MailHistoryTest, AnEntryGoesOnTopAndTheOldestDropsOut)
{
    Schedule schedule(1, 4);
    // Every slot is filled, so the drop of the last line can be seen.
    schedule.historyLines.assign(kHistoryLineCount, QString());
    for (int i = 0; i < kHistoryLineCount; ++i) {
        schedule.historyLines[static_cast<std::size_t>(i)] = QStringLiteral("old %1").arg(i);
    }

    AddMailHistoryEntry(schedule, TimeCode::fromParts(2024, 1, 31, 21, 30, 5), QStringLiteral("Mail"),
                        QStringLiteral("送信を実施：録画"));

    ASSERT_EQ(schedule.historyLines.size(), static_cast<std::size_t>(kHistoryLineCount));
    EXPECT_EQ(schedule.historyLines.front(), QStringLiteral("Mail 24-01-31 水 21:30:05 送信を実施：録画"));
    EXPECT_EQ(schedule.historyLines[1], QStringLiteral("old 0"));
    // The former second-to-last line is now last, because the former last line was pushed out.
    EXPECT_EQ(schedule.historyLines.back(), QStringLiteral("old %1").arg(kHistoryLineCount - 2));
}

} // namespace
} // namespace quillan
