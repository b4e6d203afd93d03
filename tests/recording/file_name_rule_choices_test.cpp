// The file-name rule as three choices of the recorder settings dialog.
#include "recording/file_name_rule_choices.h"

#include "recording/recording_settings.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

using namespace Qt::StringLiterals;

// Holds the stored tags as RecordingSettings keeps them, next to the order, year and time choice
// indexes that ReadFileNameRule must turn them into.
struct RuleCase
{
    QString order;
    QString year;
    QString time;
    FileNameRuleChoices choices;
};

class FileNameRuleChoicesTest : public testing::TestWithParam<RuleCase>
{
};

TEST_P(FileNameRuleChoicesTest, TheStoredTagsSelectTheirChoices)
{
    RecordingSettings settings;
    settings.fileNameOrder = GetParam().order;
    settings.yearDigits = GetParam().year;
    settings.timeDigits = GetParam().time;
    // Only the three file-name fields are set, so the result comes from those fields alone.
    EXPECT_EQ(ReadFileNameRule(settings), GetParam().choices);
}

// The rows map as follows. Clock_Comment, 4 and hhmmss give {2, 2, 1}. An empty year string, like
// 0 or the unknown 3, gives year choice 0.
INSTANTIATE_TEST_SUITE_P(Rules, FileNameRuleChoicesTest,
                         testing::Values(RuleCase{u"Clock_Comment"_s, u"4"_s, u"hhmmss"_s, {2, 2, 1}},
                                         RuleCase{u"Comment_Clock"_s, u"2"_s, u"hhmm"_s, {1, 1, 0}},
                                         RuleCase{u"Clock"_s, u"0"_s, u"hhmmss"_s, {0, 0, 1}},
                                         // Tags no choice names: comment after clock, no year, hhmm.
                                         RuleCase{u"clock"_s, u"3"_s, u"HHMM"_s, {2, 0, 0}},
                                         RuleCase{u"Comment_Clock"_s, u""_s, u"hhmmss"_s, {1, 0, 1}}));

TEST(FileNameRuleChoices, EveryChoiceStoresItsTagAndReadsBackAsItself)
{
    // Every combination the counts allow is written and then read back. This shows that
    // WriteFileNameRule and ReadFileNameRule agree for each index.
    for (int order = 0; order < FileNameRuleChoiceCount(FileNameRulePart::Order); ++order) {
        for (int year = 0; year < FileNameRuleChoiceCount(FileNameRulePart::Year); ++year) {
            for (int time = 0; time < FileNameRuleChoiceCount(FileNameRulePart::Time); ++time) {
                RecordingSettings settings;
                WriteFileNameRule({order, year, time}, settings);
                EXPECT_EQ(ReadFileNameRule(settings), (FileNameRuleChoices{order, year, time}));
            }
        }
    }
    RecordingSettings settings;
    // One combination is checked tag by tag. Choices {1, 1, 0} store Comment_Clock, 2 and hhmm,
    // the second row of the table above.
    WriteFileNameRule({1, 1, 0}, settings);
    EXPECT_EQ(settings.fileNameOrder, u"Comment_Clock"_s);
    EXPECT_EQ(settings.yearDigits, u"2"_s);
    EXPECT_EQ(settings.timeDigits, u"hhmm"_s);
    // Captions use the same indexes as the tags: order 2 is Clock_Comment, year 2 is four digits,
    // and time 1 is hhmmss.
    EXPECT_EQ(FileNameRuleCaption(FileNameRulePart::Order, 2), u"時計＋コメント"_s);
    EXPECT_EQ(FileNameRuleCaption(FileNameRulePart::Year, 2), u"４桁"_s);
    EXPECT_EQ(FileNameRuleCaption(FileNameRulePart::Time, 1), u"時＋分＋秒"_s);
}

} // namespace
} // namespace quillan
