/*
 * Tests three text helpers used to build a converter command. getCommandString cuts a value out of
 * a run of options written as "/key value /#key". joinArguments joins arguments into one string,
 * and replaceText replaces every match in a text. The option lookups are table-driven, one gtest
 * case per named row. The rows cover order, spacing, absent or misplaced markers, letter case, and
 * folders or values that contain another option's key word.
 */
#include "converter/command_string.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

// One lookup: the text searched, the key word and the value expected. The name becomes the
// generated test's name, so it must be a valid gtest name.
struct OptionCase
{
    const char* name;
    const char* commandString;
    const char* keyWord;
    const char* expected;
};

// The main program's own example, with "/" folders as this platform writes them.
const char* const kFull = "/fs441/#fs44/emph0/#emph/gain1/#gain/wave2024_0131_213005_News.WAV/#wave/path/srv/rec/#path"
                          "/formMP3a/#form/opti-b 128 -nopsy/#opti/comp/srv/mp3/#comp";

class GetCommandStringTest : public testing::TestWithParam<OptionCase>
{
};

TEST_P(GetCommandStringTest, CutsTheValueOut)
{
    const OptionCase& c = GetParam();
    EXPECT_EQ(getCommandString(QString::fromUtf8(c.commandString), QString::fromUtf8(c.keyWord)),
              QString::fromUtf8(c.expected));
}

// The rows show how the value is read. The text between "/key" and "/#key" is trimmed at its ends
// and keeps its inner spaces. An empty result comes back when a marker is absent, unclosed, closed
// before it opens, or differs in letter case.
INSTANTIATE_TEST_SUITE_P(
    Options, GetCommandStringTest,
    testing::Values(
        OptionCase{"first", kFull, "fs44", "1"}, OptionCase{"gain", kFull, "gain", "1"},
        OptionCase{"wave", kFull, "wave", "2024_0131_213005_News.WAV"}, OptionCase{"path", kFull, "path", "/srv/rec"},
        OptionCase{"options_keep_inner_spaces", kFull, "opti", "-b 128 -nopsy"},
        OptionCase{"last", kFull, "comp", "/srv/mp3"},
        OptionCase{"any_order", "/formWAVE/#form/fs449/#fs44", "fs44", "9"},
        OptionCase{"spaces_between_options", "/fs44 9 /#fs44 /emph0/#emph", "emph", "0"},
        OptionCase{"value_trimmed", "/fs44 9 /#fs44", "fs44", "9"},
        OptionCase{"absent_option", "/formWAVE/#form", "comp", ""},
        OptionCase{"empty_value", "/opti/#opti", "opti", ""},
        OptionCase{"closing_missing", "/fs449/#fs44/formMP3a", "form", ""},
        OptionCase{"closing_before_opening", "/#fs44/fs449", "fs44", ""},
        OptionCase{"case_sensitive_opening", "/FS449/#fs44", "fs44", ""},
        OptionCase{"case_sensitive_closing", "/fs449/#FS44", "fs44", ""},
        OptionCase{"case_sensitive_keyword", kFull, "FORM", ""}, OptionCase{"empty_text", "", "wave", ""},
        // A folder whose name begins with another option's key word: "/computer" holds "/comp",
        // "/formats" holds "/form".
        OptionCase{"folder_holding_comp", "/path/home/me/computer/rec/#path/formMP3a/#form/comp/home/me/mp3/#comp",
                   "comp", "/home/me/mp3"},
        OptionCase{"folder_holding_form", "/path/srv/formats/#path/formWAVE+MP3b/#form", "form", "WAVE+MP3b"},
        OptionCase{"value_holding_its_own_key", "/comp/srv/compositions/#comp", "comp", "/srv/compositions"},
        // Text that is not a plain run of options is read by the first markers.
        OptionCase{"stray_text_first_markers", "x/fs449/#fs44 y", "fs44", "9"},
        OptionCase{"unknown_key_word", "/abcd 5 /#abcd", "abcd", "5"}),
    [](const testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.name); });

// Arguments are joined with exactly one space between them and none at the ends; an empty list
// gives an empty string.
TEST(JoinArgumentsTest, JoinsWithSingleSpaces)
{
    EXPECT_EQ(joinArguments({QStringLiteral("/opti-b"), QStringLiteral("128"), QStringLiteral("-nopsy/#opti")}),
              QStringLiteral("/opti-b 128 -nopsy/#opti"));
    EXPECT_EQ(joinArguments({}), QString());
}

// One replacement: the text, the text to find, the replacement and the expected result.
struct ReplaceCase
{
    const char* text;
    const char* find;
    const char* replacement;
    const char* expected;
};

class ReplaceTextTest : public testing::TestWithParam<ReplaceCase>
{
};

TEST_P(ReplaceTextTest, ReplacesEveryOccurrence)
{
    const ReplaceCase& c = GetParam();
    EXPECT_EQ(replaceText(QString::fromUtf8(c.text), QString::fromUtf8(c.find), QString::fromUtf8(c.replacement)),
              QString::fromUtf8(c.expected));
}

// The rows trace the scan. In "aaa" with "aa", the match at the start becomes "b" and the scan
// resumes at the last "a", which cannot match, giving "ba". An empty search text leaves the text
// unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, ReplaceTextTest,
                         testing::Values(ReplaceCase{"-b 128 -nopsy", "-nopsy", "-f", "-b 128 -f"},
                                         ReplaceCase{"-nopsy -nopsy", "-nopsy", "-f", "-f -f"},
                                         ReplaceCase{"no match", "-nopsy", "-f", "no match"},
                                         // The scan goes on after the inserted text, so it never loops.
                                         ReplaceCase{"aa", "a", "aa", "aaaa"}, ReplaceCase{"aaa", "aa", "b", "ba"},
                                         ReplaceCase{"abc", "", "x", "abc"}, ReplaceCase{"", "a", "b", ""}));

} // namespace
} // namespace quillan
