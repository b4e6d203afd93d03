#include "history_log.h"

#include "list_lines.h"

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

} // namespace quillan
