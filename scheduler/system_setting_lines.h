#pragma once

#include <QStringList>
#include <QStringView>

namespace quillan {

class Schedule;

// Captions above the system lists of the settings dialogs; their columns match the lines below.
inline constexpr QStringView kSystemNameListHeader = u"システムNo. システム名称             (0-9,M)";
inline constexpr QStringView kGroupListHeader =
    u"No  グループ　　　　　　　システム               (0-9,M)                            (0-9,M)";
inline constexpr QStringView kFlyingOverrunListHeader = u" Frying  OverRun  システム                    (M)";

// One line per system: "システム", the number (full-width for 0..9), two blanks and the name.
QStringList RenderSystemNameList(const Schedule& schedule);
// One line per system: the number in two columns, the ten groups Ａ..Ｊ (the letter when the system
// belongs to it, else "－") and the name.
QStringList RenderGroupList(const Schedule& schedule);
// One line per system: the flying and the overrun seconds, each in three columns followed by
// " 秒", and the name.
QStringList RenderFlyingOverrunList(const Schedule& schedule);

} // namespace quillan
