/*
 * Builds the text lines of the three system lists in the settings dialogs, one line per system.
 * Each public function hands LinePerSystem a lambda that formats one system's entry, and
 * GroupColumns turns a group mask into one character per group.
 */
#include "system_setting_lines.h"

#include "list_lines.h"

#include "core/group_mask.h"
#include "core/schedule.h"
#include "core/text_fit.h"

#include <functional>

namespace quillan {
namespace {

const QString kTwoBlanks = QStringLiteral("  ");
const QString kSeconds = QStringLiteral(" 秒");

// Calls `line` once for each system from 0 to systemMax, in order, so a line's index equals its
// system number; with systemMax 2 it returns three lines.
QStringList LinePerSystem(const Schedule& schedule, const std::function<QString(int, const SystemEntry&)>& line)
{
    QStringList lines;
    for (int system = 0; system <= schedule.systemMax(); ++system) {
        lines.append(line(system, schedule.system(system)));
    }
    return lines;
}

QString GroupColumns(std::int16_t mask)
{
    QString columns;
    // Bit n of the mask stands for group n: mask 5 (bits 0 and 2) gives the letters of groups 0
    // and 2 and "－" in the other eight columns.
    for (int group = 0; group < kGroupCount; ++group) {
        columns += (mask & (1 << group)) != 0 ? GroupLetter(group) : QChar(u'－');
    }
    return columns;
}

} // namespace

QStringList RenderSystemNameList(const Schedule& schedule)
{
    return LinePerSystem(schedule, [](int system, const SystemEntry& entry) {
        return QStringLiteral("システム") + ToFullWidthDigit(QString::number(system)) + kTwoBlanks + entry.systemName;
    });
}

QStringList RenderGroupList(const Schedule& schedule)
{
    return LinePerSystem(schedule, [](int system, const SystemEntry& entry) {
        return RightAligned(system, 2) + kTwoBlanks + GroupColumns(entry.groupMask) + kTwoBlanks + entry.systemName;
    });
}

QStringList RenderFlyingOverrunList(const Schedule& schedule)
{
    return LinePerSystem(schedule, [](int, const SystemEntry& entry) {
        return u' ' + RightAligned(entry.flyingSeconds, 3) + kSeconds + QStringLiteral("   ") +
               RightAligned(entry.overrunSeconds, 3) + kSeconds + kTwoBlanks + entry.systemName;
    });
}

} // namespace quillan
