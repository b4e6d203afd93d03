#pragma once

#include <QChar>

#include <cstdint>

namespace quillan {

inline constexpr int kGroupCount = 10; // groups Ａ..Ｊ, bits 0..9 of a system's groupMask

// The full-width letter of group 0..9: Ａ..Ｊ.
QChar GroupLetter(int group);

// The mask with group 0..9 taken away when it holds it, added otherwise. Taking a group away
// also drops any bit above the ten groups, so a damaged mask heals on the first change.
std::int16_t ToggledGroup(std::int16_t mask, int group);

} // namespace quillan
