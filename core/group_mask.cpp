/*
 * Maps group numbers to full-width letters and flips one group's bit in a system's mask.
 */
#include "group_mask.h"

#include <cassert>

namespace quillan {
namespace {

constexpr int kAllGroups = (1 << kGroupCount) - 1;

} // namespace

QChar GroupLetter(int group)
{
    assert(group >= 0 && group < kGroupCount);
    // The full-width letters are consecutive, so group 2 gives Ａ plus 2, which is Ｃ.
    return QChar(static_cast<char16_t>(u'Ａ' + group));
}

std::int16_t ToggledGroup(std::int16_t mask, int group)
{
    assert(group >= 0 && group < kGroupCount);
    const int bit = 1 << group;
    if ((mask & bit) != 0) {
        // The AND also clears bits 10 and up, so 0x405 with group 0 removed gives 0x004.
        return static_cast<std::int16_t>(mask & (kAllGroups - bit));
    }
    return static_cast<std::int16_t>(mask | bit);
}

} // namespace quillan
