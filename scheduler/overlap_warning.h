#pragma once

#include "overlap_check.h"

#include <QStringList>

#include <functional>

namespace quillan {

class Prompter;
class Schedule;

inline constexpr char16_t kOverlapWarningTitle[] = u"オーバーラップの警告";

// The nine lines of the warning box for one finding, in the order the box shows them.
QStringList OverlapWarningLines(const OverlapFinding& finding);
// The lines as the box's text: joined by single CR characters.
QString OverlapWarningText(const OverlapFinding& finding);

// Checks the reservation and shows one warning box per overlapping reservation.
void ShowOverlapWarnings(const Schedule& schedule, Prompter& prompter, int system, int slot);
// The overlap step of settling a reservation, showing its warnings through the prompter.
std::function<void(int system, int slot)> OverlapWarningStep(const Schedule& schedule, Prompter& prompter);

} // namespace quillan
