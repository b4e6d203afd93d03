/*
 * Wraps AppendHistory so callers give only a tag. The stored query is asked on each append whether
 * the main window is shown, and it answers true until replaced.
 */
#include "history_log.h"

#include "list_lines.h"

#include "core/schedule.h"

#include <algorithm>

#include <utility>

namespace quillan {

HistoryLog::HistoryLog(Schedule& schedule) : m_schedule(schedule), m_mainWindowShown([] { return true; })
{}

void HistoryLog::setMainWindowShown(std::function<bool()> query)
{
    m_mainWindowShown = std::move(query);
}

void HistoryLog::append(const QString& tag)
{
    AppendHistory(m_schedule, tag, m_mainWindowShown());
}

QStringList UsedHistoryLines(const Schedule& schedule)
{
    QStringList used;
    // Stops at the first empty line, so non-empty lines after a gap are left out.
    for (const QString& line : schedule.historyLines) {
        if (line.isEmpty()) {
            break;
        }
        used.append(line);
    }
    return used;
}

void ClearHistory(Schedule& schedule)
{
    std::fill(schedule.historyLines.begin(), schedule.historyLines.end(), QString());
}

} // namespace quillan
