#include "core/group_mask.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

TEST(GroupMaskTest, LettersRunFromAToJ)
{
    EXPECT_EQ(GroupLetter(0), QChar(u'Ａ'));
    EXPECT_EQ(GroupLetter(1), QChar(u'Ｂ'));
    EXPECT_EQ(GroupLetter(9), QChar(u'Ｊ'));
}

TEST(GroupMaskTest, ToggleAddsAMissingGroupAndTakesAPresentOneAway)
{
    struct Case
    {
        std::int16_t mask;
        int group;
        std::int16_t toggled;
    };
    const Case cases[] = {
        {1, 1, 3},                               // Ａ + Ｂ
        {3, 1, 1},                               // Ｂ again: back to Ａ
        {0, 0, 1},                               // no group: Ａ
        {1, 0, 0},                               // the only group goes
        {512, 9, 0},                             // Ｊ
        {0, 9, 512},        {0x0C01, 1, 0x0C03}, // adding keeps stray bits above Ｊ
        {0x0C01, 0, 0},                          // taking away drops them
        {-1, 4, 1023 - 16},                      // a damaged mask with every bit set
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToggledGroup(c.mask, c.group), c.toggled) << c.mask << " " << c.group;
    }
}

} // namespace
} // namespace quillan
