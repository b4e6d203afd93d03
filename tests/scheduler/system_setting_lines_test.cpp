/*
 * Checks the three text lists for the system settings. Each list has one line per system from 0 to
 * the last, showing its number, its settings and its name, under a header whose "システム" must start
 * in the same code-page-932 column as the names. ElevenSystems names every system and sets values
 * only on the first and last, so the middle lines show defaults.
 */
#include "scheduler/system_setting_lines.h"

#include "core/schedule.h"
#include "core/sjis_codec.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

Schedule ElevenSystems()
{
    // Schedule(10, 2) holds systems 0 to 10, which the loop names in full.
    Schedule schedule(10, 2);
    for (int system = 0; system <= 10; ++system) {
        schedule.system(system).systemName = QStringLiteral("名前%1").arg(system);
    }
    SystemEntry& first = schedule.system(0);
    // Bits 0, 1 and 9 show as Ａ, Ｂ and Ｊ in the group line; 16 is bit 4, shown as Ｅ.
    first.groupMask = 1 | 2 | 512;
    first.flyingSeconds = 120;
    first.overrunSeconds = 999;
    SystemEntry& last = schedule.system(10);
    last.groupMask = 16;
    last.flyingSeconds = 5;
    last.overrunSeconds = 30;
    return schedule;
}

// The column where the names begin, in code-page-932 bytes.
qsizetype NameColumn(const QString& line, const QString& name)
{
    // Counts the bytes before the name's first occurrence, so each full-width character counts as
    // two.
    return SjisWidth(QStringView(line).left(line.indexOf(name)));
}

TEST(SystemSettingLinesTest, SystemNameLines)
{
    const QStringList lines = RenderSystemNameList(ElevenSystems());
    ASSERT_EQ(lines.size(), 11);
    // Numbers below ten are written full-width and 10 half-width, so the name column stays the
    // same.
    EXPECT_EQ(lines[0], QStringLiteral("システム０  名前0"));
    EXPECT_EQ(lines[9], QStringLiteral("システム９  名前9"));
    EXPECT_EQ(lines[10], QStringLiteral("システム10  名前10"));
}

TEST(SystemSettingLinesTest, GroupLines)
{
    const QStringList lines = RenderGroupList(ElevenSystems());
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[0], QStringLiteral(" 0  ＡＢ－－－－－－－Ｊ  名前0"));
    EXPECT_EQ(lines[1], QStringLiteral(" 1  －－－－－－－－－－  名前1"));
    EXPECT_EQ(lines[10], QStringLiteral("10  －－－－Ｅ－－－－－  名前10"));
}

TEST(SystemSettingLinesTest, FlyingOverrunLines)
{
    const QStringList lines = RenderFlyingOverrunList(ElevenSystems());
    ASSERT_EQ(lines.size(), 11);
    // Values are right-aligned, so 5, 30, 120 and 999 end in the same columns.
    EXPECT_EQ(lines[0], QStringLiteral(" 120 秒   999 秒  名前0"));
    EXPECT_EQ(lines[1], QStringLiteral("   0 秒     0 秒  名前1"));
    EXPECT_EQ(lines[10], QStringLiteral("   5 秒    30 秒  名前10"));
}

// In a font where a full-width character is two columns, each caption's "システム" stands
// over the names.
TEST(SystemSettingLinesTest, CaptionsLineUpWithTheNames)
{
    const Schedule schedule = ElevenSystems();
    const struct
    {
        QStringView header;
        QString line;
        QString headerWord;
    } cases[] = {
        {kSystemNameListHeader, RenderSystemNameList(schedule)[0], QStringLiteral("システム名称")},
        {kGroupListHeader, RenderGroupList(schedule)[0], QStringLiteral("システム")},
        {kFlyingOverrunListHeader, RenderFlyingOverrunList(schedule)[0], QStringLiteral("システム")},
    };
    for (const auto& c : cases) {
        const QString header = c.header.toString();
        const qsizetype at = header.indexOf(c.headerWord);
        EXPECT_EQ(SjisWidth(QStringView(header).left(at)), NameColumn(c.line, QStringLiteral("名前0")))
            << header.toStdString();
    }
}

} // namespace
} // namespace quillan
