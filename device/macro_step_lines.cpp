#include "macro_step_lines.h"

#include "signal_catalogue.h"

#include "core/text_fit.h"

#include <algorithm>

namespace quillan {
namespace {

constexpr int kNumberWidth = 2;
constexpr int kDeviceWidth = 20;
constexpr int kSignalWidth = 13;
constexpr int kIntervalWidth = 5;
// Room for a whole comment of 100 full-width characters.
constexpr int kCommentBytes = 200;
// Lines listed past the terminator's own.
constexpr int kLinesPastTheEnd = 2;

} // namespace

QString MacroStepLine(int slot, const MacroStep& step, const RemoteNames& remoteNames, const SignalNames& signalNames)
{
    const QString number = QString::number(slot + 1).rightJustified(kNumberWidth).right(kNumberWidth);
    QString line = number + u' ';
    if (step.signal == signal_code::kTerminator) {
        return line;
    }
    // Fitted again so that an empty or unknown text still keeps the columns after it in place.
    line += FitToColumns(DeviceText(step.device, remoteNames), kDeviceWidth) + u' ' +
            FitToColumns(SignalText(step.signal, signalNames), kSignalWidth) + u' ' +
            QString::number(step.intervalMs).rightJustified(kIntervalWidth) + u' ' +
            FlattenAndFit(step.comment, kCommentBytes); // one list row per step
    return line;
}

int MacroLineCount(const Macro& macro)
{
    return std::min(macro.length() + 1 + kLinesPastTheEnd, kMacroStepCount);
}

QStringList MacroStepLines(const Macro& macro, int firstSlot, const RemoteNames& remoteNames,
                           const SignalNames& signalNames)
{
    QStringList lines;
    for (int slot = std::max(firstSlot, 0); slot < MacroLineCount(macro); ++slot) {
        lines.append(MacroStepLine(slot, macro.steps[static_cast<std::size_t>(slot)], remoteNames, signalNames));
    }
    return lines;
}

QString AutoStepComment(int device, int signal, const RemoteNames& remoteNames, const SignalNames& signalNames)
{
    return DeviceText(device, remoteNames).trimmed() + QStringLiteral("  ") + SignalText(signal, signalNames).trimmed();
}

} // namespace quillan
