#pragma once

#include "core/time_code.h"

#include <QStringView>

#include <array>

namespace quillan {

class Schedule;
struct SettleActions;

inline constexpr int kShortestSleepMinutes = 1;
inline constexpr int kLongestSleepMinutes = 540;
// The preset durations, top to bottom as the dialog lists them.
inline constexpr std::array<int, 13> kSleepPresetMinutes = {15,  30,  60,  90,  120, 150, 180,
                                                            210, 240, 270, 300, 330, 360};
inline constexpr QStringView kSleepComment = u"スリープ・タイマー";

enum class SleepEntry
{
    Entered,
    DurationOutOfRange, // nothing was changed
    TableFull,          // nothing was changed
};

// Enters a sleep timer for `system`: a one-time reservation at the top of its list that is
// already running, starts at the current minute and ends `minutes` later, so the scheduler runs
// the end macro then like at the end of any running reservation. Then settles it. Never writes
// over a reservation: a system without a free slot is left as it was.
SleepEntry EnterSleepReservation(Schedule& schedule, int system, TimeCode now, int minutes,
                                 const SettleActions& settle);

} // namespace quillan
