/*
 * Turns overlap findings into warning text and shows it. ShowOverlapWarnings runs CheckOverlap on
 * one reservation and passes each finding's nine lines, joined by CR, to the prompter as a warning
 * box. OverlapWarningStep wraps that as the checkOverlap step of settling, holding the schedule
 * and prompter by reference, so both must outlive the returned function.
 */
#include "overlap_warning.h"

#include "core/prompter.h"

namespace quillan {
namespace {

QString SlotLine(int slot)
{
    return QStringLiteral("予約番号 ") + QLatin1Char(' ') + QString::number(slot);
}

} // namespace

QStringList OverlapWarningLines(const OverlapFinding& finding)
{
    // Recording and macro-window findings differ only in this closing line.
    const QString closing = finding.kind == OverlapKind::Recording
                                ? QStringLiteral("と時間が重なります")
                                : QStringLiteral("とフライング／オーバーラン時間で重なります");
    // The empty fifth line sets the subject's block apart from the other reservation's.
    return {
        finding.subject.systemName + QStringLiteral("　の"),
        SlotLine(finding.subject.slot),
        finding.subject.comment,
        QStringLiteral("の予約は"),
        QString(),
        finding.other.systemName + QStringLiteral("　の"),
        SlotLine(finding.other.slot),
        finding.other.comment,
        closing,
    };
}

QString OverlapWarningText(const OverlapFinding& finding)
{
    return OverlapWarningLines(finding).join(u'\r');
}

void ShowOverlapWarnings(const Schedule& schedule, Prompter& prompter, int system, int slot)
{
    // Findings come in ascending system and slot order, so the boxes follow that order.
    for (const OverlapFinding& finding : CheckOverlap(schedule, system, slot)) {
        prompter.message(QString::fromUtf16(kOverlapWarningTitle), OverlapWarningText(finding),
                         Prompter::Icon::Warning);
    }
}

std::function<void(int, int)> OverlapWarningStep(const Schedule& schedule, Prompter& prompter)
{
    return [&schedule, &prompter](int system, int slot) { ShowOverlapWarnings(schedule, prompter, system, slot); };
}

} // namespace quillan
